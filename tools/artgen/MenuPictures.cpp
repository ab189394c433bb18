/*
 * Paints the main menu's three pictures onto canvases sized by the constants in MenuPictures.h: a
 * night landscape, the logo's crest and the title ribbon. Each function layers filled shapes back
 * to front. Dark rims come from an ink fill of the shape, grown by a few pixels, laid down before
 * the shape itself.
 */
#include "MenuPictures.h"

#include "Palette.h"
#include "Random.h"

#include <cmath>
#include <vector>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

// A hill line across the picture, closed along the bottom edge.
Shape hills(float base, float height, float width, float bottom, float waves, float phase)
{
    // Samples 81 points from x = -10 to width + 10, so the band overhangs both canvas edges. waves
    // sets how many full turns span the width. The sine weights 0.7 and 0.3 keep the line within
    // base ± height: base 396.8 with height 60 stays between y 336.8 and 456.8.
    std::vector<Vec2> pts;
    const int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        const float x = -10.0f + (width + 20.0f) * static_cast<float>(i) / steps;
        const float t = x / width * waves * 6.2831853f + phase;
        pts.push_back({x, base - height * (std::sin(t) * 0.7f + std::sin(t * 2.7f + 0.4f) * 0.3f)});
    }
    pts.push_back({width + 10.0f, bottom});
    pts.push_back({-10.0f, bottom});
    return polygon(std::move(pts));
}

// Stacks three triangles up from the foot, each narrower than the one below. The top apex reaches
// 1.11 h above the foot, and no trunk is drawn.
void drawPine(Canvas& c, float x, float foot, float h, Color colour)
{
    for (int i = 0; i < 3; ++i) {
        const float y = foot - h * (0.15f + 0.27f * static_cast<float>(i));
        const float w = h * (0.36f - 0.09f * static_cast<float>(i));
        c.fill(polygon({{x - w, y}, {x + w, y}, {x, y - h * 0.42f}}), colour);
    }
}

} // namespace

void drawMenuBackground(Canvas& c)
{
    const float w = menuBackgroundWidth;
    const float h = menuBackgroundHeight;
    c.fill(roundedRect(0, 0, w, h, 0),
           vertical(0, h * 0.7f, hex(0x101A33), mix(pal::night, pal::ember, 0.35f)));
    c.fill(circle({760, 150}, 120),
           radial({760, 150}, 120,
                  {{0.0f, withAlpha(pal::gold, 0.35f)}, {1.0f, withAlpha(pal::gold, 0.0f)}}));
    c.fill(subtract(circle({760, 150}, 46), circle({782, 138}, 40)), hex(0xFFF2C8));
    // One generator feeds the stars and then the pines, so changing the star loop moves every
    // pine.
    Random rng(21);
    for (int i = 0; i < 90; ++i) {
        const Vec2 p{rng.range(0, w), rng.range(0, h * 0.45f)};
        c.fill(circle(p, rng.range(0.6f, 1.8f)), withAlpha(pal::snow, rng.range(0.4f, 0.9f)));
    }
    // Back to front: far hills at 62% of the height, nearer hills at 74%, then pines with feet
    // between y 499.2 and 529.2. The front band at 92% comes last; its top stays at or below y
    // 563.8, under the pine feet.
    c.fill(hills(h * 0.62f, 60, w, h, 1.3f, 0.8f), mix(pal::slate, pal::night, 0.3f));
    c.fill(hills(h * 0.74f, 40, w, h, 2.1f, 2.0f), mix(pal::grassDark, pal::night, 0.55f));
    for (int i = 0; i < 26; ++i) {
        const float x = rng.range(0, w);
        drawPine(c, x, h * 0.78f + rng.range(0, 30), rng.range(50, 90),
                 mix(pal::grassDark, pal::ink, 0.6f));
    }
    c.fill(hills(h * 0.92f, 25, w, h, 1.7f, 4.1f), mix(pal::grassDark, pal::ink, 0.5f));
}

void drawMenuCrest(Canvas& c)
{
    const float s = menuCrestSize;
    const Vec2 m{s * 0.5f, s * 0.5f};
    // For s = 160 the shield spans x 32 to 128, with its point at y 147.2. Ink grown by 5 and then
    // gold grown by 2 leave a 3 px ink rim outside a 2 px gold one.
    const Shape shield =
        unite(roundedRect(s * 0.2f, s * 0.1f, s * 0.6f, s * 0.45f, s * 0.05f),
              polygon({{s * 0.2f, s * 0.5f}, {s * 0.8f, s * 0.5f}, {m.x, s * 0.92f}}));
    c.fill(grow(shield, 5), pal::ink);
    c.fill(grow(shield, 2), pal::gold);
    c.fill(shield, vertical(s * 0.1f, s * 0.9f, pal::sky, pal::skyDark));
    // Two crossed swords behind a star.
    for (const float dir : {-1.0f, 1.0f}) {
        // Each pass draws a blade from an upper corner to the opposite lower one, so the two
        // blades cross at the centre. The wider ink capsule behind each blade gives it its edge.
        const Vec2 a{m.x - dir * s * 0.3f, s * 0.22f};
        const Vec2 b{m.x + dir * s * 0.3f, s * 0.78f};
        c.fill(capsule(a, b, s * 0.035f), pal::ink);
        c.fill(capsule(a, b, s * 0.022f), hex(0xDDE3EA));
        const Vec2 hilt{m.x + dir * s * 0.22f, s * 0.68f};
        c.fill(capsule({hilt.x - s * 0.08f, hilt.y - dir * s * 0.0f},
                       {hilt.x + s * 0.08f, hilt.y + s * 0.0f}, s * 0.03f),
               pal::goldDark);
    }
    c.fill(grow(star({m.x, s * 0.45f}, s * 0.16f, s * 0.07f, 5, 0), 3), pal::ink);
    c.fill(star({m.x, s * 0.45f}, s * 0.16f, s * 0.07f, 5, 0), pal::gold);
}

void drawMenuRibbon(Canvas& c)
{
    const float w = menuRibbonWidth;
    const float h = menuRibbonHeight;
    // The tails: each notched on its outer edge.
    const float left = 0.0f;
    const float right = w - 70.0f;
    // For the 520-wide ribbon the tails span x 0 to 70 and 450 to 520, each notched by a point 22
    // px in from its outer edge. They are drawn first so the band, x 40 to 480, hides their inner
    // ends.
    const Shape tails[] = {polygon({{left, h * 0.3f},
                                    {left + 70, h * 0.3f},
                                    {left + 70, h * 0.9f},
                                    {left, h * 0.9f},
                                    {left + 22, h * 0.6f}}),
                           polygon({{right, h * 0.3f},
                                    {right + 70, h * 0.3f},
                                    {right + 48, h * 0.6f},
                                    {right + 70, h * 0.9f},
                                    {right, h * 0.9f}})};
    for (const Shape& tail : tails) {
        c.fill(grow(tail, 3), pal::ink);
        c.fill(tail, pal::emberDark);
    }
    const Shape band = roundedRect(40, h * 0.12f, w - 80, h * 0.62f, 8);
    c.fill(grow(band, 4), pal::ink);
    c.fill(band, vertical(h * 0.12f, h * 0.74f, pal::ember, pal::emberDark));
    c.fill(roundedRect(52, h * 0.18f, w - 104, 4, 2), withAlpha(pal::snow, 0.35f));
}

} // namespace zdtools::art
