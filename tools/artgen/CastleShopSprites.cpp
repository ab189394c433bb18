// The castle-and-magic shop's pictures (see CastleShopSprites.h). A tile is a
// rounded stone square in a wooden frame with the upgrade's glyph; pressed
// sinks the face, disabled turns it grey for upgrades whose chain is still
// closed.
#include "CastleShopSprites.h"

#include "Palette.h"

#include <functional>
#include <string>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

// Side of every shop tile in pixels. drawTile lays out its margins from it and puts the glyph's
// centre at kTile / 2, and castleShopSprites truncates it to an int for each tile's width and
// height.
constexpr float kTile = 80.0f;

// Each look becomes a file-name suffix through lookName. Pressed sinks the face onto its base, and
// Disabled swaps the tile's colours for greys.
enum class Look { Out, Pressed, Disabled };

const char* lookName(Look look)
{
    // The switch covers all three enumerators, so the trailing return is reached only by a value
    // outside the enum.
    switch (look) {
    case Look::Out:
        return "out";
    case Look::Pressed:
        return "pressed";
    case Look::Disabled:
        return "disabled";
    }
    return "";
}

// A crenellated wall segment: the body and three merlons.
Shape battlement(Vec2 p, float w, float h)
{
    Shape wall = roundedRect(p.x - w / 2, p.y - h / 2, w, h, 1.5f);
    // A merlon is a fifth of the width, so three merlons at slots 0, 2 and 4 leave two equal gaps.
    // For example, with w = 10 they start 0, 4 and 8 from the left edge.
    const float merlon = w / 5.0f;
    for (int i = 0; i < 3; ++i) {
        const float x = p.x - w / 2 + merlon * static_cast<float>(i * 2);
        // Each merlon rises 0.9 of its own height above the wall's top edge. It therefore overlaps
        // the body by 0.1 merlon, and the union stays one piece.
        wall = unite(wall, roundedRect(x, p.y - h / 2 - merlon * 0.9f, merlon, merlon, 1.0f));
    }
    return wall;
}

// Pointed stakes side by side.
Shape stockadeGlyph(Vec2 p, float r)
{
    Shape fence;
    // There are five stakes, spaced 0.34 r apart. The 0.08 r * i * i term lowers the outer tops: i
    // = 0 peaks at p.y - 0.75 r, and i = ±2 peaks at p.y - 0.43 r.
    for (int i = -2; i <= 2; ++i) {
        const float x = p.x + static_cast<float>(i) * r * 0.34f;
        const float top = p.y - r * (0.75f - 0.08f * static_cast<float>(i * i));
        const Shape stake = polygon({{x - r * 0.13f, p.y + r * 0.7f},
                                     {x - r * 0.13f, top + r * 0.2f},
                                     {x, top},
                                     {x + r * 0.13f, top + r * 0.2f},
                                     {x + r * 0.13f, p.y + r * 0.7f}});
        // The first stake starts the union instead of being united with the default-constructed
        // fence.
        fence = i == -2 ? stake : unite(fence, stake);
    }
    // A crossbar 1.7 r wide, just below the centre, ties the five stakes together.
    return unite(fence, roundedRect(p.x - r * 0.85f, p.y + r * 0.1f, r * 1.7f, r * 0.14f, 1.0f));
}

// A tower standing on the castle's wall.
Shape castleTowerGlyph(Vec2 p, float r)
{
    const Shape tower = battlement({p.x, p.y - r * 0.2f}, r * 0.7f, r * 1.0f);
    const Shape wall = battlement({p.x, p.y + r * 0.55f}, r * 1.6f, r * 0.4f);
    // The wall spans p.y + 0.35 r to p.y + 0.75 r, and the door spans p.y + 0.5 r to p.y + 0.8 r.
    // Subtracting the door therefore opens a gap through the wall's bottom edge.
    const Shape door = roundedRect(p.x - r * 0.12f, p.y + r * 0.5f, r * 0.24f, r * 0.3f, r * 0.1f);
    return subtract(unite(tower, wall), door);
}

// A shield: the castle takes less damage.
Shape shieldGlyph(Vec2 p, float r)
{
    const Shape shield = polygon({{p.x - r * 0.7f, p.y - r * 0.7f},
                                  {p.x + r * 0.7f, p.y - r * 0.7f},
                                  {p.x + r * 0.62f, p.y + r * 0.1f},
                                  {p.x, p.y + r * 0.8f},
                                  {p.x - r * 0.62f, p.y + r * 0.1f}});
    // The band runs from -0.6 r to +0.6 r while the shield runs from -0.7 r to +0.8 r. The slot it
    // cuts stops short of the top edge and the point, so the shield stays one piece.
    const Shape band = roundedRect(p.x - r * 0.1f, p.y - r * 0.6f, r * 0.2f, r * 1.2f, 1.0f);
    return subtract(shield, band);
}

// Two small towers on the field.
Shape fieldTowersGlyph(Vec2 p, float r)
{
    // The towers differ in centre and height but both bottoms land at p.y + 0.65 r (0.1 + 0.55 and
    // 0.2 + 0.45). That puts both inside the ground strip at 0.62 r to 0.78 r.
    const Shape left = battlement({p.x - r * 0.42f, p.y + r * 0.1f}, r * 0.55f, r * 1.1f);
    const Shape right = battlement({p.x + r * 0.42f, p.y + r * 0.2f}, r * 0.55f, r * 0.9f);
    const Shape ground = roundedRect(p.x - r * 0.85f, p.y + r * 0.62f, r * 1.7f, r * 0.16f, 1.0f);
    return unite(unite(left, right), ground);
}

// Rank chevrons: towers learn faster.
Shape experienceGlyph(Vec2 p, float r)
{
    Shape chevrons;
    for (int i = 0; i < 3; ++i) {
        // The chevrons step down 0.45 r and each is 0.62 r tall. Neighbours overlap by 0.17 r, so
        // the union is one shape.
        const float y = p.y - r * 0.55f + static_cast<float>(i) * r * 0.45f;
        const Shape chevron = polygon({{p.x - r * 0.7f, y},
                                       {p.x, y + r * 0.4f},
                                       {p.x + r * 0.7f, y},
                                       {p.x + r * 0.7f, y + r * 0.22f},
                                       {p.x, y + r * 0.62f},
                                       {p.x - r * 0.7f, y + r * 0.22f}});
        chevrons = i == 0 ? chevron : unite(chevrons, chevron);
    }
    return chevrons;
}

// An hourglass with a star: calling a wave early pays more.
Shape newWaveGlyph(Vec2 p, float r)
{
    // The two triangles meet at a waist 0.16 r wide, so the glass reads as one outline.
    const Shape glass = polygon({{p.x - r * 0.5f, p.y - r * 0.75f},
                                 {p.x + r * 0.5f, p.y - r * 0.75f},
                                 {p.x + r * 0.08f, p.y},
                                 {p.x + r * 0.5f, p.y + r * 0.75f},
                                 {p.x - r * 0.5f, p.y + r * 0.75f},
                                 {p.x - r * 0.08f, p.y}});
    const Shape spark = star({p.x + r * 0.55f, p.y - r * 0.55f}, r * 0.32f, r * 0.14f, 5, 0.0f);
    return unite(glass, spark);
}

// Layers are painted back to front: drop shadow, base slab, face slab, inner panel, then the
// glyph's shadow, rim and fill, and finally a gloss. Each later fill covers the earlier ones.
void drawTile(Canvas& c, const std::function<Shape(Vec2, float)>& glyph, Color face, Look look)
{
    const float m = 4.0f;
    const float lip = 4.0f;
    // With a 4 px margin on each side the tile body is 72 px.
    const float size = kTile - 2 * m;
    // Pressed moves the face down by lip - 1 = 3 px. Only 1 px of the base still shows below it,
    // instead of 4 px when out.
    const float sink = look == Look::Pressed ? lip - 1.0f : 0.0f;
    const bool grey = look == Look::Disabled;
    // Disabled ignores the upgrade's face colour. Pressed darkens it by 0.12.
    const Color tone = grey ? pal::mist : (look == Look::Pressed ? shade(face, -0.12f) : face);

    c.fill(roundedRect(m, m + lip + 1.5f, size, size - lip, 12.0f), withAlpha(pal::ink, 0.45f),
           3.0f);
    // An ink slab one pixel larger than each wooden slab, painted just before it, leaves a dark
    // outline around it.
    c.fill(roundedRect(m - 1, m + lip - 1, size + 2, size - lip + 2, 13.0f), pal::ink);
    c.fill(roundedRect(m, m + lip, size, size - lip, 12.0f), grey ? pal::slate : pal::woodDark);
    const float top = m + sink;
    c.fill(roundedRect(m - 1, top - 1, size + 2, size - lip + 2, 13.0f), pal::ink);
    c.fill(roundedRect(m, top, size, size - lip, 12.0f),
           vertical(top, top + size, grey ? pal::slate : pal::wood,
                    grey ? shade(pal::slate, -0.2f) : pal::woodDark));
    const float inset = 6.0f;
    // inner = 72 - 4 - 12 = 56 px of panel height. The panel itself is 60 px wide.
    const float inner = size - lip - 2 * inset;
    c.fill(roundedRect(m + inset, top + inset, size - 2 * inset, inner, 8.0f),
           vertical(top + inset, top + inset + inner, shade(tone, 0.25f), tone));
    const Vec2 centre{kTile / 2, top + inset + inner / 2};
    // The glyph radius is 0.4 of the panel height, so 22.4 px.
    const Shape mark = glyph(centre, inner * 0.4f);
    c.fill(translate(mark, 0, 1.5f), withAlpha(pal::ink, 0.5f), 1.5f);
    c.fill(grow(mark, 1.2f), withAlpha(pal::ink, 0.8f));
    c.fill(mark, grey ? shade(pal::mist, 0.5f) : pal::parchment);
    // The gloss ellipse near the panel's top is clipped to the panel, so it cannot spill onto the
    // wooden frame.
    c.fill(intersect(roundedRect(m + inset, top + inset, size - 2 * inset, inner, 8.0f),
                     ellipse({centre.x, top + inset + inner * 0.15f}, inner * 0.6f, inner * 0.25f)),
           withAlpha(pal::snow, grey ? 0.1f : 0.2f));
}

// A downward arrow between an upgrade and the one it opens.
void drawChainArrow(Canvas& c, bool lit)
{
    // The shaft and the head overlap between y 20 and 24. The head tip at y 38 sits inside the 40
    // px sprite, and the 1.5 px ink growth still fits the 28 px width.
    const Shape arrow =
        unite(roundedRect(9, 2, 10, 22, 3.0f), polygon({{2, 20}, {26, 20}, {14, 38}}));
    c.fill(grow(arrow, 1.5f), pal::ink);
    c.fill(arrow, lit ? vertical(2, 38, pal::gold, pal::goldDark) : solid(pal::mist));
}

} // namespace

// Returns six upgrades times three looks, then four shared pictures, so 22 definitions. Drawing is
// deferred into each definition's lambda.
std::vector<SpriteDef> castleShopSprites()
{
    // name forms the file name, glyph builds the mark at a centre and radius, and face is the
    // panel colour.
    struct sUpgrade {
        const char* name;
        std::function<Shape(Vec2, float)> glyph;
        Color face;
    };
    const sUpgrade upgrades[] = {
        {"experience_bonus", experienceGlyph, pal::skyDark},
        {"reduce_damage", shieldGlyph, pal::stoneDark},
        {"stockade", stockadeGlyph, pal::grassDark},
        {"new_wave_bonus", newWaveGlyph, pal::emberDark},
        {"tower_on_base_bonus", castleTowerGlyph, pal::stone},
        {"tower_on_field_bonus", fieldTowersGlyph, pal::goldDark},
    };
    std::vector<SpriteDef> out;
    const int tile = static_cast<int>(kTile);
    for (const sUpgrade& upgrade : upgrades) {
        for (const Look look : {Look::Out, Look::Pressed, Look::Disabled}) {
            // The lambda captures a copy because `upgrade` refers into the local array, which is
            // gone once this function returns.
            const sUpgrade u = upgrade;
            // This builds, for example, "ui/castle_stockade_pressed.png".
            out.push_back({std::string("ui/castle_") + upgrade.name + "_" + lookName(look) + ".png",
                           tile, tile,
                           [u, look](Canvas& c) { drawTile(c, u.glyph, u.face, look); }});
        }
    }
    // The selected icon's frame: a gold ring with a soft glow.
    out.push_back({"ui/shop_selection.png", 96, 96, [](Canvas& c) {
                       const Shape frame = roundedRect(6, 6, 84, 84, 16.0f);
                       // A wider translucent outline under the crisp 3 px ring gives the soft
                       // glow.
                       c.fill(outline(frame, 6.0f), withAlpha(pal::gold, 0.55f), 4.0f);
                       c.fill(outline(frame, 3.0f), pal::gold);
                   }});
    // The glow behind an upgrade that is bought or can be.
    out.push_back({"ui/shop_glow.png", 96, 96, [](Canvas& c) {
                       // Alpha falls from 0.7 at the centre to 0.35 at 60% of the radius and 0 at
                       // the edge of the 46 px circle.
                       c.fill(circle({48, 48}, 46), radial({48, 48}, 46,
                                                           {{0.0f, withAlpha(pal::gold, 0.7f)},
                                                            {0.6f, withAlpha(pal::gold, 0.35f)},
                                                            {1.0f, withAlpha(pal::gold, 0.0f)}}));
                   }});
    // Both arrows share one shape. Lit fills it with a gold gradient and unlit with flat mist.
    out.push_back({"ui/shop_chain_on.png", 28, 40, [](Canvas& c) { drawChainArrow(c, true); }});
    out.push_back({"ui/shop_chain_off.png", 28, 40, [](Canvas& c) { drawChainArrow(c, false); }});
    return out;
}

} // namespace zdtools::art
