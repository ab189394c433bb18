// Every button is a round wooden medallion 56 across with a picture in the
// middle: a bow for the archer, a flame, a heavy bolt for the balista and a
// star-topped orb for the mage. The "dear" look is the same medallion dimmed
// to slate, the locked look a padlock on slate. The range picture is a soft
// white ring that the menus stretch and tint; it is drawn as a circle and
// flattened by the game.
#include "BuyMenuSprites.h"

#include "Palette.h"

#include <string>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

// Logical side of every button sprite. The medallion radius and all picture coordinates below
// assume a 56 square centred at 28.
constexpr float kButton = 56.0f;
// Side of the square range sprite; its ring sits 3 in from the edge.
constexpr float kRange = 128.0f;

// normal is the affordable look; dear swaps wood, parchment and ink for slate and mist.
enum class Look { normal, dear };

void drawMedallion(Canvas& c, Color rim, Color face)
{
    // r is 26, so the shadow, moved 1.5 down, reaches 55.5 and stays inside the 56 square.
    const Vec2 centre{kButton / 2, kButton / 2};
    const float r = kButton / 2 - 2;
    c.fill(circle({centre.x, centre.y + 1.5f}, r), withAlpha(pal::ink, 0.4f), 2.0f);
    c.fill(circle(centre, r), rim);
    // The face is inset 4 from the rim. Its radial paint is centred up and to the left and turns
    // darker toward the edge.
    c.fill(circle(centre, r - 4),
           radial({centre.x - r * 0.3f, centre.y - r * 0.35f}, r * 1.5f,
                  {{0.0f, shade(face, 0.3f)}, {0.7f, face}, {1.0f, shade(face, -0.3f)}}));
}

void drawBow(Canvas& c, Color ink)
{
    c.fill(outline(intersect(circle({34, 28}, 16), roundedRect(14, 8, 20, 40, 0)), 3.0f), ink);
    c.fill(roundedRect(21, 13, 1.5f, 30, 0), withAlpha(ink, 0.8f));
    c.fill(capsule({16, 28}, {40, 28}, 1.5f), ink);
    c.fill(polygon({{42, 28}, {36, 24}, {36, 32}}), ink);
}

void drawFlame(Canvas& c, Color outer, Color inner)
{
    const Shape big = unite(circle({28, 34}, 10), polygon({{18, 33}, {28, 10}, {38, 33}}));
    const Shape small = unite(circle({28, 37}, 5), polygon({{23, 36}, {28, 23}, {33, 36}}));
    c.fill(big, outer);
    c.fill(small, inner);
}

void drawBolt(Canvas& c, Color ink)
{
    c.fill(capsule({14, 40}, {40, 16}, 2.5f), ink);
    c.fill(polygon({{44, 12}, {34, 16}, {40, 22}}), ink);
    c.fill(polygon({{14, 40}, {10, 36}, {12, 44}, {18, 46}}), withAlpha(ink, 0.8f));
    c.fill(roundedRect(12, 22, 32, 4, 2), withAlpha(ink, 0.6f));
}

void drawOrb(Canvas& c, Color orb, Color spark)
{
    c.fill(roundedRect(25, 34, 6, 12, 2), pal::woodDark);
    c.fill(circle({28, 28}, 9), orb);
    c.fill(star({28, 26}, 6, 2.5f, 4, 0), spark);
}

// kind follows the name table in buyMenuSprites: 0 archer, 1 flame, 2 balista. Kind 3, and any
// other value, draws the orb.
void drawKind(Canvas& c, int kind, Look look)
{
    const bool dear = look == Look::dear;
    drawMedallion(c, dear ? pal::slate : pal::woodDark, dear ? pal::mist : pal::parchment);
    const Color ink = dear ? pal::slate : pal::ink;
    switch (kind) {
    case 0:
        drawBow(c, ink);
        break;
    case 1:
        drawFlame(c, dear ? pal::slate : pal::ember, dear ? pal::mist : pal::gold);
        break;
    case 2:
        drawBolt(c, ink);
        break;
    default:
        drawOrb(c, dear ? pal::slate : pal::sky, dear ? pal::mist : pal::snow);
        break;
    }
}

void drawLocked(Canvas& c)
{
    drawMedallion(c, pal::slate, pal::mist);
    c.fill(outline(roundedRect(21, 14, 14, 20, 7), 3.0f), pal::slate);
    c.fill(roundedRect(17, 26, 22, 18, 3), pal::slate);
    c.fill(circle({28, 34}, 2.5f), pal::mist);
}

void drawCheck(Canvas& c, bool pressed)
{
    // The pressed check keeps the same rim but darkens the face to the rim colour.
    drawMedallion(c, pal::grassDark, pressed ? pal::grassDark : pal::grass);
    c.fill(unite(capsule({17, 29}, {25, 37}, 3.0f), capsule({25, 37}, {40, 19}, 3.0f)), pal::snow);
}

void drawRepair(Canvas& c)
{
    drawMedallion(c, pal::woodDark, pal::parchment);
    c.fill(capsule({18, 38}, {34, 22}, 3.0f), pal::stoneDark);
    // The wrench head is a disc with a smaller disc cut out toward its upper right, which leaves
    // the open jaw.
    c.fill(subtract(circle({36, 20}, 8), circle({40, 16}, 4)), pal::stoneDark);
}

void drawSell(Canvas& c)
{
    drawMedallion(c, pal::woodDark, pal::parchment);
    c.fill(circle({28, 28}, 12), pal::goldDark);
    c.fill(circle({28, 28}, 9), pal::gold);
    c.fill(roundedRect(26.5f, 21, 3, 14, 1), pal::goldDark);
}

void drawUpgrade(Canvas& c)
{
    drawMedallion(c, pal::goldDark, pal::parchment);
    c.fill(polygon({{28, 12}, {42, 28}, {34, 28}, {34, 42}, {22, 42}, {22, 28}, {14, 28}}),
           pal::grass);
}

void drawPriceBack(Canvas& c)
{
    // Matches its 56 x 20 sprite: a wood rim 1 in from the edge and a dark fill 3 in.
    c.fill(roundedRect(1, 1, 54, 18, 8), pal::woodDark);
    c.fill(roundedRect(3, 3, 50, 14, 6), vertical(3, 17, pal::night, pal::ink));
}

void drawRange(Canvas& c)
{
    const Vec2 centre{kRange / 2, kRange / 2};
    // Alpha 0.12 inside and 0.7 on the ring, so the area reads faint and its border strong. Radius
    // 61 plus width 3 keeps the ring within the 128 square.
    c.fill(circle(centre, kRange / 2 - 2), withAlpha(pal::snow, 0.12f));
    c.fill(outline(circle(centre, kRange / 2 - 3), 3.0f), withAlpha(pal::snow, 0.7f), 1.0f);
}

} // namespace

std::vector<SpriteDef> buyMenuSprites()
{
    const int b = int(kButton);
    std::vector<SpriteDef> out;
    const char* const kinds[] = {"archer", "flame", "balista", "mage"};
    // Each kind yields two sprites, plain and _dear. The lambdas copy kind by value because the
    // loop variable keeps changing.
    for (int kind = 0; kind < 4; ++kind) {
        const std::string name = std::string("ui/buy_") + kinds[kind];
        out.push_back(
            {name + ".png", b, b, [kind](Canvas& c) { drawKind(c, kind, Look::normal); }});
        out.push_back(
            {name + "_dear.png", b, b, [kind](Canvas& c) { drawKind(c, kind, Look::dear); }});
    }
    // The remaining buttons share the medallion size; only the price plate and the range ring use
    // other sizes.
    out.push_back({"ui/buy_locked.png", b, b, drawLocked});
    out.push_back({"ui/buy_check.png", b, b, [](Canvas& c) { drawCheck(c, false); }});
    out.push_back({"ui/buy_check_pressed.png", b, b, [](Canvas& c) { drawCheck(c, true); }});
    out.push_back({"ui/popup_repair.png", b, b, drawRepair});
    out.push_back({"ui/popup_sell.png", b, b, drawSell});
    out.push_back({"ui/popup_upgrade.png", b, b, drawUpgrade});
    out.push_back({"ui/price_back.png", 56, 20, drawPriceBack});
    out.push_back({"ui/tower_range.png", int(kRange), int(kRange), drawRange});
    return out;
}

} // namespace zdtools::art
