// The tool tip bubble is a row of tiles: "left" and "right" caps with the
// rounded ends and a "middle" tile repeated between them, all 48 high, so
// any bubble width made of whole middle tiles joins without seams. The
// arrows are drawn separately: "tooltip_arrow_up" sits on top of the bubble
// (the point is above it), "tooltip_arrow_dn" under it. The dial is a round
// gold face that the radial bar cuts into a pie.
#include "TipAndDialSprites.h"

#include "Palette.h"

namespace zdtools::art
{
namespace
{

namespace pal = palette;

constexpr float kTipHeight = 48.0f;
constexpr float kCap = 16.0f;
constexpr float kMiddle = 40.0f;
constexpr float kRadius = 12.0f;
constexpr float kEdge = 2.0f; // outline width

const Color kBubble = hex(0xFFF6DE);

// The bubble body as one rounded box spanning caps and middle; each tile
// draws the piece of it that falls inside, shifted by its place in the row.
void drawBubblePiece(Canvas& c, float from, float width)
{
    const float total = kCap * 2 + kMiddle;
    const Shape body = translate(roundedRect(1, 3, total - 2, kTipHeight - 6, kRadius), -from, 0);
    const Shape piece = intersect(body, roundedRect(0, 0, width, kTipHeight, 0));
    c.fill(translate(piece, 0, 1.5f), withAlpha(pal::ink, 0.35f), 2.0f);
    c.fill(intersect(grow(body, kEdge * 0.5f), roundedRect(0, 0, width, kTipHeight, 0)),
           pal::woodDark);
    c.fill(piece, vertical(3, kTipHeight - 3, kBubble, pal::parchment));
}

// A triangle of the bubble's colours; up: the tip points at the top edge.
void drawArrow(Canvas& c, bool up)
{
    const float w = 24.0f, h = 16.0f;
    const Shape outer =
        up ? polygon({{w / 2, 0}, {w, h}, {0, h}}) : polygon({{0, 0}, {w, 0}, {w / 2, h}});
    const Shape inner = up ? polygon({{w / 2, 3}, {w - 4, h}, {4, h}})
                           : polygon({{4, 0}, {w - 4, 0}, {w / 2, h - 3}});
    c.fill(outer, pal::woodDark);
    c.fill(inner, up ? kBubble : pal::parchment);
}

void drawDial(Canvas& c, float size)
{
    const Vec2 centre{size / 2, size / 2};
    const float r = size / 2 - 2;
    c.fill(circle(centre, r), pal::goldDark);
    c.fill(circle(centre, r - 3),
           radial({centre.x - r * 0.3f, centre.y - r * 0.35f}, r * 1.4f,
                  {{0.0f, shade(pal::gold, 0.35f)}, {0.6f, pal::gold}, {1.0f, pal::goldDark}}));
    c.fill(outline(circle(centre, r - 8), 2.0f), withAlpha(pal::snow, 0.35f));
}

} // namespace

std::vector<SpriteDef> tipAndDialSprites()
{
    const int h = int(kTipHeight);
    return {
        {"ui/tooltip_left.png", int(kCap), h, [](Canvas& c) { drawBubblePiece(c, 0, kCap); }},
        {"ui/tooltip_middle.png", int(kMiddle), h,
         [](Canvas& c) { drawBubblePiece(c, kCap, kMiddle); }},
        {"ui/tooltip_right.png", int(kCap), h,
         [](Canvas& c) { drawBubblePiece(c, kCap + kMiddle, kCap); }},
        {"ui/tooltip_arrow_up.png", 24, 16, [](Canvas& c) { drawArrow(c, true); }},
        {"ui/tooltip_arrow_dn.png", 24, 16, [](Canvas& c) { drawArrow(c, false); }},
        {"ui/radial_dial.png", 72, 72, [](Canvas& c) { drawDial(c, 72); }},
    };
}

} // namespace zdtools::art
