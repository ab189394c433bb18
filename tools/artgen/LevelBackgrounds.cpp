// Ground pictures of the battle levels and the footprint marks.
#include "LevelBackgrounds.h"

#include "Canvas.h"
#include "Files.h"
#include "Palette.h"
#include "Png.h"
#include "Random.h"

#include <cmath>
#include <string>
#include <vector>

namespace zdtools::art
{
namespace
{

// One enemy path of a level, given as the control points that roadCurve turns into the road's
// centre line.
struct Road {
    std::vector<Vec2> basePoints;
};

// The settings that make each level's ground picture; the seed feeds the level's Random, so the
// same level always gets the same patches and trees.
struct LevelLook {
    const char* name;
    bool winter;
    uint32_t seed;
    // The base points of the level file's paths (game/worlds/<name>.xml),
    // before the field offset, which is 0 for a map of the reference size.
    std::vector<Road> roads;
    // Where the castle stands: the roads end in a clearing there.
    Vec2 castle;
    // The level's tower places, kept free of trees.
    std::vector<Vec2> places;
};

// Built once on first call and returned by reference, so the table lives for the whole run. Road
// points at -40 or at 808 lie outside the 1024 x 768 picture, so those roads enter from beyond an
// edge. Each castle stands just right of where its roads end near x 880.
const std::vector<LevelLook>& levelLooks()
{
    static const std::vector<LevelLook> looks = {
        {"forest_1",
         false,
         11,
         {{{{-40, 300}, {150, 290}, {330, 380}, {520, 330}, {700, 400}, {880, 390}}}},
         {900, 390},
         {{250, 230}, {420, 290}, {440, 440}, {610, 260}, {640, 470}, {780, 320}}},
        {"forest_2",
         false,
         12,
         {{{{-40, 200}, {160, 220}, {320, 160}, {500, 240}, {690, 300}, {880, 390}}},
          {{{-40, 620}, {170, 600}, {360, 640}, {540, 520}, {720, 470}, {880, 400}}}},
         {900, 395},
         {{240, 300}, {400, 250}, {420, 420}, {560, 380}, {620, 560}, {760, 300}, {760, 500}}},
        {"forest_3",
         false,
         13,
         {{{{-40, 150}, {180, 170}, {330, 260}, {520, 200}, {700, 300}, {880, 390}}},
          {{{-40, 560}, {200, 520}, {380, 600}, {560, 500}, {720, 440}, {880, 400}}}},
         {900, 395},
         {{230, 260},
          {420, 330},
          {440, 140},
          {600, 380},
          {300, 450},
          {620, 590},
          {780, 300},
          {780, 480}}},
        {"winter_1",
         true,
         21,
         {{{{-40, 120}, {200, 160}, {400, 110}, {600, 220}, {760, 300}, {880, 380}}},
          {{{-40, 400}, {180, 420}, {360, 360}, {540, 420}, {720, 400}, {880, 400}}},
          {{{-40, 680}, {200, 640}, {420, 700}, {600, 580}, {760, 480}, {880, 420}}}},
         {900, 400},
         {{260, 260},
          {320, 520},
          {480, 250},
          {500, 520},
          {650, 310},
          {660, 510},
          {800, 300},
          {800, 500}}},
        {"winter_2",
         true,
         22,
         {{{{200, -40}, {230, 130}, {420, 200}, {600, 120}, {760, 240}, {880, 380}}},
          {{{-40, 330}, {160, 300}, {300, 420}, {500, 400}, {700, 440}, {880, 400}}},
          {{{240, 808}, {300, 640}, {480, 620}, {640, 650}, {780, 520}, {880, 420}}}},
         {900, 400},
         {{330, 240},
          {200, 420},
          {520, 230},
          {400, 330},
          {680, 300},
          {580, 490},
          {420, 560},
          {640, 560}}},
        {"winter_3",
         true,
         23,
         {{{{-40, 80}, {220, 60}, {420, 160}, {520, 300}, {700, 330}, {880, 390}}},
          {{{-40, 520}, {160, 440}, {300, 520}, {460, 460}, {680, 470}, {880, 405}}},
          {{{120, 808}, {200, 660}, {380, 660}, {560, 640}, {740, 540}, {880, 415}}}},
         {900, 400},
         {{300, 170},
          {440, 270},
          {160, 360},
          {360, 400},
          {600, 400},
          {640, 240},
          {480, 570},
          {760, 610}}},
    };
    // The static vector outlives every caller, so returning a reference is enough.
    return looks;
}

// The uniform cubic B-spline the game samples, with the same extrapolated
// end points, at a few points per segment: enough for a road's outline.
std::vector<Vec2> roadCurve(const std::vector<Vec2>& base)
{
    // Needs at least two base points, since both ends read a neighbour. Each end gets an extra
    // point mirrored through the end point: for forest_1, (-40, 300) and (150, 290) give (-230,
    // 310). With that point the curve starts exactly on the first base point, since (-230 + 4 *
    // -40 + 150) / 6 = -40.
    std::vector<Vec2> c;
    const size_t n = base.size();
    c.push_back({2 * base[0].x - base[1].x, 2 * base[0].y - base[1].y});
    c.insert(c.end(), base.begin(), base.end());
    c.push_back({2 * base[n - 1].x - base[n - 2].x, 2 * base[n - 1].y - base[n - 2].y});
    // Each window of four control points gives seven samples, t = 0, 1/6, ..., 1, so n base points
    // give 7 * (n - 1) points: 35 for a six-point road. A window's last sample equals the next
    // window's first, so those points appear twice.
    std::vector<Vec2> out;
    for (size_t i = 0; i + 3 < c.size(); ++i) {
        for (int k = 0; k <= 6; ++k) {
            const float t = static_cast<float>(k) / 6.0f;
            const float u = 1 - t;
            // These four weights always add up to 6, hence the division by 6 below. At t = 0 a
            // point is (c0 + 4 c1 + c2) / 6, so the curve passes near the inner base points but
            // not through them.
            const float wa = u * u * u;
            const float wb = 3 * t * t * t - 6 * t * t + 4;
            const float wd = -3 * t * t * t + 3 * t * t + 3 * t + 1;
            const float we = t * t * t;
            out.push_back(
                {(c[i].x * wa + c[i + 1].x * wb + c[i + 2].x * wd + c[i + 3].x * we) / 6,
                 (c[i].y * wa + c[i + 1].y * wb + c[i + 2].y * wd + c[i + 3].y * we) / 6});
        }
    }
    return out;
}

// One capsule per pair of neighbouring samples, of radius width / 2. The rounded ends overlap at
// each sample, so bends are filled without gaps.
void drawRoad(Canvas& canvas, const std::vector<Vec2>& curve, float width, Color color,
              float softness)
{
    for (size_t i = 1; i < curve.size(); ++i)
        canvas.fill(capsule(curve[i - 1], curve[i], width / 2), color, softness);
}

// Measures to the sampled curve points only, not to the segments between them, so the result can
// be a little larger than the true distance. Returns 1e9 when there are no curves.
float distanceToRoads(const std::vector<std::vector<Vec2>>& curves, Vec2 p)
{
    float best = 1e9f;
    for (const auto& curve : curves)
        for (const Vec2& q : curve)
            best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
    return best;
}

// Later fills cover earlier ones. The order is shadow (offset right and down), trunk, then a dark
// disc slightly larger than the leaves, which leaves a thin outline, and last a highlight up and
// to the left.
void drawTree(Canvas& canvas, Vec2 at, float size, bool winter)
{
    using namespace palette;
    canvas.fill(ellipse({at.x + size * 0.25f, at.y + size * 0.55f}, size * 0.8f, size * 0.35f),
                withAlpha(ink, 0.25f), 1.5f);
    canvas.fill(roundedRect(at.x - size * 0.12f, at.y, size * 0.24f, size * 0.6f, 2), woodDark);
    const Color leaves = winter ? hex(0x3E6B5A) : grassDark;
    const Color light = winter ? hex(0xE8F1F8) : grass;
    canvas.fill(circle({at.x, at.y - size * 0.2f}, size * 0.62f), ink);
    canvas.fill(circle({at.x, at.y - size * 0.2f}, size * 0.56f), leaves);
    canvas.fill(circle({at.x - size * 0.15f, at.y - size * 0.38f}, size * 0.3f),
                withAlpha(light, winter ? 0.9f : 0.7f));
}

void drawBackground(Canvas& canvas, const LevelLook& look)
{
    using namespace palette;
    const float w = levelBackgroundWidth;
    const float h = levelBackgroundHeight;
    const Color groundTop = look.winter ? hex(0xDCE8F2) : hex(0x6FB34A);
    const Color groundBottom = look.winter ? hex(0xB9CCDD) : hex(0x4E8F32);
    // Flat colours with clean edges: they read well under the units and keep
    // the pictures small and quick to pack.
    canvas.fill(roundedRect(0, 0, w, h, 0), mix(groundTop, groundBottom, 0.5f));

    // Every random draw below comes from this one generator in a fixed order. Changing how many
    // patches are drawn, or the range of any draw, therefore moves every tree as well.
    Random random(look.seed);
    // Soft patches of lighter and darker ground.
    for (int i = 0; i < 14; ++i) {
        const Vec2 at{random.range(0, w), random.range(0, h)};
        const float r = random.range(40, 90);
        // Half the patches are lighter than the top colour and half darker than the bottom. Mixing
        // each halfway back to the base ground keeps them faint.
        const Color patch =
            random.unit() < 0.5f ? shade(groundTop, 0.12f) : shade(groundBottom, -0.1f);
        canvas.fill(ellipse(at, r, r * 0.6f), mix(patch, mix(groundTop, groundBottom, 0.5f), 0.5f),
                    1.5f);
    }

    // The curves are computed once and used both to draw the roads and to keep trees off them.
    std::vector<std::vector<Vec2>> curves;
    for (const Road& road : look.roads)
        curves.push_back(roadCurve(road.basePoints));
    const Color edge = look.winter ? hex(0x9FB3C6) : hex(0x8A6A3E);
    const Color dirt = look.winter ? hex(0xEEF3F8) : hex(0xC9A66B);
    // Each layer is drawn for all roads before the next layer starts. Where roads meet, this keeps
    // one road's dark edge from being painted over another road's dirt.
    for (const auto& curve : curves)
        drawRoad(canvas, curve, 60, edge, 1.5f);
    for (const auto& curve : curves)
        drawRoad(canvas, curve, 50, dirt, 1.5f);
    for (const auto& curve : curves)
        drawRoad(canvas, curve, 18, mix(shade(dirt, 0.15f), dirt, 0.4f), 1.5f);

    // The castle's clearing.
    canvas.fill(ellipse(look.castle, 125, 95), edge, 1.5f);
    // The dirt is drawn again after the clearing's rim ellipse, so the rim does not cross the
    // roads where they enter the clearing.
    for (const auto& curve : curves)
        drawRoad(canvas, curve, 50, dirt, 1.5f);
    // This is 5 pixels smaller than the rim on each axis, leaving a thin rim ring around the
    // clearing's dirt.
    canvas.fill(ellipse(look.castle, 120, 90), dirt, 1.5f);

    // Trees away from the roads and the clearing.
    for (int i = 0; i < 140; ++i) {
        // These are 140 tries, not 140 trees. A rejected spot still uses up its two position draws
        // and its size draw, so later trees keep their places. The clearance grows with the tree:
        // a tree of size 30 needs 100 pixels from any road sample.
        const Vec2 at{random.range(10, w - 10), random.range(20, h - 10)};
        const float size = random.range(18, 30);
        if (distanceToRoads(curves, at) < 70 + size ||
            std::hypot(at.x - look.castle.x, at.y - look.castle.y) < 160)
            continue;
        // A tree is also skipped within 45 + size of any tower place, which keeps the places clear
        // for building.
        bool onPlace = false;
        for (const Vec2& place : look.places)
            onPlace = onPlace || std::hypot(at.x - place.x, at.y - place.y) < 45 + size;
        if (onPlace)
            continue;
        drawTree(canvas, at, size, look.winter);
    }
}

// A footprint: two small pads; a wheel track: two short ruts; a heavy step:
// one broad print with toes.
void drawFootprint(Canvas& c)
{
    // Both pads use the same half-transparent ink, so overlapping prints darken where they cross.
    const Color mark = withAlpha(palette::ink, 0.45f);
    c.fill(ellipse({6, 8}, 2.5f, 4), mark, 1);
    c.fill(ellipse({11, 7}, 2.5f, 4), mark, 1);
}

void drawWheelTrack(Canvas& c)
{
    const Color mark = withAlpha(palette::woodDark, 0.5f);
    c.fill(roundedRect(2, 3, 20, 3, 1.5f), mark, 1);
    c.fill(roundedRect(2, 10, 20, 3, 1.5f), mark, 1);
}

void drawHeavyStep(Canvas& c)
{
    const Color mark = withAlpha(palette::ink, 0.45f);
    c.fill(ellipse({12, 14}, 6, 7), mark, 1.5f);
    // Three toes at x = 7, 12 and 17, above the heel.
    for (int toe = 0; toe < 3; ++toe)
        c.fill(circle({7.0f + 5.0f * static_cast<float>(toe), 5}, 2), mark, 1);
}

// Encodes the canvas's RGBA8 pixels as a PNG and writes it under dir at the relative path name.
void writeCanvas(const std::filesystem::path& dir, const std::string& name, const Canvas& canvas)
{
    writeFile(dir, name,
              encodePng(static_cast<uint32_t>(canvas.width()),
                        static_cast<uint32_t>(canvas.height()), canvas.rgba8()));
}

} // namespace

// Each level gets its own fresh canvas, so nothing drawn for one level carries into the next.
void writeLevelBackgrounds(const std::filesystem::path& dataDir)
{
    for (const LevelLook& look : levelLooks()) {
        Canvas canvas(levelBackgroundWidth, levelBackgroundHeight);
        drawBackground(canvas, look);
        writeCanvas(dataDir, std::string("game/worlds/backgrounds/") + look.name + ".png", canvas);
    }
    // A mark's canvas size and the function that draws it; drawing starts on an empty canvas of
    // that size.
    struct Mark {
        const char* name;
        int width, height;
        void (*draw)(Canvas&);
    };
    const Mark marks[] = {{"footprint", 16, 16, drawFootprint},
                          {"wheel_track", 24, 16, drawWheelTrack},
                          {"heavy_step", 24, 24, drawHeavyStep}};
    // Every mark is written to game/dissolvings/<name>.png, the names game/dissolvings.xml refers
    // to.
    for (const Mark& mark : marks) {
        Canvas canvas(mark.width, mark.height);
        mark.draw(canvas);
        writeCanvas(dataDir, std::string("game/dissolvings/") + mark.name + ".png", canvas);
    }
}

} // namespace zdtools::art
