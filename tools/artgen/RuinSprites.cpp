// The ruins of towers (see RuinSprites.h).
#include "RuinSprites.h"

#include "Palette.h"

#include <numbers>

namespace zdtools::art
{
namespace
{

using namespace palette;

constexpr float pi = std::numbers::pi_v<float>;
constexpr Vec2 kBase{32, 40};

// The parts of the wreck that the worlds dress differently.
struct sWreck {
    Shape leftStub;
    Shape rightStub;
    Shape rubble;
};

sWreck wreck()
{
    return {polygon({{13, 41}, {13, 24}, {16, 19}, {19, 25}, {22, 20}, {25, 27}, {26, 41}}),
            polygon({{39, 41}, {39, 29}, {42, 25}, {45, 31}, {48, 26}, {51, 30}, {51, 41}}),
            unite(unite(circle({20, 47}, 6), circle({31, 49}, 5.5f)),
                  unite(circle({43, 47}, 6.5f), circle({52, 44}, 4)))};
}

// The wreck in bare stone: the cracked octagon of the base, the two stubs of
// its walls, a charred beam fallen across and the rubble in front.
Canvas bareWreck(Color stoneTint)
{
    Canvas c(ruinCell, ruinCell);
    const sWreck parts = wreck();
    c.fill(ellipse({32, 47}, 28, 11), withAlpha(ink, 0.35f), 3.0f);
    const Shape base = regularPolygon(kBase, 24, 8, pi / 8.0f);
    c.fill(grow(base, 1.5f), ink);
    c.fill(base, radial({28, 34}, 30,
                        {{0.0f, shade(stoneTint, 0.05f)}, {1.0f, shade(stoneTint, -0.35f)}}));
    // Cracks through the base and the scorch where the tower burnt.
    c.fill(ellipse({33, 40}, 14, 7), withAlpha(ink, 0.35f), 4.0f);
    for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{18, 36}, {27, 42}},
                               {{27, 42}, {24, 52}},
                               {{40, 44}, {49, 38}},
                               {{34, 33}, {40, 44}}})
        c.fill(capsule(a, b, 0.7f), withAlpha(ink, 0.7f));
    for (const Shape& stub : {parts.leftStub, parts.rightStub}) {
        c.fill(grow(stub, 1.4f), ink);
        c.fill(stub, linear({0, 20}, {0, 41},
                            {{0.0f, shade(stoneTint, 0.2f)}, {1.0f, shade(stoneTint, -0.3f)}}));
    }
    // Courses of the broken walls.
    for (const float y : {29.0f, 35.0f}) {
        c.fill(capsule({14, y}, {25, y}, 0.5f), withAlpha(ink, 0.45f));
        c.fill(capsule({40, y + 2}, {50, y + 2}, 0.5f), withAlpha(ink, 0.45f));
    }
    const Shape beam = capsule({17, 44}, {47, 31}, 2.3f);
    c.fill(grow(beam, 1.2f), ink);
    c.fill(beam, linear({17, 44}, {47, 31}, {{0.0f, woodDark}, {1.0f, shade(woodDark, -0.45f)}}));
    c.fill(capsule({43, 33}, {47, 31}, 1.6f), shade(ink, 0.15f));
    c.fill(grow(parts.rubble, 1.4f), ink);
    c.fill(
        parts.rubble,
        radial({28, 42}, 24, {{0.0f, shade(stoneTint, 0.15f)}, {1.0f, shade(stoneTint, -0.3f)}}));
    return c;
}

Canvas forestRuin()
{
    Canvas c = bareWreck(stone);
    const Color moss = shade(grassDark, 0.1f);
    // Moss on the stubs' feet and on the rubble.
    c.fill(ellipse({16, 39}, 4, 2.2f), moss);
    c.fill(ellipse({48, 39}, 3.5f, 2), moss);
    c.fill(ellipse({43, 43}, 4, 2), moss);
    c.fill(ellipse({19, 44}, 3, 1.6f), moss);
    // Grass tufts growing through the cracks.
    for (const Vec2 foot : {Vec2{11, 46}, Vec2{56, 45}, Vec2{30, 54}, Vec2{37, 38}})
        for (int i = -1; i <= 1; ++i)
            c.fill(capsule(foot, {foot.x + static_cast<float>(i) * 2.5f, foot.y - 5}, 0.8f), grass);
    // The tower's pennant fallen over the rubble.
    c.fill(capsule({24, 50}, {36, 56}, 0.9f), woodDark);
    const Shape cloth = polygon({{36, 56}, {44, 53}, {41, 59}});
    c.fill(grow(cloth, 0.9f), ink);
    c.fill(cloth, grass);
    return c;
}

Canvas snowRuin()
{
    Canvas c = bareWreck(hex(0x8F9AAB));
    const Color frost = hex(0xEAF3FB);
    // Snow caps on the broken walls and the rubble, and a drift against the base.
    const Shape leftCap = polygon({{12, 25},
                                   {16, 18},
                                   {19, 24},
                                   {22, 19},
                                   {26, 27},
                                   {24, 29},
                                   {21, 25},
                                   {18, 28},
                                   {15, 24},
                                   {13, 28}});
    const Shape rightCap = polygon({{38, 30},
                                    {42, 24},
                                    {45, 30},
                                    {48, 25},
                                    {52, 30},
                                    {50, 33},
                                    {47, 30},
                                    {44, 33},
                                    {41, 29},
                                    {39, 33}});
    for (const Shape& cap : {leftCap, rightCap}) {
        c.fill(grow(cap, 0.8f), withAlpha(skyDark, 0.6f));
        c.fill(cap, frost);
    }
    c.fill(ellipse({20, 43}, 5, 2), frost);
    c.fill(ellipse({31, 45}, 4.5f, 1.8f), frost);
    c.fill(ellipse({43, 43}, 5.5f, 2.2f), frost);
    const Shape drift = unite(ellipse({14, 52}, 10, 4.5f), ellipse({48, 53}, 12, 4.5f));
    c.fill(grow(drift, 0.8f), withAlpha(skyDark, 0.45f));
    c.fill(drift, vertical(48, 58, snow, hex(0xCFE0F0)));
    // Icicles under the beam.
    for (const float x : {26.0f, 32.0f, 38.0f}) {
        const float y = 44.0f - (x - 17.0f) * 13.0f / 30.0f + 2.0f;
        c.fill(polygon({{x - 1.3f, y}, {x + 1.3f, y}, {x, y + 5}}), hex(0xBFE3FF));
    }
    return c;
}

} // namespace

void drawRuinSprites(Canvas& page)
{
    page.composite(forestRuin(), 0, ruinRowTop);
    page.composite(snowRuin(), ruinCell, ruinRowTop);
}

} // namespace zdtools::art
