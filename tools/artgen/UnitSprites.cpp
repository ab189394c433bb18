#include "UnitSprites.h"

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

enum class Body { Foot, Wheels, Wings };

struct UnitLook {
    const char* name;
    int frameSize;
    Body body;
    Color main;
    Color trim;
    float size; // body radius as a share of the frame
    bool crown;
    bool bow;
};

// One entry per unit id, 0 to 8.
const UnitLook looks[] = {
    {"goblin", 48, Body::Foot, hex(0x6DB33F), woodDark, 0.16f, false, false},
    {"supply_wagon", 64, Body::Wheels, wood, hex(0xC9A66B), 0.22f, false, false},
    {"archer", 48, Body::Foot, hex(0x3F7F4F), hex(0xB8864B), 0.15f, false, true},
    {"knight", 48, Body::Foot, hex(0x8C96A8), ember, 0.18f, false, false},
    {"battering_ram", 64, Body::Wheels, woodDark, stone, 0.22f, false, false},
    {"siege_tower", 64, Body::Wheels, stoneDark, wood, 0.24f, false, false},
    {"bat", 48, Body::Wings, hex(0x6A4C93), hex(0xC7B3E6), 0.12f, false, false},
    {"wyvern", 64, Body::Wings, hex(0x2E8B7A), gold, 0.15f, false, false},
    {"ogre_chief", 80, Body::Foot, hex(0xA0522D), gold, 0.21f, true, false},
};

Vec2 add(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}

Vec2 scaled(Vec2 v, float s)
{
    return {v.x * s, v.y * s};
}

// The frame of one animation: t runs from 0 to 1 over its frames.
void drawUnit(Canvas& c, const UnitLook& look, int state, int facing, float t)
{
    const float f = static_cast<float>(look.frameSize);
    // Facing 0 is up, then clockwise in steps of 45 degrees.
    const float angle = static_cast<float>(facing) * pi / 4.0f;
    const Vec2 dir{std::sin(angle), -std::cos(angle)};
    const Vec2 side{-dir.y, dir.x};
    const Vec2 feet{f * 0.5f, f * 0.78f};
    const float r = look.size * f;

    float alpha = 1.0f;
    float tilt = 0.0f;
    float lift = 0.0f;
    float reach = 0.0f;
    if (state == 0)
        lift = std::sin(t * 2.0f * pi) * f * 0.02f;
    if (state == 1)
        reach = std::sin(t * pi) * r * 0.9f;
    if (state == 2) {
        alpha = 1.0f - t * 0.85f;
        tilt = t * r * 0.9f;
    }
    const float flyHeight =
        look.body == Body::Wings ? f * 0.22f * (1.0f - (state == 2 ? t : 0.0f)) : 0;

    // Shadow on the ground; a flyer's stays below while it flies.
    c.fill(ellipse(feet, r * 1.1f, r * 0.45f), withAlpha(ink, 0.3f * alpha), 2.0f);

    const Vec2 centre{feet.x + tilt, feet.y - r - lift - flyHeight + tilt * 0.5f};
    const Color main = withAlpha(state == 2 ? mix(look.main, slate, t) : look.main, alpha);
    const Color trim = withAlpha(look.trim, alpha);
    const Color outlineInk = withAlpha(ink, alpha);

    switch (look.body) {
    case Body::Foot: {
        // Legs step while walking.
        const float step = state == 0 ? std::sin(t * 2.0f * pi) * r * 0.3f : 0.0f;
        for (const float s : {-1.0f, 1.0f}) {
            const Vec2 hip = add(centre, scaled(side, s * r * 0.45f));
            const Vec2 foot = add(add(feet, scaled(side, s * r * 0.45f)), scaled(dir, s * step));
            c.fill(capsule(hip, {foot.x + tilt, foot.y}, r * 0.2f), outlineInk);
        }
        const Shape body = ellipse(centre, r, r * 1.1f);
        c.fill(grow(body, 1.5f), outlineInk);
        c.fill(body, main);
        break;
    }
    case Body::Wheels: {
        for (const float s : {-1.0f, 1.0f}) {
            const Vec2 wheel = add({feet.x + tilt, feet.y - r * 0.35f}, scaled(side, s * r * 0.8f));
            c.fill(circle(wheel, r * 0.38f), outlineInk);
            c.fill(circle(wheel, r * 0.26f), trim);
        }
        const Shape hull =
            roundedRect(centre.x - r * 1.1f, centre.y - r * 0.8f, r * 2.2f, r * 1.5f, r * 0.25f);
        c.fill(grow(hull, 1.5f), outlineInk);
        c.fill(hull, main);
        c.fill(
            roundedRect(centre.x - r * 0.8f, centre.y - r * 0.55f, r * 1.6f, r * 0.35f, r * 0.1f),
            trim);
        break;
    }
    case Body::Wings: {
        const float flap = state == 2 ? 0.2f : std::sin(t * 2.0f * pi);
        for (const float s : {-1.0f, 1.0f}) {
            const Vec2 root = add(centre, scaled(side, s * r * 0.6f));
            const Vec2 tip = add(add(centre, scaled(side, s * r * 2.3f)), {0, -flap * r * 0.8f});
            const Vec2 back = add(add(centre, scaled(side, s * r * 1.5f)), {0, r * 0.7f});
            const Shape wing = polygon({root, tip, back});
            c.fill(grow(wing, 1.2f), outlineInk);
            c.fill(wing, trim);
        }
        const Shape body = ellipse(centre, r * 0.8f, r);
        c.fill(grow(body, 1.5f), outlineInk);
        c.fill(body, main);
        break;
    }
    }

    // The head (or the machine's front) shows where the unit faces.
    const Vec2 head = add(add(centre, {0, -r * 0.9f}), scaled(dir, r * 0.35f));
    if (look.body != Body::Wheels) {
        c.fill(circle(head, r * 0.55f), outlineInk);
        c.fill(circle(head, r * 0.45f), main);
        const Vec2 eye = add(head, scaled(dir, r * 0.25f));
        if (facing != 0)
            c.fill(circle(eye, r * 0.12f), withAlpha(snow, alpha));
    }

    // Weapon: a blade, a bow or a ram, pushed forward while attacking.
    const Vec2 hand = add(add(centre, scaled(side, r * 0.9f)), scaled(dir, reach * 0.3f));
    if (look.bow) {
        const Vec2 a = add(hand, scaled(side, -r * 0.5f));
        const Vec2 b = add(hand, scaled(side, r * 0.5f));
        c.fill(capsule(a, add(hand, scaled(dir, r * 0.5f)), r * 0.08f), trim);
        c.fill(capsule(b, add(hand, scaled(dir, r * 0.5f)), r * 0.08f), trim);
        if (state == 1)
            c.fill(capsule(hand, add(hand, scaled(dir, r * 0.6f + reach)), r * 0.05f),
                   withAlpha(snow, alpha));
    } else if (look.body == Body::Wheels) {
        const Vec2 front = add(centre, scaled(dir, r * 0.9f + reach));
        c.fill(capsule(centre, front, r * 0.22f), outlineInk);
        c.fill(circle(front, r * 0.26f), trim);
    } else {
        const Vec2 tip = add(hand, scaled(dir, r * 0.9f + reach));
        c.fill(capsule(hand, tip, r * 0.12f), outlineInk);
        c.fill(capsule(hand, tip, r * 0.07f), withAlpha(snow, alpha));
    }

    if (look.crown) {
        const Vec2 top = add(head, {0, -r * 0.55f});
        c.fill(star(top, r * 0.35f, r * 0.18f, 5, 0.0f), withAlpha(gold, alpha));
    }
}

std::vector<uint8_t> drawSheet(const UnitLook& look)
{
    const int f = look.frameSize;
    const int columns = std::max({unitIdleFrames, unitAttackFrames, unitDeathFrames});
    Canvas sheet(f * columns, f * unitFacings * 3);
    const int frames[] = {unitIdleFrames, unitAttackFrames, unitDeathFrames};
    for (int state = 0; state < 3; ++state)
        for (int facing = 0; facing < unitFacings; ++facing)
            for (int frame = 0; frame < frames[state]; ++frame) {
                Canvas cell(f, f);
                const float t = static_cast<float>(frame) /
                                static_cast<float>(state == 2 ? frames[state] - 1 : frames[state]);
                drawUnit(cell, look, state, facing, t);
                sheet.composite(cell, frame * f, (state * unitFacings + facing) * f);
            }
    return encodePng(static_cast<uint32_t>(sheet.width()), static_cast<uint32_t>(sheet.height()),
                     sheet.rgba8());
}

} // namespace

const std::vector<UnitSheet>& unitSheets()
{
    static const std::vector<UnitSheet> sheets = [] {
        std::vector<UnitSheet> out;
        for (const UnitLook& look : looks)
            out.push_back({std::string("units/") + look.name + ".png", look.frameSize});
        return out;
    }();
    return sheets;
}

void writeUnitSheets(const std::filesystem::path& dataDir)
{
    for (const UnitLook& look : looks)
        writeFile(dataDir, std::string("units/") + look.name + ".png", drawSheet(look));
}

} // namespace zdtools::art
