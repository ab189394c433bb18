#include "GunSprites.h"

#include "Palette.h"

#include <cmath>
#include <numbers>

namespace zdtools::art
{
namespace
{

using namespace palette;

constexpr float pi = std::numbers::pi_v<float>;

// Points of a gun cell: `along` the gun's direction from the centre and
// `across` it (positive to the gun's right).
struct Frame {
    Vec2 u;
    Vec2 v;
    Vec2 at(float along, float across) const
    {
        return {32.0f + u.x * along + v.x * across, 32.0f + u.y * along + v.y * across};
    }
};

Frame frameOf(int direction)
{
    const float angle = static_cast<float>(direction) * pi / 4.0f;
    return {{std::sin(angle), -std::cos(angle)}, {std::cos(angle), std::sin(angle)}};
}

// A longbow held across the direction: loaded, the string drawn back with an
// arrow on it; released, the string straight at the bow.
void bow(Canvas& c, const Frame& f, bool loaded)
{
    const Shape limbs = unite(
        capsule(f.at(-2, -14), f.at(6, -6), 1.8f),
        unite(capsule(f.at(6, -6), f.at(7, 6), 1.8f), capsule(f.at(7, 6), f.at(-2, 14), 1.8f)));
    const Shape hand = circle(f.at(4, 0), 3.2f);
    c.fill(grow(unite(limbs, hand), 1.2f), ink);
    c.fill(limbs, shade(wood, 0.2f));
    c.fill(hand, woodDark);
    const float pull = loaded ? -8.0f : -1.5f;
    c.fill(unite(capsule(f.at(-2, -14), f.at(pull, 0), 0.6f),
                 capsule(f.at(pull, 0), f.at(-2, 14), 0.6f)),
           snow);
    if (loaded) {
        c.fill(capsule(f.at(-9, 0), f.at(13, 0), 0.9f), woodDark);
        c.fill(polygon({f.at(17, 0), f.at(12, -2.2f), f.at(12, 2.2f)}), stone);
        c.fill(polygon({f.at(-9, 0), f.at(-12, -2.5f), f.at(-7, 0), f.at(-12, 2.5f)}), ember);
    }
}

// A flamethrower's barrel with its fuel tank: loaded, a small pilot flame at
// the mouth; released, a burst of fire out of it.
void nozzle(Canvas& c, const Frame& f, bool loaded)
{
    const Shape tank = circle(f.at(-8, 0), 7.0f);
    const Shape barrel = capsule(f.at(-4, 0), f.at(12, 0), 3.2f);
    const Shape mouth = capsule(f.at(12, -4.5f), f.at(12, 4.5f), 2.0f);
    c.fill(grow(unite(unite(tank, barrel), mouth), 1.2f), ink);
    c.fill(tank, radial(f.at(-10, -2), 9, {{0.0f, shade(ember, 0.3f)}, {1.0f, emberDark}}));
    c.fill(barrel, stoneDark);
    c.fill(mouth, stone);
    if (loaded) {
        c.fill(circle(f.at(16, 0), 2.4f), gold, 1.0f);
    } else {
        c.fill(polygon({f.at(13, -5), f.at(28, -9), f.at(30, 0), f.at(28, 9), f.at(13, 5)}),
               withAlpha(ember, 0.9f), 2.0f);
        c.fill(polygon({f.at(13, -3), f.at(24, -4), f.at(26, 0), f.at(24, 4), f.at(13, 3)}), gold,
               1.5f);
    }
}

// A rack of three rocket tubes: loaded, a rocket's red tip in each; released,
// the tubes empty and smoking.
void rockets(Canvas& c, const Frame& f, bool loaded)
{
    Shape tubes = capsule(f.at(-10, -7), f.at(10, -7), 3.0f);
    tubes = unite(tubes, capsule(f.at(-10, 0), f.at(10, 0), 3.0f));
    tubes = unite(tubes, capsule(f.at(-10, 7), f.at(10, 7), 3.0f));
    const Shape base = capsule(f.at(-6, -10), f.at(-6, 10), 2.5f);
    c.fill(grow(unite(tubes, base), 1.2f), ink);
    c.fill(base, woodDark);
    c.fill(tubes, stone);
    for (const float across : {-7.0f, 0.0f, 7.0f}) {
        if (loaded) {
            c.fill(polygon({f.at(15, across), f.at(10, across - 2.2f), f.at(10, across + 2.2f)}),
                   ember);
        } else {
            c.fill(circle(f.at(11, across), 1.8f), ink);
            c.fill(circle(f.at(15, across), 3.0f), withAlpha(mist, 0.6f), 2.0f);
        }
    }
}

// A mage's staff with an orb at its tip: loaded, the orb glows; released, the
// spell spent, the orb dim.
void staff(Canvas& c, const Frame& f, bool loaded)
{
    const Shape shaft = capsule(f.at(-14, 0), f.at(8, 0), 1.8f);
    const Shape claw =
        unite(capsule(f.at(7, 0), f.at(11, -4), 1.2f), capsule(f.at(7, 0), f.at(11, 4), 1.2f));
    const Shape orb = circle(f.at(12, 0), 4.2f);
    c.fill(grow(unite(unite(shaft, claw), orb), 1.2f), ink);
    c.fill(shaft, woodDark);
    c.fill(claw, gold);
    if (loaded) {
        c.fill(circle(f.at(12, 0), 9.0f), withAlpha(sky, 0.45f), 5.0f);
        c.fill(orb, radial(f.at(11, -1), 5, {{0.0f, snow}, {1.0f, sky}}));
    } else {
        c.fill(orb, radial(f.at(11, -1), 5, {{0.0f, mist}, {1.0f, skyDark}}));
    }
}

} // namespace

Canvas gunCell(eGun gun, int direction, bool loaded)
{
    Canvas c(64, 64);
    const Frame f = frameOf(direction);
    switch (gun) {
    case eGun::bow:
        bow(c, f, loaded);
        break;
    case eGun::nozzle:
        nozzle(c, f, loaded);
        break;
    case eGun::rockets:
        rockets(c, f, loaded);
        break;
    case eGun::staff:
        staff(c, f, loaded);
        break;
    }
    return c;
}

} // namespace zdtools::art
