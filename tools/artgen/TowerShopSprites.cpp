// Node tiles are wooden rings 80 across around a parchment face that leaves
// the middle free for the perk icon the game draws on top; the locked tile is
// the same ring in slate. The panel is a dark, softly framed board the tree
// stands on. The buy button is a green plank with a star, dimmed to slate
// while it cannot be pressed.
#include "TowerShopSprites.h"

#include "Palette.h"

namespace zdtools::art
{
namespace
{

namespace pal = palette;

// kNode is both the node canvas size and the base of its radius. The other constants are canvas
// sizes in pixels, cast to int in towerShopSprites.
constexpr float kNode = 80.0f;
constexpr float kRing = 96.0f;
constexpr float kPanelWidth = 420.0f;
constexpr float kPanelHeight = 380.0f;
constexpr float kBuyWidth = 160.0f;
constexpr float kBuyHeight = 56.0f;

// The ring is a disc of radius 37 (half of 80 minus 3). The face disc of radius 32 on top of it
// leaves a 5 px rim band. A translucent ink disc 2 px lower is painted first as the shadow. The
// gradient's centre at the upper left makes that side of the face lighter.
void drawNode(Canvas& c, Color rim, Color face)
{
    const Vec2 centre{kNode / 2, kNode / 2};
    const float r = kNode / 2 - 3;
    c.fill(circle({centre.x, centre.y + 2}, r), withAlpha(pal::ink, 0.4f), 2.0f);
    c.fill(circle(centre, r), rim);
    c.fill(circle(centre, r - 5),
           radial({centre.x - r * 0.3f, centre.y - r * 0.35f}, r * 1.6f,
                  {{0.0f, shade(face, 0.3f)}, {0.7f, face}, {1.0f, shade(face, -0.3f)}}));
}

// The wood frame stops 4 px short of the bottom, so the offset shadow drawn first shows below it.
// The night-to-ink board is inset 8 px inside the frame.
void drawPanel(Canvas& c)
{
    c.fill(roundedRect(2, 4, kPanelWidth - 4, kPanelHeight - 6, 18), withAlpha(pal::ink, 0.5f),
           3.0f);
    c.fill(roundedRect(0, 0, kPanelWidth, kPanelHeight - 4, 18), pal::woodDark);
    c.fill(roundedRect(8, 8, kPanelWidth - 16, kPanelHeight - 20, 12),
           vertical(8, kPanelHeight - 12, pal::night, pal::ink));
}

void drawSelection(Canvas& c)
{
    // A 4 px gold stroke around a circle of radius 44 on the 96 canvas, left open in the middle.
    c.fill(outline(circle({kRing / 2, kRing / 2}, kRing / 2 - 4), 4.0f), pal::gold, 1.0f);
}

void drawGlowRing(Canvas& c)
{
    // A filled translucent disc, not a ring. The 6.0 softening spreads it toward the canvas edge
    // at radius 48.
    c.fill(circle({kRing / 2, kRing / 2}, kRing / 2 - 2), withAlpha(pal::grass, 0.35f), 6.0f);
}

void drawTick(Canvas& c)
{
    c.fill(circle({16, 16}, 14), pal::grassDark);
    // The two capsules share the point (14, 22), so the tick's strokes join without a gap.
    c.fill(unite(capsule({9, 16}, {14, 22}, 2.5f), capsule({14, 22}, {24, 10}, 2.5f)), pal::snow);
}

void drawLock(Canvas& c)
{
    // Drawn in order: dark disc, shackle outline, body, then a slate keyhole (a dot and a slot)
    // painted over the body.
    c.fill(circle({32, 32}, 30), withAlpha(pal::ink, 0.6f));
    c.fill(outline(roundedRect(23, 12, 18, 24, 9), 4.0f), pal::mist);
    c.fill(roundedRect(17, 28, 30, 24, 4), pal::mist);
    c.fill(circle({32, 38}, 3.5f), pal::slate);
    c.fill(roundedRect(30.5f, 38, 3, 8, 1), pal::slate);
}

// plank colours the face, edge the rim behind it, and mark the star at the left end, so the three
// looks differ only in these colours.
void drawBuy(Canvas& c, Color plank, Color edge, Color mark)
{
    c.fill(roundedRect(2, 4, kBuyWidth - 4, kBuyHeight - 6, 12), withAlpha(pal::ink, 0.45f), 2.0f);
    c.fill(roundedRect(0, 0, kBuyWidth, kBuyHeight - 4, 12), edge);
    c.fill(roundedRect(4, 4, kBuyWidth - 8, kBuyHeight - 12, 9),
           vertical(4, kBuyHeight - 8, shade(plank, 0.25f), plank));
    c.fill(star({28, 26}, 13, 5.5f, 5, 0), mark);
}

} // namespace

// Each entry holds a file path, a pixel size and a draw call. The pressed, grayed and disabled
// looks reuse drawNode and drawBuy with other colours.
std::vector<SpriteDef> towerShopSprites()
{
    const int n = int(kNode);
    const int ring = int(kRing);
    const int bw = int(kBuyWidth);
    const int bh = int(kBuyHeight);
    return {
        {"ui/towershop_panel.png", int(kPanelWidth), int(kPanelHeight), drawPanel},
        {"ui/towershop_node.png", n, n,
         [](Canvas& c) { drawNode(c, pal::woodDark, pal::parchment); }},
        {"ui/towershop_node_pressed.png", n, n,
         [](Canvas& c) { drawNode(c, pal::wood, shade(pal::parchment, -0.15f)); }},
        {"ui/towershop_node_grayed.png", n, n,
         [](Canvas& c) { drawNode(c, pal::slate, pal::mist); }},
        {"ui/towershop_selection.png", ring, ring, drawSelection},
        {"ui/towershop_glow.png", ring, ring, drawGlowRing},
        {"ui/towershop_tick.png", 32, 32, drawTick},
        {"ui/towershop_lock.png", 64, 64, drawLock},
        {"ui/towershop_buy.png", bw, bh,
         [](Canvas& c) { drawBuy(c, pal::grass, pal::grassDark, pal::gold); }},
        {"ui/towershop_buy_pressed.png", bw, bh,
         [](Canvas& c) { drawBuy(c, pal::grassDark, pal::grassDark, pal::goldDark); }},
        {"ui/towershop_buy_disabled.png", bw, bh,
         [](Canvas& c) { drawBuy(c, pal::slate, pal::stoneDark, pal::mist); }},
    };
}

} // namespace zdtools::art
