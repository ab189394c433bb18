// A guide arrow is a thick gold arrow with a dark outline whose tip touches
// one corner of its 56 x 56 picture; layouts put that corner on the hinted
// point. The assistant faces right (the right-hand figure mirrors him); the
// bubble is a parchment box with room for two lines of text.
#include "TutorialSprites.h"

#include "Palette.h"

namespace zdtools::art
{
namespace
{

namespace pal = palette;

constexpr float kArrow = 56.0f;

// dx, dy: the corner the tip points to (-1 left/top, +1 right/bottom).
void drawArrow(Canvas& c, float dx, float dy)
{
    const auto at = [dx, dy](float u, float v) {
        // u along the arrow from the tip, v across it, in an arrow pointing
        // to the top-left corner; mirrored into the asked corner.
        const float x = (u + v) * 0.7071f;
        const float y = (u - v) * 0.7071f;
        return Vec2{dx < 0 ? x + 2 : kArrow - 2 - x, dy < 0 ? y + 2 : kArrow - 2 - y};
    };
    const Shape arrow =
        polygon({at(0, 0), at(24, -18), at(24, -7), at(62, -7), at(62, 7), at(24, 7), at(24, 18)});
    c.fill(translate(arrow, 0, 2.0f), withAlpha(pal::ink, 0.35f), 3.0f);
    c.fill(grow(arrow, 2.0f), pal::woodDark);
    c.fill(arrow, vertical(0, kArrow, shade(pal::gold, 0.35f), pal::goldDark));
}

void drawAssistant(Canvas& c)
{
    const float w = 120.0f, h = 170.0f;
    // Shadow on the ground.
    c.fill(ellipse({w / 2, h - 8}, 40, 7), withAlpha(pal::ink, 0.35f), 3.0f);
    // Robe.
    const Shape robe = polygon({{30, h - 10}, {45, 78}, {75, 78}, {92, h - 10}});
    c.fill(grow(robe, 2.0f), pal::ink);
    c.fill(robe, vertical(78, h - 10, shade(pal::sky, 0.15f), pal::skyDark));
    c.fill(roundedRect(44, 112, 34, 6, 3), pal::gold);
    // Staff in the front hand.
    c.fill(capsule({96, 60}, {92, h - 12}, 3.0f), pal::woodDark);
    c.fill(circle({96, 56}, 7), radial({94, 54}, 9, {{0.0f, pal::snow}, {1.0f, pal::sky}}));
    // Arm towards the staff.
    c.fill(capsule({66, 92}, {92, 96}, 7.0f), pal::skyDark);
    c.fill(circle({93, 96}, 6), hex(0xF1C9A0));
    // Head and beard.
    c.fill(circle({60, 66}, 19), pal::ink);
    c.fill(circle({60, 66}, 17), hex(0xF1C9A0));
    c.fill(polygon({{47, 72}, {73, 72}, {60, 96}}), pal::snow);
    c.fill(circle({54, 63}, 2.2f), pal::ink);
    c.fill(circle({67, 63}, 2.2f), pal::ink);
    // Hat with a star.
    const Shape hat = polygon({{36, 54}, {84, 54}, {70, 6}, {56, 30}});
    c.fill(grow(hat, 2.0f), pal::ink);
    c.fill(hat, vertical(6, 54, pal::sky, pal::skyDark));
    c.fill(star({62, 38}, 7, 3, 5, 0), pal::gold);
}

void drawBubble(Canvas& c)
{
    const float w = 280.0f, h = 96.0f;
    const Shape body = roundedRect(10, 4, w - 14, h - 10, 14);
    const Shape tail = polygon({{14, h - 40}, {0, h - 20}, {24, h - 28}});
    const Shape whole = unite(body, tail);
    c.fill(translate(whole, 0, 2.0f), withAlpha(pal::ink, 0.35f), 3.0f);
    c.fill(grow(whole, 2.0f), pal::woodDark);
    c.fill(whole, vertical(4, h - 6, hex(0xFFF6DE), pal::parchment));
}

} // namespace

std::vector<SpriteDef> tutorialSprites()
{
    const int a = int(kArrow);
    return {
        {"ui/guide_arrow_lt.png", a, a, [](Canvas& c) { drawArrow(c, -1, -1); }},
        {"ui/guide_arrow_rt.png", a, a, [](Canvas& c) { drawArrow(c, 1, -1); }},
        {"ui/guide_arrow_lb.png", a, a, [](Canvas& c) { drawArrow(c, -1, 1); }},
        {"ui/guide_arrow_rb.png", a, a, [](Canvas& c) { drawArrow(c, 1, 1); }},
        {"ui/guide_assistant.png", 120, 170, drawAssistant},
        {"ui/guide_bubble.png", 280, 96, drawBubble},
    };
}

} // namespace zdtools::art
