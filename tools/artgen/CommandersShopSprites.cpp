// Pictures of the commanders shop, the invitation view and the tower pop-up's
// commander list, in the flat outlined look of the interface atlas: wooden
// rims, parchment and sky faces, gold for points and the last-level tick.
#include "CommandersShopSprites.h"

#include "Palette.h"

namespace zdtools::art
{
namespace
{

namespace pal = palette;

// Rim thickness for cards: the face is the body shrunk by kEdge, so kEdge px of the rim colour
// stay visible.
constexpr float kEdge = 3.0f;

// A rounded card: a soft shadow, a dark rim and a face of two colours.
void drawCard(Canvas& c, float w, float h, Color top, Color bottom, Color rim)
{
    // The body is inset 2 px and is 6 px shorter than the card. The shadow, moved 3 px down, still
    // fits; for h = 100 the body spans y 2 to 96.
    const Shape body = roundedRect(2, 2, w - 4, h - 6, 12);
    c.fill(translate(body, 0, 3), withAlpha(pal::ink, 0.35f), 3.0f);
    c.fill(body, rim);
    c.fill(grow(body, -kEdge), vertical(2, h - 4, top, bottom));
}

// Looks: 0 out, 1 pressed, 2 disabled.
void drawCommanderCard(Canvas& c, int look)
{
    // Look 0 is parchment and 1 is parchment darkened by 0.15. Any other value falls to the grey
    // disabled face.
    const Color face = look == 0   ? pal::parchment
                       : look == 1 ? shade(pal::parchment, -0.15f)
                                   : pal::mist;
    drawCard(c, 200, 100, face, shade(face, -0.1f), pal::woodDark);
    // The seat of the avatar.
    c.fill(circle({50, 48}, 40), withAlpha(pal::wood, 0.35f));
}

void drawInviteCard(Canvas& c, int look)
{
    // Same look codes as drawCommanderCard. Here the top of the face is the lighter colour.
    const Color face = look == 0 ? pal::grass : look == 1 ? pal::grassDark : pal::slate;
    drawCard(c, 200, 100, shade(face, 0.2f), face, pal::woodDark);
    // A head and shoulders with a plus, left of the caption.
    c.fill(circle({40, 34}, 14), withAlpha(pal::snow, 0.85f));
    c.fill(roundedRect(16, 50, 48, 24, 12), withAlpha(pal::snow, 0.85f));
    // The vertical bar (x 72 to 80, y 20 to 48) and the horizontal one (x 62 to 90, y 30 to 38)
    // cross at (76, 34), forming the plus.
    c.fill(roundedRect(72, 20, 8, 28, 3), pal::gold);
    c.fill(roundedRect(62, 30, 28, 8, 3), pal::gold);
}

void drawAvatarFrame(Canvas& c)
{
    const Vec2 centre{40, 40};
    // The 4 px gap between radius 38 and 34 is the wooden ring.
    c.fill(circle(centre, 38), pal::woodDark);
    c.fill(circle(centre, 34), vertical(6, 74, pal::mist, pal::slate));
    // A faceless head for commanders without a picture.
    c.fill(circle({40, 32}, 13), withAlpha(pal::snow, 0.6f));
    // The shoulders' ellipse is clipped to the inner disc so it does not cross the ring.
    c.fill(intersect(ellipse({40, 70}, 24, 20), circle(centre, 34)), withAlpha(pal::snow, 0.6f));
}

void drawSkillSlot(Canvas& c, Color face)
{
    drawCard(c, 120, 60, shade(face, 0.15f), face, pal::woodDark);
    c.fill(outline(roundedRect(10, 8, 100, 40, 8), 2.0f), withAlpha(pal::snow, 0.3f));
}

void drawArrow(Canvas& c, Color body)
{
    // The shaft ends at x 92, past the head's base at 90, so no gap shows. The tip reaches x 100,
    // the sprite's width.
    c.fill(roundedRect(0, 1, 92, 6, 3), body);
    c.fill(polygon({{90, 0}, {100, 4}, {90, 8}}), body);
}

void drawSelection(Canvas& c)
{
    // The frame is sized to the 120 x 60 skill slot, inset 2 px in a 124 x 64 sprite to leave room
    // for the glow.
    const Shape frame = roundedRect(2, 2, 120, 60, 12);
    c.fill(outline(frame, 6.0f), withAlpha(pal::gold, 0.45f), 3.0f);
    c.fill(outline(frame, 3.0f), pal::gold);
}

void drawTick(Canvas& c)
{
    c.fill(circle({12, 12}, 11), pal::grassDark);
    c.fill(circle({12, 12}, 9), pal::grass);
    // Both strokes share the corner point (10.5, 16.5), so the tick bends without a seam.
    c.fill(unite(capsule({6.5f, 12.5f}, {10.5f, 16.5f}, 1.8f),
                 capsule({10.5f, 16.5f}, {17.5f, 7.5f}, 1.8f)),
           pal::snow);
}

void drawNewBadge(Canvas& c)
{
    const Shape badge = roundedRect(1, 1, 58, 24, 10);
    c.fill(badge, pal::emberDark);
    c.fill(grow(badge, -2), vertical(2, 24, pal::ember, pal::emberDark));
}

void drawSkillPoint(Canvas& c)
{
    // The larger dark star behind the smaller gold one serves as its rim.
    c.fill(star({12, 12.5f}, 11.5f, 5.5f, 5, 0), pal::goldDark);
    c.fill(star({12, 12.5f}, 9, 4.2f, 5, 0), pal::gold);
}

} // namespace

std::vector<SpriteDef> commandersShopSprites()
{
    // Each look is its own file. The lambdas bind the look codes 0, 1 and 2 used by the card
    // functions.
    return {
        {"ui/commander_card_out.png", 200, 100, [](Canvas& c) { drawCommanderCard(c, 0); }},
        {"ui/commander_card_pressed.png", 200, 100, [](Canvas& c) { drawCommanderCard(c, 1); }},
        {"ui/commander_card_disabled.png", 200, 100, [](Canvas& c) { drawCommanderCard(c, 2); }},
        {"ui/commander_invite_out.png", 200, 100, [](Canvas& c) { drawInviteCard(c, 0); }},
        {"ui/commander_invite_pressed.png", 200, 100, [](Canvas& c) { drawInviteCard(c, 1); }},
        {"ui/commander_invite_disabled.png", 200, 100, [](Canvas& c) { drawInviteCard(c, 2); }},
        {"ui/commander_avatar.png", 80, 80, drawAvatarFrame},
        {"ui/skill_slot_out.png", 120, 60, [](Canvas& c) { drawSkillSlot(c, pal::sky); }},
        {"ui/skill_slot_pressed.png", 120, 60, [](Canvas& c) { drawSkillSlot(c, pal::skyDark); }},
        {"ui/skill_slot_disabled.png", 120, 60, [](Canvas& c) { drawSkillSlot(c, pal::slate); }},
        {"ui/skill_arrow_on.png", 100, 8, [](Canvas& c) { drawArrow(c, pal::gold); }},
        {"ui/skill_arrow_off.png", 100, 8, [](Canvas& c) { drawArrow(c, pal::mist); }},
        {"ui/skill_selection.png", 124, 64, drawSelection},
        {"ui/skill_max_tick.png", 24, 24, drawTick},
        {"ui/commander_new.png", 60, 26, drawNewBadge},
        {"ui/skill_point.png", 24, 24, drawSkillPoint},
    };
}

} // namespace zdtools::art
