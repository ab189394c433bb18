// Bars are 32 x 5 with a dark back and a fore in the bar's colour (the tower
// health fore is white: the game tints it by the damage). The heart is 16 x 14
// with its hot spot in the middle, so it beats about its centre. The digits
// are 32 x 48 gold seven-segment figures with a dark rim, readable over any
// battle field; the one alone would be a bare bar, so it is drawn as written:
// a stem in the middle with its flag and its foot.
#include "HudSprites.h"

#include "Icons.h"
#include "Palette.h"

#include <string>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

constexpr float kBarWidth = 32.0f;
constexpr float kBarHeight = 5.0f;
constexpr float kDigitWidth = 32.0f;
constexpr float kDigitHeight = 48.0f;
constexpr float kUpgradeMarkSize = 28.0f;

void drawBarBack(Canvas& c)
{
    c.fill(roundedRect(0, 0, kBarWidth, kBarHeight, 2), pal::ink);
    c.fill(roundedRect(1, 1, kBarWidth - 2, kBarHeight - 2, 1), shade(pal::night, -0.2f));
}

void drawBarFore(Canvas& c, Color colour)
{
    c.fill(roundedRect(1, 1, kBarWidth - 2, kBarHeight - 2, 1),
           vertical(1, kBarHeight - 1, shade(colour, 0.35f), colour));
}

void drawHeart(Canvas& c)
{
    const Shape heart = unite(unite(circle({4.6f, 4.8f}, 3.6f), circle({11.4f, 4.8f}, 3.6f)),
                              polygon({{1.2f, 6.0f}, {14.8f, 6.0f}, {8.0f, 13.4f}}));
    c.fill(grow(heart, 0.8f), pal::ink);
    c.fill(heart, vertical(1, 13, shade(pal::ember, 0.3f), pal::emberDark));
}

// The "ready to upgrade" badge: a broad white arrow pointing up on a green
// disc with a gold rim, readable over any field and any tower.
void drawUpgradeMark(Canvas& c)
{
    const float m = kUpgradeMarkSize / 2.0f;
    c.fill(circle({m, m}, m - 0.5f), pal::ink);
    c.fill(circle({m, m}, m - 2.0f),
           vertical(2, kUpgradeMarkSize - 2, shade(pal::gold, 0.35f), pal::goldDark));
    c.fill(circle({m, m}, m - 4.0f),
           radial({m - 3.0f, m - 4.0f}, m,
                  {{0.0f, shade(pal::grass, 0.35f)}, {1.0f, pal::grassDark}}));
    const Shape arrow = polygon({{m, 5.5f},
                                 {m + 8.0f, m + 0.5f},
                                 {m + 3.5f, m + 0.5f},
                                 {m + 3.5f, kUpgradeMarkSize - 6.5f},
                                 {m - 3.5f, kUpgradeMarkSize - 6.5f},
                                 {m - 3.5f, m + 0.5f},
                                 {m - 8.0f, m + 0.5f}});
    c.fill(grow(arrow, 1.2f), withAlpha(pal::ink, 0.85f));
    c.fill(arrow, vertical(5, kUpgradeMarkSize - 6, pal::snow, shade(pal::parchment, -0.05f)));
}

void drawDigit(Canvas& c, int digit)
{
    const float t = 6, b = kDigitHeight - 6;
    const float half = 3.2f;
    Shape figure = icons::sevenSegmentDigit(digit, 7, t, kDigitWidth - 7, b, half);
    if (digit == 1) {
        const float m = kDigitWidth * 0.5f + 1.0f;
        figure =
            unite(unite(capsule({m, t}, {m, b}, half), capsule({m, t}, {m - 9.0f, t + 9.0f}, half)),
                  capsule({m - 8.0f, b}, {m + 8.0f, b}, half));
    }
    c.fill(grow(figure, 2.4f), withAlpha(pal::ink, 0.9f));
    c.fill(figure, vertical(t, b, shade(pal::gold, 0.4f), pal::goldDark));
}

} // namespace

std::vector<SpriteDef> unitHudSprites()
{
    const int bw = int(kBarWidth), bh = int(kBarHeight);
    return {
        {"game/hud/bar_back.png", bw, bh, drawBarBack},
        {"game/hud/bar_enemy.png", bw, bh, [](Canvas& c) { drawBarFore(c, pal::ember); }},
        {"game/hud/bar_white.png", bw, bh, [](Canvas& c) { drawBarFore(c, pal::snow); }},
        {"game/hud/bar_experience.png", bw, bh, [](Canvas& c) { drawBarFore(c, pal::sky); }},
        {"game/hud/bar_experience_max.png", bw, bh, [](Canvas& c) { drawBarFore(c, pal::gold); }},
        {"game/hud/bar_reload.png", bw, bh, [](Canvas& c) { drawBarFore(c, pal::mist); }},
        {"game/hud/heart.png", 16, 14, drawHeart},
        {"game/hud/upgrade.png", int(kUpgradeMarkSize), int(kUpgradeMarkSize), drawUpgradeMark},
    };
}

std::vector<SpriteDef> waveDigitSprites()
{
    std::vector<SpriteDef> out;
    for (int digit = 0; digit < 10; ++digit)
        out.push_back({"game/hud/digit_" + std::to_string(digit) + ".png", int(kDigitWidth),
                       int(kDigitHeight), [digit](Canvas& c) { drawDigit(c, digit); }});
    return out;
}

} // namespace zdtools::art
