// The shop board is a wide wooden frame around a dark night-blue field with a
// faint inner bevel, so that the pages' parchment panels and round tiles stand
// out on it. Tab buttons are wooden plaques with a rounded top: the selected
// one is lighter and carries a gold edge, the locked one is slate with a
// padlock where its caption would be.
#include "ShopSprites.h"

#include "Palette.h"

namespace zdtools::art
{
namespace
{

namespace pal = palette;

constexpr float kBoardWidth = 900.0f;
constexpr float kBoardHeight = 560.0f;
constexpr float kTabWidth = 180.0f;
constexpr float kTabHeight = 56.0f;

void drawBoard(Canvas& c)
{
    c.fill(roundedRect(4, 8, kBoardWidth - 8, kBoardHeight - 10, 28), withAlpha(pal::ink, 0.55f),
           6.0f);
    c.fill(roundedRect(0, 0, kBoardWidth, kBoardHeight - 6, 28),
           vertical(0, kBoardHeight, pal::wood, pal::woodDark));
    c.fill(outline(roundedRect(6, 6, kBoardWidth - 12, kBoardHeight - 18, 23), 2.0f),
           withAlpha(pal::parchment, 0.35f));
    c.fill(roundedRect(18, 18, kBoardWidth - 36, kBoardHeight - 42, 16),
           vertical(18, kBoardHeight - 24, shade(pal::night, 0.1f), pal::ink));
    c.fill(outline(roundedRect(18, 18, kBoardWidth - 36, kBoardHeight - 42, 16), 3.0f),
           withAlpha(pal::ink, 0.6f));
}

void drawTab(Canvas& c, Color face, Color rim, bool goldEdge)
{
    c.fill(roundedRect(2, 4, kTabWidth - 4, kTabHeight - 4, 14), withAlpha(pal::ink, 0.45f), 2.0f);
    c.fill(roundedRect(0, 0, kTabWidth, kTabHeight - 2, 14), rim);
    c.fill(roundedRect(4, 4, kTabWidth - 8, kTabHeight - 10, 11),
           vertical(4, kTabHeight - 6, shade(face, 0.2f), face));
    if (goldEdge)
        c.fill(outline(roundedRect(3, 3, kTabWidth - 6, kTabHeight - 8, 12), 3.0f), pal::gold);
}

void drawLockedTab(Canvas& c)
{
    drawTab(c, pal::slate, pal::stoneDark, false);
    const float x = kTabWidth / 2;
    c.fill(outline(roundedRect(x - 8, 10, 16, 20, 8), 3.5f), pal::mist);
    c.fill(roundedRect(x - 13, 22, 26, 20, 4), pal::mist);
    c.fill(circle({x, 31}, 3.0f), pal::slate);
}

} // namespace

std::vector<SpriteDef> shopSprites()
{
    const int tw = int(kTabWidth);
    const int th = int(kTabHeight);
    return {
        {"ui/shop_board.png", int(kBoardWidth), int(kBoardHeight), drawBoard},
        {"ui/shop_tab.png", tw, th, [](Canvas& c) { drawTab(c, pal::woodDark, pal::ink, false); }},
        {"ui/shop_tab_pressed.png", tw, th,
         [](Canvas& c) { drawTab(c, shade(pal::woodDark, -0.2f), pal::ink, false); }},
        {"ui/shop_tab_selected.png", tw, th,
         [](Canvas& c) { drawTab(c, pal::wood, pal::woodDark, true); }},
        {"ui/shop_tab_locked.png", tw, th, drawLockedTab},
    };
}

} // namespace zdtools::art
