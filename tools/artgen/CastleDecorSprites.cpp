// The castle's decorations (see CastleDecorSprites.h). Every upgrade shows a
// small emblem that grows with its level: a wooden, then iron, then gold rim.
#include "CastleDecorSprites.h"

#include "Canvas.h"
#include "Files.h"
#include "Palette.h"
#include "Png.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zdtools::art
{
namespace
{

using namespace palette;

constexpr float pi = std::numbers::pi_v<float>;
constexpr int kEmblem = 48;
constexpr int kStockadeWidth = 128;
constexpr int kStockadeHeight = 48;
constexpr int kHealing = 64;
constexpr int kHealingFrames = 8;
constexpr int kDomeWidth = 128;
constexpr int kDomeHeight = 112;

// Rows of the page, top to bottom.
constexpr int kEmblemRows = 0;    // five rows of emblems, 48 high
// The rows add up. Five emblem rows of 48 end at 240, and the stockade's two rows of 48 end at
// 336. The 64 high repair strip ends at 400, and the 112 high dome ends at 512, where the 160 high
// keep starts.
constexpr int kStockadeRow = 240; // the stockade's five frames, on two rows
constexpr int kHealingRow = 336;  // the repair's eight frames
constexpr int kDomeRow = 400;     // the protection
constexpr int kKeepRow = 512;     // the keep, standing then fallen
constexpr int kKeepWidth = 176;
constexpr int kKeepHeight = 160;
// The castle's point inside a keep frame; the walls, gate and towers below are placed relative to
// it.
constexpr float kKeepAnchorX = 116;
constexpr float kKeepAnchorY = 124;

// Level 1 is wood and 2 is stone; 3, and any other level, is gold.
Color rimOf(int level)
{
    return level == 1 ? wood : level == 2 ? stone : gold;
}

// A round plate on a short post, the upgrade's glyph on it.
Canvas emblem(int level, Color face, Shape (*glyph)(Vec2, float))
{
    // Level 0 gives a blank 48 square, which keeps each row's four frames evenly spaced.
    Canvas c(kEmblem, kEmblem);
    if (level == 0)
        return c;
    // The plate grows with the level: radius 12, 14 or 16. Its centre rises so that centre plus
    // radius stays 4 above y 40. Example: level 3 gives r 16 and centre y 20.
    const float r = 10.0f + 2.0f * static_cast<float>(level);
    const Vec2 centre{24.0f, 40.0f - r - 4.0f};
    c.fill(ellipse({24, 44}, 10, 3), withAlpha(ink, 0.3f), 2.0f);
    // The post runs from the plate's centre down to the shadow at y 44, so it gets longer as the
    // plate rises.
    c.fill(roundedRect(22, centre.y, 4, 44 - centre.y, 1), woodDark);
    const Shape plate = circle(centre, r);
    c.fill(grow(plate, 1.5f), ink);
    c.fill(plate, rimOf(level));
    c.fill(circle(centre, r - 2.5f),
           radial({centre.x - 3, centre.y - 3}, r, {{0.0f, shade(face, 0.25f)}, {1.0f, face}}));
    c.fill(glyph(centre, r - 3.0f), snow);
    // Only the gold level gets a small star above the plate.
    if (level == 3)
        c.fill(star({centre.x, centre.y - r - 1.0f}, 4.0f, 2.0f, 5, -pi / 2.0f), gold);
    return c;
}

// Each glyph is built from the plate centre and r, the face radius minus 3, so one shape serves
// all three plate sizes.
Shape towerGlyph(Vec2 p, float r)
{
    return unite(roundedRect(p.x - r * 0.35f, p.y - r * 0.3f, r * 0.7f, r * 0.9f, 1.0f),
                 polygon({{p.x - r * 0.5f, p.y - r * 0.3f},
                          {p.x, p.y - r * 0.8f},
                          {p.x + r * 0.5f, p.y - r * 0.3f}}));
}

Shape shieldGlyph(Vec2 p, float r)
{
    return polygon({{p.x - r * 0.6f, p.y - r * 0.6f},
                    {p.x + r * 0.6f, p.y - r * 0.6f},
                    {p.x + r * 0.5f, p.y + r * 0.1f},
                    {p.x, p.y + r * 0.75f},
                    {p.x - r * 0.5f, p.y + r * 0.1f}});
}

Shape arrowGlyph(Vec2 p, float r)
{
    return unite(
        capsule({p.x - r * 0.6f, p.y + r * 0.6f}, {p.x + r * 0.3f, p.y - r * 0.3f}, r * 0.1f),
        polygon({{p.x + r * 0.65f, p.y - r * 0.65f},
                 {p.x + r * 0.05f, p.y - r * 0.45f},
                 {p.x + r * 0.45f, p.y - r * 0.05f}}));
}

Shape starGlyph(Vec2 p, float r)
{
    return star(p, r * 0.75f, r * 0.32f, 5, -pi / 2.0f);
}

Shape coinGlyph(Vec2 p, float r)
{
    return subtract(circle(p, r * 0.6f),
                    roundedRect(p.x - r * 0.1f, p.y - r * 0.35f, r * 0.2f, r * 0.7f, 1.0f));
}

// A palisade of sharpened stakes in front of the castle; level 1 to 3 adds
// height and iron bands; broken leaves a few leaning stumps.
Canvas stockade(int frame)
{
    Canvas c(kStockadeWidth, kStockadeHeight);
    // Frame 0 is blank, frames 1 to 3 are the levels, and frame 4 is the broken palisade at level
    // 1's height.
    if (frame == 0)
        return c;
    const bool broken = frame == 4;
    const int level = broken ? 1 : frame;
    // Stakes are 26, 32 or 38 high.
    const float height = 20.0f + 6.0f * static_cast<float>(level);
    c.fill(ellipse({64, 42}, 60, 5), withAlpha(ink, 0.3f), 3.0f);
    for (int i = 0; i < 11; ++i) {
        // Eleven stakes, 11 apart, at x 8 to 118.
        const float x = 8.0f + 11.0f * static_cast<float>(i);
        // The stakes follow the castle place's curve.
        const float base = 40.0f + std::sin(static_cast<float>(i) / 10.0f * pi) * 4.0f;
        float top = base - height;
        float lean = 0.0f;
        if (broken) {
            // When broken, stakes 1, 4 and 7 are gone. The rest keep 35 or 45 percent of their
            // height and lean 3 to alternate sides.
            if (i % 3 == 1)
                continue;
            top = base - height * (0.35f + 0.1f * static_cast<float>(i % 2));
            lean = (i % 2 == 0 ? 3.0f : -3.0f);
        }
        // Five points: a square-cut base and a pointed top, with the top shifted by lean.
        const Shape stake = polygon({{x - 4.0f, base},
                                     {x + 4.0f, base},
                                     {x + 4.0f + lean, top + 5.0f},
                                     {x + lean, top},
                                     {x - 4.0f + lean, top + 5.0f}});
        c.fill(grow(stake, 1.2f), ink);
        c.fill(stake, vertical(top, base, wood, woodDark));
    }
    // Level 2 gets only the lower band at y 36. Level 3 gets both bands, in dark gold instead of
    // dark stone.
    if (!broken && level >= 2)
        for (const float y : {26.0f, 36.0f}) {
            if (level == 2 && y < 30.0f)
                continue;
            c.fill(roundedRect(4, y, 120, 3, 1), level == 3 ? goldDark : stoneDark);
        }
    return c;
}

// Green crosses rising and fading over the castle; the last frame is empty.
Canvas healing(int frame)
{
    Canvas c(kHealing, kHealing);
    // The last of the 8 frames is blank, so the animation ends on nothing.
    if (frame == kHealingFrames - 1)
        return c;
    // t runs from 0 to 6/7 over the drawn frames.
    const float t = static_cast<float>(frame) / static_cast<float>(kHealingFrames - 1);
    // The glow widens from radius 15.6 toward 26 as its alpha fades from 0.35.
    c.fill(circle({32, 40}, 26.0f * (0.6f + 0.4f * t)), withAlpha(grass, 0.35f * (1.0f - t)),
           10.0f);
    const Vec2 crosses[] = {{20, 48}, {42, 54}, {32, 40}};
    for (int i = 0; i < 3; ++i) {
        // Each cross starts 6 higher than the one before, and all of them rise 30 over the
        // animation.
        const float rise = 30.0f * t + 6.0f * static_cast<float>(i);
        const Vec2 p{crosses[i].x, crosses[i].y - rise};
        const float arm = 5.0f;
        const Shape cross = unite(roundedRect(p.x - arm, p.y - 2, arm * 2, 4, 1),
                                  roundedRect(p.x - 2, p.y - arm, 4, arm * 2, 1));
        // Full opacity until t passes 0.2, then fading. At frame 6 (t about 0.86) alpha is about
        // 0.34.
        const float alpha = std::clamp(1.2f - t, 0.0f, 1.0f);
        c.fill(grow(cross, 1.2f), withAlpha(ink, 0.6f * alpha));
        c.fill(cross, withAlpha(shade(grass, 0.3f), alpha));
    }
    return c;
}

Canvas dome()
{
    Canvas c(kDomeWidth, kDomeHeight);
    // A single frame: a translucent sky ellipse, denser toward its edge, with a white rim and a
    // highlight up and to the left.
    const Shape shell = ellipse({64, 64}, 60, 52);
    c.fill(shell,
           radial({64, 70}, 60, {{0.0f, withAlpha(sky, 0.08f)}, {1.0f, withAlpha(sky, 0.4f)}}),
           2.0f);
    c.fill(outline(shell, 2.0f), withAlpha(snow, 0.7f));
    c.fill(ellipse({44, 34}, 14, 6), withAlpha(snow, 0.45f), 4.0f);
    return c;
}

// The castle's own widget, drawn behind the castle tower: the keep while it
// stands (frame 0), its ruin once it has fallen (frame 1). The castle's point
// is (kKeepAnchorX, kKeepAnchorY) of the frame; the castle tower stands on the
// keep's middle, 40 above it, and the gate opens where the roads end.
Shape roundTower(float x, float width, float top, float bottom)
{
    // A straight body with an elliptical foot at its bottom, so the tower looks round where it
    // meets the ground.
    return unite(roundedRect(x, top, width, bottom - top, 2),
                 ellipse({x + width / 2, bottom}, width / 2, width * 0.18f));
}

void crenels(Canvas& c, float left, float right, float top, Color colour)
{
    // Merlons are 8 wide, every 13, while they fit. From 76 to 156 that makes six, at x 76 to 141.
    for (float x = left; x + 8 <= right; x += 13) {
        const Shape merlon = roundedRect(x, top, 8, 9, 1);
        c.fill(grow(merlon, 1.3f), ink);
        c.fill(merlon, colour);
    }
}

Canvas keep(int frame)
{
    Canvas c(kKeepWidth, kKeepHeight);
    // ax is 116 and ay is 124.
    const float ax = kKeepAnchorX;
    const float ay = kKeepAnchorY;
    const Color wallTop = shade(stone, 0.3f);
    const Paint wall = vertical(40, ay + 18, wallTop, stoneDark);
    c.fill(ellipse({ax - 26, ay + 18}, 96, 14), withAlpha(ink, 0.35f), 4.0f);
    // Frame 1, the ruin, is drawn completely here and returns early.
    if (frame == 1) {
        // Stumps of the towers, a broken wall and stones around.
        const Shape stumps =
            unite(roundTower(8, 40, ay - 44, ay + 12), roundTower(ax + 24, 32, ay - 30, ay + 12));
        c.fill(grow(stumps, 1.5f), ink);
        c.fill(stumps, wall);
        const Shape low = polygon({{24, ay + 14},
                                   {24, ay - 16},
                                   {44, ay - 24},
                                   {62, ay - 12},
                                   {84, ay - 28},
                                   {104, ay - 10},
                                   {126, ay - 22},
                                   {ax + 28, ay - 8},
                                   {ax + 28, ay + 14}});
        c.fill(grow(low, 1.5f), ink);
        c.fill(low, wall);
        const Vec2 stones[] = {{30, ay + 16},  {60, ay + 18}, {92, ay + 14}, {122, ay + 18},
                               {146, ay + 12}, {74, ay - 2},  {108, ay - 4}};
        for (int i = 0; i < 7; ++i) {
            const float r = 8.0f - static_cast<float>(i % 3);
            // Stones alternate between five and six sides, shrink by i mod 3 (radius 8, 7, 6) and
            // turn by half a radian each.
            const Shape block = regularPolygon(stones[i], r, 5 + i % 2, 0.5f * float(i));
            c.fill(grow(block, 1.4f), ink);
            c.fill(block, vertical(stones[i].y - r, stones[i].y + r, stone, stoneDark));
        }
        c.fill(capsule({40, ay - 30}, {60, ay - 40}, 2.5f), withAlpha(ink, 0.5f), 3.0f);
        c.fill(capsule({120, ay - 36}, {138, ay - 26}, 2.5f), withAlpha(ink, 0.5f), 3.0f);
        return c;
    }
    // The keep in the middle, behind the castle tower.
    const Shape middle = roundedRect(ax - 40, 44, 80, ay - 34 - 44 + 20, 2);
    // The middle block spans y 44 to 110, and the front wall starts at 98, so the front covers the
    // block's foot.
    c.fill(grow(middle, 1.5f), ink);
    c.fill(middle, wall);
    crenels(c, ax - 40, ax + 40, 36, wallTop);
    // The two round towers with their roofs and pennants.
    const struct {
        // x, width and top of each side tower: the left one is 40 wide at x 8, and the right one
        // is 32 wide, starting 20 right of the anchor.
        float x, width, top;
    } towers[] = {{8, 40, 52}, {ax + 20, 32, 64}};
    for (const auto& t : towers) {
        const Shape body = roundTower(t.x, t.width, t.top, ay + 12);
        c.fill(grow(body, 1.5f), ink);
        c.fill(body, wall);
        const float mid = t.x + t.width / 2;
        c.fill(roundedRect(mid - 2.5f, t.top + 16, 5, 11, 2.5f), ink);
        // The roof's apex sits one tower width above the tower's top, so wider towers get taller
        // roofs. The pennant pole rises 12 from there.
        const Shape roof =
            polygon({{t.x - 5, t.top + 3}, {mid, t.top - t.width}, {t.x + t.width + 5, t.top + 3}});
        c.fill(grow(roof, 1.5f), ink);
        c.fill(roof, vertical(t.top - t.width, t.top + 3, shade(ember, 0.2f), emberDark));
        const Vec2 tip{mid, t.top - t.width};
        c.fill(capsule(tip, {tip.x, tip.y - 12}, 1.0f), woodDark);
        const Shape pennant =
            polygon({{tip.x + 1, tip.y - 12}, {tip.x + 14, tip.y - 8}, {tip.x + 1, tip.y - 4}});
        c.fill(grow(pennant, 0.8f), ink);
        c.fill(pennant, gold);
    }
    // The front wall with its gate where the roads end.
    const Shape front = roundedRect(26, ay - 26, ax + 26 - 26, 42, 2);
    // The front wall spans x 26 to 142 and y 98 to 140.
    c.fill(grow(front, 1.5f), ink);
    c.fill(front, vertical(ay - 26, ay + 16, shade(stone, 0.2f), stoneDark));
    crenels(c, 28, ax + 24, ay - 34, wallTop);
    // Three faint mortar lines, 11 apart, across the front wall.
    for (int row = 0; row < 3; ++row)
        c.fill(roundedRect(28, ay - 14 + 11.0f * float(row), ax - 4, 1.2f, 0.6f),
               withAlpha(ink, 0.25f));
    // The gate is an arch, a rectangle under a half ellipse, centred on the anchor's x. Three dark
    // planks and a stone sill follow.
    const Shape gate =
        unite(roundedRect(ax - 14, ay - 6, 28, 22, 1), ellipse({ax, ay - 6}, 14, 12));
    c.fill(grow(gate, 2.0f), ink);
    c.fill(gate, vertical(ay - 18, ay + 16, wood, woodDark));
    for (const float x : {ax - 7, ax, ax + 7})
        c.fill(roundedRect(x - 0.8f, ay - 14, 1.6f, 30, 0.8f), withAlpha(ink, 0.6f));
    c.fill(roundedRect(ax - 14, ay + 2, 28, 2.5f, 1), stoneDark);
    return c;
}

} // namespace

void writeCastleDecorSprites(const std::filesystem::path& dataDir)
{
    // The page is 512 x 1024, and the row constants fill only its top 672 pixels.
    Canvas page(512, 1024);
    // One row per bonus: tower_on_base_bonus, reduce_damage,
    // tower_on_field_bonus, experience_bonus, new_wave_bonus.
    struct sEmblem {
        Color face;
        Shape (*glyph)(Vec2, float);
    };
    // The row order must match the bonus order above. Each row holds levels 0 to 3, left to right.
    const sEmblem emblems[] = {{grassDark, towerGlyph},
                               {skyDark, shieldGlyph},
                               {grass, arrowGlyph},
                               {goldDark, starGlyph},
                               {ember, coinGlyph}};
    for (int row = 0; row < 5; ++row)
        for (int level = 0; level < 4; ++level)
            page.composite(emblem(level, emblems[row].face, emblems[row].glyph), level * kEmblem,
                           kEmblemRows + row * kEmblem);
    // Four frames fit across 512, so frame 4 wraps to x 0 on the second stockade row, at y 288.
    for (int frame = 0; frame < 5; ++frame)
        page.composite(stockade(frame), frame * kStockadeWidth % 512,
                       kStockadeRow + (frame * kStockadeWidth / 512) * kStockadeHeight);
    for (int frame = 0; frame < kHealingFrames; ++frame)
        page.composite(healing(frame), frame * kHealing, kHealingRow);
    page.composite(dome(), 0, kDomeRow);
    // The standing keep goes at x 0 and the ruin at x 176.
    for (int frame = 0; frame < 2; ++frame)
        page.composite(keep(frame), frame * kKeepWidth, kKeepRow);
    writeFile(dataDir, "castle/castle_decor.png",
              encodePng(static_cast<uint32_t>(page.width()), static_cast<uint32_t>(page.height()),
                        page.rgba8()));
}

} // namespace zdtools::art
