/*
 * Draws every unit's animation sheet from code, places the sheets on one square page, writes that
 * page as a PNG and records where each sheet sits. The looks table drives everything. drawSheet
 * walks state, facing and frame and has drawUnit paint each cell. drawUnit paints in a fixed
 * order: the mark's back parts, then the body, head, weapon, the mark's front parts and the crown,
 * so later parts cover earlier ones. unitSheets reports the same names and places without drawing
 * anything. writeUnitSheets throws if a sheet would run past the page edge.
 */
#include "UnitSprites.h"

#include "Canvas.h"
#include "Files.h"
#include "Palette.h"
#include "Png.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zdtools::art
{
namespace
{

using namespace palette;

constexpr float pi = std::numbers::pi_v<float>;

// Body picks the branch in drawUnit for legs, wheels or wings. Wheels also mean no head and a ram
// pole as the weapon, unless the unit has a bow.
enum class Body { Foot, Wheels, Wings };
// What sets a unit apart from the others of its body: goblin ears, an
// archer's hood, a knight's plume and shield, a wagon's canvas cover, a ram's
// roof, a siege tower's storeys, a bat's ears, a wyvern's horns and tail.
enum class Mark { Ears, Hood, Plume, Cover, Roof, Storeys, BatEars, Horns, None };

struct UnitLook {
    // name gives the file units/<name>.png and appears in the error message when a sheet overflows
    // the page.
    const char* name;
    // The side of one square cell in pixels; every drawing length is a share of it.
    int frameSize;
    int x; // the sheet's place on the page
    int y;
    Body body;
    Color main;
    Color trim;
    float size; // body radius as a share of the frame
    // Adds a gold star above the head.
    bool crown;
    // Replaces the blade with a bow and, while attacking, an arrow.
    bool bow;
    Mark mark;
};

// One entry per unit id, 0 to 8. A sheet is 5 frames wide and 15 high; the
// places leave 4 pixels between sheets, so that filtering never reaches a
// neighbour: the boss and the four large sheets side by side, two small ones
// beside them, the other two below the boss.
const UnitLook looks[] = {
    {"goblin", 48, 1700, 0, Body::Foot, hex(0x6DB33F), woodDark, 0.22f, false, false, Mark::Ears},
    {"supply_wagon", 64, 404, 0, Body::Wheels, wood, hex(0xC9A66B), 0.27f, false, false,
     Mark::Cover},
    {"archer", 48, 1700, 724, Body::Foot, hex(0x3F7F4F), hex(0xB8864B), 0.21f, false, true,
     Mark::Hood},
    {"knight", 48, 0, 1204, Body::Foot, hex(0x8C96A8), ember, 0.21f, false, false, Mark::Plume},
    {"battering_ram", 64, 728, 0, Body::Wheels, woodDark, stone, 0.27f, false, false, Mark::Roof},
    {"siege_tower", 64, 1052, 0, Body::Wheels, stoneDark, wood, 0.22f, false, false, Mark::Storeys},
    {"bat", 48, 244, 1204, Body::Wings, hex(0x6A4C93), hex(0xC7B3E6), 0.19f, false, false,
     Mark::BatEars},
    {"wyvern", 64, 1376, 0, Body::Wings, hex(0x2E8B7A), gold, 0.18f, false, false, Mark::Horns},
    {"ogre_chief", 80, 0, 0, Body::Foot, hex(0xA0522D), gold, 0.24f, true, false, Mark::None},
};

Vec2 add(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}

Vec2 scaled(Vec2 v, float s)
{
    return {v.x * s, v.y * s};
}

// The parts of a unit's mark drawn before its body and head (behind them).
void drawMarkBehind(Canvas& c, const UnitLook& look, Vec2 centre, Vec2 head, float r, Vec2 dir,
                    Vec2 side, Color main, Color trim, Color outlineInk)
{
    // Every mark part gets a 1.3 px outline under its fill.
    auto outlined = [&](const Shape& shape, Color fill) {
        c.fill(grow(shape, 1.3f), outlineInk);
        c.fill(shape, fill);
    };
    switch (look.mark) {
    case Mark::Ears:
        // Pointed ears to both sides of the head, whatever the facing.
        for (const float s : {-1.0f, 1.0f})
            outlined(polygon({{head.x + s * r * 0.3f, head.y - r * 0.1f},
                              {head.x + s * r * 1.05f, head.y - r * 0.55f},
                              {head.x + s * r * 0.35f, head.y + r * 0.3f}}),
                     main);
        break;
    case Mark::Cover:
        // The cover is parchment but takes the alpha of main, so it fades with the unit as it
        // dies.
        outlined(ellipse({centre.x, centre.y - r * 0.75f}, r * 1.0f, r * 0.8f),
                 withAlpha(parchment, main.a));
        break;
    case Mark::Roof:
        outlined(polygon({{centre.x - r * 1.2f, centre.y - r * 0.6f},
                          {centre.x, centre.y - r * 1.7f},
                          {centre.x + r * 1.2f, centre.y - r * 0.6f}}),
                 trim);
        break;
    case Mark::Storeys: {
        // A box reaching up to 2.2r above the centre, three merlons above it and four trim rungs
        // inside it.
        const Shape box =
            roundedRect(centre.x - r * 0.85f, centre.y - r * 2.2f, r * 1.7f, r * 1.8f, r * 0.1f);
        outlined(box, shade(main, 0.15f));
        for (int i = 0; i < 3; ++i)
            c.fill(roundedRect(centre.x - r * 0.85f + r * 0.62f * static_cast<float>(i),
                               centre.y - r * 2.45f, r * 0.45f, r * 0.35f, r * 0.05f),
                   shade(main, 0.15f));
        for (int i = 0; i < 4; ++i)
            c.fill(capsule({centre.x - r * 0.35f, centre.y - r * (1.9f - 0.4f * float(i))},
                           {centre.x + r * 0.35f, centre.y - r * (1.9f - 0.4f * float(i))},
                           r * 0.06f),
                   trim);
        break;
    }
    case Mark::Horns: {
        // The wyvern's tail runs 1.9r backwards from the centre and ends in a triangular trim tip.
        // Drawn here, the body covers its root.
        const Vec2 tail = add(centre, scaled(dir, -r * 1.9f));
        outlined(capsule(centre, tail, r * 0.22f), main);
        outlined(polygon({add(tail, scaled(side, r * 0.4f)), add(tail, scaled(dir, -r * 0.6f)),
                          add(tail, scaled(side, -r * 0.4f))}),
                 trim);
        break;
    }
    default:
        break;
    }
}

// The parts of a unit's mark drawn over its body and head.
void drawMarkFront(Canvas& c, const UnitLook& look, Vec2 centre, Vec2 head, float r, Vec2 dir,
                   Color trim, Color outlineInk, float alpha)
{
    auto outlined = [&](const Shape& shape, Color fill) {
        c.fill(grow(shape, 1.2f), outlineInk);
        c.fill(shape, fill);
    };
    switch (look.mark) {
    case Mark::Hood:
        outlined(polygon({{head.x - r * 0.55f, head.y - r * 0.15f},
                          {head.x, head.y - r * 1.05f},
                          {head.x + r * 0.55f, head.y - r * 0.15f}}),
                 shade(look.main, -0.25f));
        break;
    case Mark::Plume: {
        outlined(capsule({head.x, head.y - r * 0.45f}, {head.x - r * 0.3f, head.y - r * 0.85f},
                         r * 0.17f),
                 withAlpha(ember, alpha));
        // The shield hangs on the arm away from the blade, in front when
        // the knight walks to the right.
        const Vec2 shield{centre.x + (dir.x > 0.3f ? r * 0.55f : -r * 0.8f), centre.y + r * 0.15f};
        outlined(ellipse(shield, r * 0.42f, r * 0.55f), trim);
        c.fill(circle(shield, r * 0.14f), withAlpha(gold, alpha));
        break;
    }
    case Mark::BatEars:
        for (const float s : {-1.0f, 1.0f})
            outlined(polygon({{head.x + s * r * 0.15f, head.y - r * 0.3f},
                              {head.x + s * r * 0.5f, head.y - r * 0.7f},
                              {head.x + s * r * 0.55f, head.y - r * 0.2f}}),
                     withAlpha(look.main, alpha));
        break;
    case Mark::Horns:
        for (const float s : {-1.0f, 1.0f})
            outlined(capsule({head.x + s * r * 0.25f, head.y - r * 0.3f},
                             {head.x + s * r * 0.45f, head.y - r * 0.7f}, r * 0.1f),
                     withAlpha(snow, alpha));
        break;
    default:
        break;
    }
}

// The frame of one animation: t runs from 0 to 1 over its frames.
void drawUnit(Canvas& c, const UnitLook& look, int state, int facing, float t)
{
    // f is the frame size; feet, radius, flight height and bobbing all scale with it.
    const float f = static_cast<float>(look.frameSize);
    // Facing 0 is up, then clockwise in steps of 45 degrees.
    const float angle = static_cast<float>(facing) * pi / 4.0f;
    // In screen coordinates, facing 0 gives dir (0, -1), up; facing 2 gives (1, 0), right. side is
    // dir turned 90 degrees clockwise, so facing 0 has side (1, 0).
    const Vec2 dir{std::sin(angle), -std::cos(angle)};
    const Vec2 side{-dir.y, dir.x};
    // For a 48 px goblin the feet are at (24, 37.44) and r = 0.22 * 48 = 10.56.
    const Vec2 feet{f * 0.5f, f * 0.78f};
    const float r = look.size * f;

    float alpha = 1.0f;
    float tilt = 0.0f;
    float lift = 0.0f;
    float reach = 0.0f;
    // State 0 bobs by up to 2% of the frame over one sine cycle.
    if (state == 0)
        lift = std::sin(t * 2.0f * pi) * f * 0.02f;
    // State 1 pushes forward and back again, peaking at 0.9r at t = 0.5.
    if (state == 1)
        reach = std::sin(t * pi) * r * 0.9f;
    // State 2 fades down to 15% alpha and slides right by up to 0.9r.
    if (state == 2) {
        alpha = 1.0f - t * 0.85f;
        tilt = t * r * 0.9f;
    }
    // Flyers float 20% of the frame above the ground (12.8 px for the 64 px wyvern) and sink to
    // the ground as the death animation runs.
    const float flyHeight =
        look.body == Body::Wings ? f * 0.2f * (1.0f - (state == 2 ? t : 0.0f)) : 0;

    // Shadow on the ground; a flyer's stays below while it flies.
    c.fill(ellipse(feet, r * 1.1f, r * 0.45f), withAlpha(ink, 0.3f * alpha), 2.0f);

    // The centre is one radius above the feet, raised by the bob and the flight, and moved right
    // by tilt and down by half of it.
    const Vec2 centre{feet.x + tilt, feet.y - r - lift - flyHeight + tilt * 0.5f};
    // While dying the main colour blends towards slate as t grows.
    const Color main = withAlpha(state == 2 ? mix(look.main, slate, t) : look.main, alpha);
    const Color trim = withAlpha(look.trim, alpha);
    const Color outlineInk = withAlpha(ink, alpha);
    // The head (or the machine's front) shows where the unit faces.
    const Vec2 head = add(add(centre, {0, -r * 0.9f}), scaled(dir, r * 0.35f));
    // The back parts of the mark go first, so the body covers them.
    drawMarkBehind(c, look, centre, head, r, dir, side, main, trim, outlineInk);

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
            // Wheels sit to both sides 0.35r above the feet and move with tilt, but not with lift
            // or flight.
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
        // While dying the wings hold still at flap 0.2.
        const float flap = state == 2 ? 0.2f : std::sin(t * 2.0f * pi);
        // Wings spread to both sides of the screen whatever the facing, so
        // that a flyer keeps its broad outline when it flies sideways.
        const Vec2 spread{1.0f, 0.0f};
        for (const float s : {-1.0f, 1.0f}) {
            const Vec2 root = add(centre, scaled(spread, s * r * 0.6f));
            const Vec2 tip = add(add(centre, scaled(spread, s * r * 2.3f)), {0, -flap * r * 0.8f});
            const Vec2 back = add(add(centre, scaled(spread, s * r * 1.5f)), {0, r * 0.7f});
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

    // Wheeled units get no head. Facing 0 gets no eye, since the unit shows its back.
    if (look.body != Body::Wheels) {
        c.fill(circle(head, r * 0.55f), outlineInk);
        c.fill(circle(head, r * 0.45f), main);
        const Vec2 eye = add(head, scaled(dir, r * 0.25f));
        if (facing != 0)
            c.fill(circle(eye, r * 0.12f), withAlpha(snow, alpha));
    }

    // Weapon: a blade, a bow or a ram, pushed forward while attacking.
    const Vec2 hand = add(add(centre, scaled(side, r * 0.9f)), scaled(dir, reach * 0.3f));
    // Two limbs run from the hand ±0.5r across to a point 0.5r ahead; the arrow is drawn only
    // while attacking, with reach added to its length.
    if (look.bow) {
        const Vec2 a = add(hand, scaled(side, -r * 0.5f));
        const Vec2 b = add(hand, scaled(side, r * 0.5f));
        c.fill(capsule(a, add(hand, scaled(dir, r * 0.5f)), r * 0.08f), trim);
        c.fill(capsule(b, add(hand, scaled(dir, r * 0.5f)), r * 0.08f), trim);
        if (state == 1)
            c.fill(capsule(hand, add(hand, scaled(dir, r * 0.6f + reach)), r * 0.05f),
                   withAlpha(snow, alpha));
    } else if (look.body == Body::Wheels) {
        // Every wheeled unit without a bow pokes a trim knob out of its front by 0.9r plus reach.
        const Vec2 front = add(centre, scaled(dir, r * 0.9f + reach));
        c.fill(capsule(centre, front, r * 0.22f), outlineInk);
        c.fill(circle(front, r * 0.26f), trim);
    } else {
        const Vec2 tip = add(hand, scaled(dir, r * 0.9f + reach));
        c.fill(capsule(hand, tip, r * 0.12f), outlineInk);
        c.fill(capsule(hand, tip, r * 0.07f), withAlpha(snow, alpha));
    }

    // The front parts of the mark (hood, plume, shield, ears, horns) go over the body, head and
    // weapon.
    drawMarkFront(c, look, centre, head, r, dir, trim, outlineInk, alpha);

    if (look.crown) {
        const Vec2 top = add(head, {0, -r * 0.55f});
        c.fill(star(top, r * 0.35f, r * 0.18f, 5, 0.0f), withAlpha(gold, alpha));
    }
}

Canvas drawSheet(const UnitLook& look)
{
    const int f = look.frameSize;
    // Columns follow the longest animation; rows of shorter animations leave their trailing cells
    // empty.
    const int columns = std::max({unitIdleFrames, unitAttackFrames, unitDeathFrames});
    // The sheet has three blocks of unitFacings rows; the row is state * unitFacings + facing.
    Canvas sheet(f * columns, f * unitFacings * 3);
    const int frames[] = {unitIdleFrames, unitAttackFrames, unitDeathFrames};
    for (int state = 0; state < 3; ++state)
        for (int facing = 0; facing < unitFacings; ++facing)
            for (int frame = 0; frame < frames[state]; ++frame) {
                Canvas cell(f, f);
                // Idle and attack divide by n, so the last frame stops short of t = 1 and the loop
                // does not repeat a pose. Death divides by n - 1 so that it ends at t = 1: with 6
                // frames, 0, 0.2, … 1.
                const float t = static_cast<float>(frame) /
                                static_cast<float>(state == 2 ? frames[state] - 1 : frames[state]);
                drawUnit(cell, look, state, facing, t);
                // Each cell is drawn on its own canvas and composited at column frame, so a
                // drawing can never spill into a neighbouring cell.
                sheet.composite(cell, frame * f, (state * unitFacings + facing) * f);
            }
    return sheet;
}

} // namespace

const std::vector<UnitSheet>& unitSheets()
{
    // Built once, on the first call; it lists the same files and places that writeUnitSheets
    // writes, without drawing.
    static const std::vector<UnitSheet> sheets = [] {
        std::vector<UnitSheet> out;
        for (const UnitLook& look : looks)
            out.push_back(
                {std::string("units/") + look.name + ".png", look.frameSize, look.x, look.y});
        return out;
    }();
    return sheets;
}

void writeUnitSheets(const std::filesystem::path& dataDir, std::vector<TextureEntry>& textures)
{
    // All sheets share one square page, named unitPage.
    Canvas page(unitPageSize, unitPageSize);
    for (const UnitLook& look : looks) {
        const Canvas sheet = drawSheet(look);
        // The places in looks are fixed by hand, so any growth in frame counts or facings is
        // caught here.
        if (look.x + sheet.width() > unitPageSize || look.y + sheet.height() > unitPageSize)
            throw std::runtime_error(std::string("the sheet of ") + look.name +
                                     " does not fit its page");
        page.composite(sheet, look.x, look.y);
        const std::string f = std::to_string(look.frameSize);
        // Each entry names the sheet and the page, then gives its origin and one frame's size as
        // "x y size size"; the last two fields stay empty.
        textures.push_back(
            {std::string("units/") + look.name + ".png", unitPage,
             std::to_string(look.x) + " " + std::to_string(look.y) + " " + f + " " + f, "", ""});
    }
    // The page is encoded and written only after every sheet has been placed; an overflow throws
    // before anything is written.
    writeFile(dataDir, unitPage,
              encodePng(static_cast<uint32_t>(page.width()), static_cast<uint32_t>(page.height()),
                        page.rgba8()));
}

} // namespace zdtools::art
