// A marker badge is a coloured disc in a dark rim with a white sign of the
// unit's kind: a helmet for soldiers, a wheel for technics, a wing for flyers.
// Each unit id has its own disc colour so that the wave bar tells them apart;
// a boss badge is larger, with a gold rim and a small crown on top. The
// pointer is a gold arrowhead pointing right (angle 0), turned by the row.
#include "MarkerSprites.h"

#include "Palette.h"

#include <array>
#include <string>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

constexpr float kBadge = 32.0f;
constexpr float kBossBadge = 40.0f;

// Kinds of the game's units by id: 0 soldier, 1 technics, 2 air.
constexpr std::array<int, 9> kKinds = {0, 0, 0, 0, 1, 0, 2, 2, 2};
const std::array<Color, 9> kColours = {hex(0x6BBF3A), hex(0x3E8E5C), hex(0x9C6B3A),
                                       hex(0xE2553A), hex(0x8C8F99), hex(0x7A3FA0),
                                       hex(0x4C9BE8), hex(0xD88A2A), hex(0xB02A2A)};

void drawSign(Canvas& c, Vec2 centre, float r, int kind)
{
    const Color sign = pal::snow;
    if (kind == 0) {
        // Helmet: a dome over a brim.
        const Shape dome = intersect(circle({centre.x, centre.y + r * 0.15f}, r * 0.55f),
                                     roundedRect(centre.x - r, centre.y - r, r * 2, r * 1.1f, 0));
        c.fill(dome, sign);
        c.fill(roundedRect(centre.x - r * 0.7f, centre.y + r * 0.2f, r * 1.4f, r * 0.22f, r * 0.1f),
               sign);
    } else if (kind == 1) {
        // Wheel: a ring with spokes.
        c.fill(outline(circle(centre, r * 0.5f), r * 0.16f), sign);
        c.fill(capsule({centre.x - r * 0.5f, centre.y}, {centre.x + r * 0.5f, centre.y}, r * 0.08f),
               sign);
        c.fill(capsule({centre.x, centre.y - r * 0.5f}, {centre.x, centre.y + r * 0.5f}, r * 0.08f),
               sign);
    } else {
        // Wing: a swept triangle.
        c.fill(polygon({{centre.x - r * 0.6f, centre.y + r * 0.3f},
                        {centre.x + r * 0.6f, centre.y - r * 0.5f},
                        {centre.x + r * 0.2f, centre.y + r * 0.1f},
                        {centre.x + r * 0.5f, centre.y + r * 0.35f}}),
               sign);
    }
}

void drawBadge(Canvas& c, int unit, bool boss)
{
    const float size = boss ? kBossBadge : kBadge;
    const Vec2 centre{size / 2, size / 2 + (boss ? 3.0f : 0.0f)};
    const float r = (boss ? size / 2 - 5 : size / 2 - 2);
    c.fill(circle({centre.x, centre.y + 1.5f}, r), withAlpha(pal::ink, 0.35f), 2.0f);
    c.fill(circle(centre, r), boss ? pal::goldDark : pal::ink);
    const Color colour = kColours[static_cast<size_t>(unit)];
    c.fill(circle(centre, r - 2.5f),
           radial({centre.x - r * 0.3f, centre.y - r * 0.35f}, r * 1.4f,
                  {{0.0f, shade(colour, 0.35f)}, {0.7f, colour}, {1.0f, shade(colour, -0.3f)}}));
    drawSign(c, centre, r - 2.5f, kKinds[static_cast<size_t>(unit)]);
    if (boss) {
        const float w = 16.0f;
        const float x = size / 2 - w / 2;
        c.fill(polygon({{x, 8},
                        {x + 3, 1},
                        {x + 5.5f, 6},
                        {x + w / 2, 0},
                        {x + w - 5.5f, 6},
                        {x + w - 3, 1},
                        {x + w, 8}}),
               pal::gold);
        c.fill(outline(polygon({{x, 8},
                                {x + 3, 1},
                                {x + 5.5f, 6},
                                {x + w / 2, 0},
                                {x + w - 5.5f, 6},
                                {x + w - 3, 1},
                                {x + w, 8}}),
                       1.0f),
               pal::goldDark);
    }
}

void drawPointer(Canvas& c)
{
    const Shape head = polygon({{2, 3}, {22, 12}, {2, 21}, {7, 12}});
    c.fill(translate(head, 0, 1.5f), withAlpha(pal::ink, 0.35f), 2.0f);
    c.fill(grow(head, 1.0f), pal::goldDark);
    c.fill(head, vertical(3, 21, shade(pal::gold, 0.3f), pal::gold));
}

} // namespace

std::vector<SpriteDef> markerSprites()
{
    std::vector<SpriteDef> sprites;
    for (int unit = 0; unit < 9; ++unit) {
        const std::string base = "game/marker_" + std::to_string(unit);
        sprites.push_back({base + ".png", int(kBadge), int(kBadge),
                           [unit](Canvas& c) { drawBadge(c, unit, false); }});
        sprites.push_back({base + "_boss.png", int(kBossBadge), int(kBossBadge) + 3,
                           [unit](Canvas& c) { drawBadge(c, unit, true); }});
    }
    sprites.push_back({"game/marker_pointer.png", 24, 24, drawPointer});
    return sprites;
}

} // namespace zdtools::art
