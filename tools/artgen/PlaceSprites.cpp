// The tower places (see PlaceSprites.h).
#include "PlaceSprites.h"

#include "Palette.h"

#include <cmath>
#include <numbers>

namespace zdtools::art
{
namespace
{

using namespace palette;

constexpr float pi = std::numbers::pi_v<float>;
constexpr Vec2 kCentre{48, 36};
constexpr float kRadiusX = 42;
constexpr float kRadiusY = 22;

// A low round platform of fitted stones seen from a little above, its rim in
// the given colour and a dashed ring where the tower would stand.
Canvas platformPad(Color top, Color rim)
{
    Canvas c(placeCellWidth, placeCellHeight);
    c.fill(ellipse({kCentre.x + 3, kCentre.y + 9}, kRadiusX + 2, kRadiusY), withAlpha(ink, 0.3f),
           3.0f);
    // The side of the platform, then its top.
    const Shape side = unite(ellipse({kCentre.x, kCentre.y + 6}, kRadiusX, kRadiusY),
                             roundedRect(kCentre.x - kRadiusX, kCentre.y, kRadiusX * 2, 6, 0));
    c.fill(grow(side, 1.6f), ink);
    c.fill(side, shade(rim, -0.25f));
    const Shape face = ellipse(kCentre, kRadiusX, kRadiusY);
    c.fill(face, radial({kCentre.x - 10, kCentre.y - 8}, kRadiusX * 1.2f,
                        {{0.0f, shade(top, 0.25f)}, {1.0f, shade(top, -0.1f)}}));
    c.fill(outline(face, 3.0f), rim);
    // Joints between the stones.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * pi / 3.0f + 0.3f;
        const Vec2 inner{kCentre.x + std::cos(a) * 16.0f, kCentre.y + std::sin(a) * 8.5f};
        const Vec2 outer{kCentre.x + std::cos(a) * (kRadiusX - 3),
                         kCentre.y + std::sin(a) * (kRadiusY - 2)};
        c.fill(capsule(inner, outer, 0.8f), withAlpha(ink, 0.25f));
    }
    // The dashed ring where a tower stands.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * pi / 6.0f;
        const float b = a + pi / 10.0f;
        c.fill(capsule({kCentre.x + std::cos(a) * 16.0f, kCentre.y + std::sin(a) * 8.5f},
                       {kCentre.x + std::cos(b) * 16.0f, kCentre.y + std::sin(b) * 8.5f}, 1.1f),
               withAlpha(snow, 0.75f));
    }
    return c;
}

// The round badge of a bonus in the platform's middle.
void badge(Canvas& c, Color colour)
{
    const Shape disc = ellipse(kCentre, 17, 13);
    c.fill(grow(disc, 1.8f), ink);
    c.fill(disc, radial({kCentre.x - 5, kCentre.y - 5}, 20,
                        {{0.0f, shade(colour, 0.35f)}, {1.0f, shade(colour, -0.1f)}}));
}

Canvas damagePlace()
{
    Canvas c = platformPad(stone, goldDark);
    badge(c, hex(0xE8892E));
    // An upright sword: blade, guard and grip.
    const Shape blade = polygon({{48, 23}, {51.5f, 28}, {51.5f, 40}, {44.5f, 40}, {44.5f, 28}});
    const Shape guard = roundedRect(40, 39, 16, 3.5f, 1.5f);
    const Shape grip = roundedRect(46.5f, 42, 3, 6, 1);
    const Shape sword = unite(unite(blade, guard), grip);
    c.fill(grow(sword, 1.2f), ink);
    c.fill(blade, snow);
    c.fill(unite(guard, grip), woodDark);
    return c;
}

Canvas rangePlace()
{
    Canvas c = platformPad(stone, skyDark);
    badge(c, sky);
    for (const float r : {11.0f, 6.0f})
        c.fill(outline(ellipse(kCentre, r, r * 0.8f), 2.2f), snow);
    c.fill(ellipse(kCentre, 2.4f, 2.0f), snow);
    return c;
}

Canvas rapidityPlace()
{
    Canvas c = platformPad(stone, goldDark);
    badge(c, gold);
    for (int i = 0; i < 2; ++i) {
        const float x = 39.0f + 9.0f * static_cast<float>(i);
        const Shape chevron = polygon({{x, 27}, {x + 9, 36}, {x, 45}, {x + 4, 36}});
        c.fill(grow(chevron, 1.0f), ink);
        c.fill(chevron, snow);
    }
    return c;
}

// A place's lot: an oval of ground a little lower than the platform's
// centre, ringed with flat stones, each lit from the upper left.
Canvas placeGround(Color ground, Color stones, Color rimLight)
{
    Canvas c(placeGroundWidth, placeGroundHeight);
    const Vec2 centre{56, 45};
    const Shape lot = ellipse(centre, 52, 30);
    c.fill(grow(lot, 2.0f), withAlpha(ink, 0.25f), 3.0f);
    c.fill(lot, radial({centre.x - 12, centre.y - 10}, 62,
                       {{0.0f, shade(ground, 0.12f)}, {1.0f, shade(ground, -0.22f)}}));
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * pi / 8.0f + 0.2f;
        const Vec2 at{centre.x + std::cos(a) * 47.0f, centre.y + std::sin(a) * 26.0f};
        // Wider where the ring runs across, thinner at its ends.
        const float along = 5.0f + 2.0f * std::abs(std::sin(a));
        const Shape stone = ellipse(at, along, 3.4f);
        c.fill(grow(stone, 1.1f), withAlpha(ink, 0.8f));
        c.fill(stone, radial({at.x - 2, at.y - 2}, 7,
                             {{0.0f, shade(stones, 0.25f)}, {1.0f, shade(stones, -0.15f)}}));
        c.fill(ellipse({at.x - 1, at.y - 1.3f}, along * 0.6f, 1.3f), withAlpha(rimLight, 0.7f));
    }
    return c;
}

Canvas forestGround()
{
    Canvas c = placeGround(hex(0x9A774A), hex(0x9C9684), hex(0xD8E6B0));
    // Grass tufts at the lot's edge.
    for (const Vec2 foot : {Vec2{9, 40}, Vec2{103, 48}, Vec2{30, 71}, Vec2{84, 70}, Vec2{60, 16}})
        for (int i = -1; i <= 1; ++i)
            c.fill(capsule(foot, {foot.x + static_cast<float>(i) * 3.0f, foot.y - 6}, 0.9f),
                   i == 0 ? grass : grassDark);
    return c;
}

Canvas snowGround()
{
    return placeGround(hex(0xD3E1EE), hex(0x7D8899), snow);
}

} // namespace

void drawPlaceGrounds(Canvas& page)
{
    page.composite(forestGround(), 0, placeGroundTop);
    page.composite(snowGround(), placeGroundWidth, placeGroundTop);
}

void drawPlaceSprites(Canvas& page)
{
    const Canvas cells[] = {platformPad(hex(0xB9B2A0), grassDark),
                            platformPad(hex(0xC9D6E3), skyDark), damagePlace(), rangePlace(),
                            rapidityPlace()};
    for (int i = 0; i < 5; ++i)
        page.composite(cells[i], i * placeCellWidth, placeRowTop);
}

} // namespace zdtools::art
