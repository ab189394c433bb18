// Avatar pictures in the flat outlined look of the interface: a round sky
// backdrop, a head and shoulders, and for the bots a helmet of their own
// colour. The mask is a plain opaque disc; only its alpha counts.
#include "AvatarSprites.h"

#include "Palette.h"

namespace zdtools::art
{
namespace
{

namespace pal = palette;

constexpr float kSize = 80.0f;
constexpr Vec2 kCentre{40, 40};

// The backdrop and the bust every avatar shares; skin and tunic vary.
void drawBust(Canvas& c, Color backTop, Color backBottom, Color tunic)
{
    const Shape disc = circle(kCentre, 39);
    c.fill(disc, pal::woodDark);
    c.fill(circle(kCentre, 36), vertical(4, 76, backTop, backBottom));
    const Color skin = hex(0xF2C49B);
    // Shoulders, cut by the round frame.
    const Shape shoulders = intersect(ellipse({40, 78}, 30, 22), circle(kCentre, 36));
    c.fill(shoulders, pal::ink);
    c.fill(grow(shoulders, -2.5f), vertical(56, 78, shade(tunic, 0.15f), tunic));
    c.fill(roundedRect(34, 46, 12, 12, 4), shade(skin, -0.12f));
    c.fill(circle({40, 36}, 15), pal::ink);
    c.fill(circle({40, 36}, 12.5f),
           radial({36, 31}, 16, {{0.0f, skin}, {1.0f, shade(skin, -0.1f)}}));
    // Eyes and a smile.
    c.fill(circle({35.5f, 35}, 1.8f), pal::ink);
    c.fill(circle({44.5f, 35}, 1.8f), pal::ink);
    c.fill(subtract(ellipse({40, 40}, 5, 3.5f), ellipse({40, 38.6f}, 5.5f, 3.2f)), pal::ink);
}

void drawPlayer(Canvas& c)
{
    drawBust(c, shade(pal::sky, 0.3f), pal::sky, pal::grass);
    // A gold crown-like band: the player's own mark.
    const Shape band = roundedRect(27, 19, 26, 7, 3);
    c.fill(band, pal::goldDark);
    c.fill(grow(band, -1.5f), pal::gold);
    c.fill(polygon({{29, 20}, {32, 13}, {35, 20}}), pal::gold);
    c.fill(polygon({{37, 20}, {40, 11}, {43, 20}}), pal::gold);
    c.fill(polygon({{45, 20}, {48, 13}, {51, 20}}), pal::gold);
}

// A bot: a round helmet with a nose guard in the bot's colour.
void drawBot(Canvas& c, Color helmet, Color back)
{
    drawBust(c, shade(back, 0.25f), back, shade(helmet, -0.2f));
    const Shape dome = intersect(circle({40, 34}, 15.5f), roundedRect(20, 14, 40, 17, 2));
    c.fill(grow(dome, 1.5f), pal::ink);
    c.fill(dome, vertical(18, 31, shade(helmet, 0.3f), helmet));
    c.fill(roundedRect(38.5f, 26, 3, 11, 1.5f), pal::ink);
    c.fill(roundedRect(23, 28, 34, 4, 2), shade(helmet, -0.25f));
}

// The ring laid over a round picture in the friends' rows.
void drawFrame(Canvas& c)
{
    c.fill(outline(circle(kCentre, 37), 6.0f), pal::ink);
    c.fill(outline(circle(kCentre, 37), 3.5f),
           vertical(2, 78, shade(pal::gold, 0.35f), pal::goldDark));
}

void drawMask(Canvas& c)
{
    c.fill(circle(kCentre, 38), pal::snow);
}

} // namespace

std::vector<SpriteDef> avatarSprites()
{
    const int size = int(kSize);
    return {
        {"ui/avatar_player.png", size, size, drawPlayer},
        {"ui/avatar_bot_1.png", size, size, [](Canvas& c) { drawBot(c, pal::stone, pal::grass); }},
        {"ui/avatar_bot_2.png", size, size, [](Canvas& c) { drawBot(c, pal::ember, pal::sky); }},
        {"ui/avatar_bot_3.png", size, size, [](Canvas& c) { drawBot(c, pal::gold, pal::slate); }},
        {"ui/avatar_mask.png", size, size, drawMask},
        {"ui/avatar_frame.png", size, size, drawFrame},
    };
}

} // namespace zdtools::art
