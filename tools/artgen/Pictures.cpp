/*
 * Draws the stand-alone pictures declared in Pictures.h, each onto a canvas sized by its constant
 * there. The splash builds a dusk landscape back to front: sky, stars, sun, ridges, a castle made
 * of a keep, a gate and three towers, a foreground ridge, a road and trees. A darkening vignette
 * goes over all of it. The cursor and the program icon are small fixed drawings in pixel
 * coordinates, and the icon adds a star from the shared icon set.
 */
#include "Pictures.h"

#include "Icons.h"
#include "Palette.h"
#include "Random.h"

#include <cmath>
#include <vector>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

// A ridge line from x = -10 to width + 10, closed along the bottom edge.
Shape ridge(float base, float height, float bottom, float width, int bumps, float phase,
            float sharp)
{
    // Samples 97 points from x = -10 to width + 10, and bumps sets how many full waves span the
    // width. With sharp at most 1 the three weights sum to at most 1, so the line stays within
    // base ± height. With sharp > 0, raising abs(wave) to 0.8 pushes values toward ±1 and fills
    // out the peaks: 0.5 becomes about 0.57.
    std::vector<Vec2> pts;
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const float x = -10.0f + (width + 20.0f) * static_cast<float>(i) / steps;
        const float t = x / width * static_cast<float>(bumps) * 6.2831853f + phase;
        float wave = std::sin(t) * 0.6f + std::sin(t * 2.3f + 1.7f) * 0.3f +
                     std::sin(t * 5.1f) * 0.1f * sharp;
        if (sharp > 0)
            wave = std::copysign(std::pow(std::fabs(wave), 0.8f), wave);
        pts.push_back({x, base - height * wave});
    }
    pts.push_back({width + 10.0f, bottom});
    pts.push_back({-10.0f, bottom});
    return polygon(std::move(pts));
}

void drawTree(Canvas& c, Vec2 foot, float h, Color colour)
{
    c.fill(roundedRect(foot.x - h * 0.05f, foot.y - h * 0.25f, h * 0.1f, h * 0.25f, 0),
           pal::woodDark);
    for (int i = 0; i < 3; ++i) {
        const float y = foot.y - h * (0.2f + 0.25f * static_cast<float>(i));
        const float w = h * (0.42f - 0.1f * static_cast<float>(i));
        c.fill(polygon({{foot.x - w, y}, {foot.x + w, y}, {foot.x, y - h * 0.45f}}),
               shade(colour, 0.06f * static_cast<float>(i)));
    }
}

void drawTower(Canvas& c, float x, float groundY, float w, float h)
{
    const Shape wall = roundedRect(x, groundY - h, w, h, 0);
    c.fill(grow(wall, 1.5f), pal::ink);
    c.fill(wall,
           linear({x, 0}, {x + w, 0}, {{0.0f, shade(pal::stone, 0.15f)}, {1.0f, pal::stoneDark}}));
    for (int i = 0; i < 3; ++i) {
        const float bx = x + w * (0.1f + 0.3f * static_cast<float>(i));
        c.fill(roundedRect(bx - 1.5f, groundY - h - 9, w * 0.2f + 3, 10.5f, 0), pal::ink);
        c.fill(roundedRect(bx, groundY - h - 8, w * 0.2f, 9, 0), shade(pal::stone, 0.1f));
    }
    const Shape roof = polygon({{x - 6, groundY - h - 9},
                                {x + w + 6, groundY - h - 9},
                                {x + w / 2, groundY - h - w * 1.1f}});
    c.fill(grow(roof, 1.5f), pal::ink);
    c.fill(roof,
           linear({x, 0}, {x + w, 0}, {{0.0f, shade(pal::ember, 0.15f)}, {1.0f, pal::emberDark}}));
    const float poleTop = groundY - h - w * 1.1f - 22;
    c.fill(capsule({x + w / 2, groundY - h - w * 1.05f}, {x + w / 2, poleTop}, 1.2f), pal::ink);
    c.fill(
        polygon({{x + w / 2, poleTop}, {x + w / 2 + 18, poleTop + 5}, {x + w / 2, poleTop + 10}}),
        pal::gold);
    const Shape window = roundedRect(x + w / 2 - 4, groundY - h * 0.7f, 8, 14, 4);
    c.fill(window, pal::gold);
    c.fill(grow(window, 6), withAlpha(pal::gold, 0.25f), 6);
}

} // namespace

void drawSplash(Canvas& c)
{
    const float w = splashWidth;
    const float h = splashHeight;
    c.fill(roundedRect(0, 0, w, h, 0), linear({0, 0}, {0, 460},
                                              {{0.0f, hex(0x16213F)},
                                               {0.55f, hex(0x45467A)},
                                               {0.85f, hex(0xD9785A)},
                                               {1.0f, hex(0xF6B35C)}}));
    // One generator feeds the stars and later the trees, so changing the star loop moves every
    // tree.
    Random rng(20240613);
    for (int i = 0; i < 70; ++i) {
        const Vec2 p{rng.range(0, w), rng.range(0, 220)};
        const float r = rng.range(0.6f, 1.6f);
        // Alpha falls with height: at y = 0 a star keeps its full random value, at y = 220 only
        // about 15% of it, so stars fade toward the horizon.
        c.fill(circle(p, r), withAlpha(pal::snow, rng.range(0.3f, 0.9f) * (1.0f - p.y / 260.0f)));
    }
    const Vec2 sun{690, 392};
    c.fill(circle(sun, 150), radial(sun, 150,
                                    {{0.0f, withAlpha(hex(0xFFE2A0), 0.55f)},
                                     {1.0f, withAlpha(hex(0xFFE2A0), 0.0f)}}));
    c.fill(circle(sun, 46), vertical(346, 438, hex(0xFFF1C8), hex(0xFFC46B)));

    c.fill(ridge(390, 70, h, w, 3, 0.4f, 1.0f), vertical(300, 460, hex(0x6A5A8C), hex(0x8E6E8E)));
    c.fill(ridge(440, 40, h, w, 2, 2.1f, 0.5f), vertical(380, 520, hex(0x3F5C6E), hex(0x4F6E62)));
    c.fill(ridge(500, 30, h, w, 2, 4.0f, 0.0f),
           vertical(460, 640, shade(pal::grassDark, -0.2f), shade(pal::grassDark, -0.45f)));

    // The castle on the middle hill.
    const float ground = 478;
    const Shape keep = roundedRect(300, ground - 90, 180, 95, 0);
    c.fill(grow(keep, 1.5f), pal::ink);
    c.fill(keep, vertical(ground - 90, ground, shade(pal::stone, 0.1f), pal::stoneDark));
    for (int i = 0; i < 7; ++i) {
        const float bx = 302 + static_cast<float>(i) * 26;
        c.fill(roundedRect(bx - 1.5f, ground - 101, 15, 12.5f, 0), pal::ink);
        c.fill(roundedRect(bx, ground - 100, 12, 11, 0), shade(pal::stone, 0.1f));
    }
    const Shape gate =
        unite(circle({390, ground - 38}, 22), roundedRect(368, ground - 38, 44, 43, 0));
    c.fill(grow(gate, 1.5f), pal::ink);
    c.fill(gate, vertical(ground - 60, ground, shade(pal::woodDark, -0.2f), pal::woodDark));
    // The side towers stand at the keep's ends, their feet 4 px below the ground line. The middle
    // tower is centred on x 390 above the gate and stands on the keep's top at y 388.
    drawTower(c, 262, ground + 4, 48, 150);
    drawTower(c, 470, ground + 4, 48, 150);
    drawTower(c, 366, ground - 88, 48, 80);

    // This ridge's top never rises above about y 569.4 (600 - 34 × 0.9), so the castle stays in
    // view. The road is drawn after the ridge and runs over it.
    c.fill(ridge(600, 34, h, w, 1, 1.0f, 0.0f), vertical(540, 640, pal::grass, pal::grassDark));
    // The road from the gate to the viewer: a tapered winding band.
    std::vector<Vec2> left;
    std::vector<Vec2> right;
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // The road's centre line starts at the gate, (390, 480) at t = 0, and swings on a sine
        // while drifting left and down, reaching about (247, 660) at t = 1, below the 640 bottom
        // edge. The tangent comes from a second point at t + 0.01, and n is its unit normal. The
        // half width grows from 12 to 82.
        const Vec2 p{390 + 70 * std::sin(t * 4.0f) - 90 * t, ground + 2 + 180 * t};
        const Vec2 q{390 + 70 * std::sin((t + 0.01f) * 4.0f) - 90 * (t + 0.01f),
                     ground + 2 + 180 * (t + 0.01f)};
        const float len = std::hypot(q.x - p.x, q.y - p.y);
        const Vec2 n{-(q.y - p.y) / len, (q.x - p.x) / len};
        const float half = 12 + 70 * t * t;
        left.push_back({p.x + n.x * half, p.y + n.y * half});
        right.push_back({p.x - n.x * half, p.y - n.y * half});
    }
    std::vector<Vec2> band = left;
    band.insert(band.end(), right.rbegin(), right.rend());
    const Shape road = polygon(band);
    c.fill(road, vertical(ground, h, hex(0xB8915C), hex(0xD9B27A)));
    c.fill(outline(road, 2.0f), withAlpha(hex(0x8A6A40), 0.6f));
    for (int i = 0; i < 14; ++i) {
        const float x = rng.range(20, w - 20);
        // Trees over the castle and road are skipped, so fewer than 14 may appear. A skipped tree
        // takes no further draws, which shifts the values of the trees after it.
        if (x > 230 && x < 560)
            continue;
        drawTree(c, {x, rng.range(560, 620)}, rng.range(50, 90), shade(pal::grassDark, -0.25f));
    }
    // The vignette's radius is half the diagonal, about 577 px. It stays clear out to 55% of that,
    // about 317 px, and darkens to 0.55 alpha ink at the corners.
    c.fill(roundedRect(0, 0, w, h, 0),
           radial({w / 2, h / 2}, std::hypot(w, h) / 2,
                  {{0.55f, withAlpha(pal::ink, 0.0f)}, {1.0f, withAlpha(pal::ink, 0.55f)}}));
}

void drawCursor(Canvas& c)
{
    // The tip is at (1.5, 1.5), the centre of the hot-spot pixel (1, 1). The shadow copy is
    // shifted 1.5 px down and right.
    const Shape arrow = polygon({{1.5f, 1.5f},
                                 {1.5f, 24},
                                 {7.5f, 18.5f},
                                 {11.5f, 27.5f},
                                 {15.5f, 25.5f},
                                 {11.5f, 17},
                                 {19.5f, 17}});
    c.fill(translate(arrow, 1.5f, 1.5f), withAlpha(pal::ink, 0.4f), 2.0f);
    c.fill(grow(arrow, 1.2f), pal::ink);
    c.fill(arrow, vertical(0, 28, pal::snow, shade(pal::parchment, 0.2f)));
}

void drawAppIcon(Canvas& c)
{
    const Shape tile = roundedRect(2, 2, 60, 60, 13);
    c.fill(grow(tile, 1.0f), pal::ink);
    c.fill(tile, vertical(2, 62, hex(0x3D6FC4), hex(0x1D2F5E)));
    // The ground is the tile cut by an ellipse whose top is at y 44, so the grass follows the
    // tile's rounded lower corners.
    c.fill(intersect(tile, ellipse({32, 66}, 44, 22)),
           vertical(44, 62, pal::grass, pal::grassDark));
    const Shape tower = roundedRect(22, 22, 20, 30, 0);
    const Shape merlons = unite(unite(roundedRect(21, 17, 6, 6, 0), roundedRect(29, 17, 6, 6, 0)),
                                roundedRect(37, 17, 6, 6, 0));
    const Shape body = unite(unite(tower, merlons), roundedRect(21, 21, 22, 3, 0));
    c.fill(grow(body, 1.2f), pal::ink);
    c.fill(body,
           linear({22, 0}, {42, 0}, {{0.0f, shade(pal::stone, 0.25f)}, {1.0f, pal::stoneDark}}));
    const Shape door = unite(circle({32, 44}, 4), roundedRect(28, 44, 8, 8, 0));
    c.fill(door, pal::woodDark);
    c.fill(roundedRect(30.5f, 28, 3, 6, 1.5f), pal::gold);
    icons::drawStar(c, {48, 15}, 10);
}

} // namespace zdtools::art
