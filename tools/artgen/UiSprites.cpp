// Every button comes in three looks named <name>_out, <name>_pressed and
// <name>_disabled: "out" stands on a darker lip, "pressed" has sunk onto the
// lip, "disabled" is the out look in greys. Sizes are logical pixels.
#include "UiSprites.h"

#include "Icons.h"
#include "Palette.h"
#include "Symbols.h"

#include <cmath>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

// The three looks of a button; lookName turns each into the suffix of its file name, and
// addButtonLooks emits them in this order.
enum class Look { Out, Pressed, Disabled };

// The two colours of a button: face is the raised top surface, lip the base it stands on and, when
// pressed, sinks onto.
struct Hue {
    Color face;
    Color lip;
};

// Gives the suffix in "ui/<name>_<look>.png"; the trailing empty string is reached only for a
// value outside the three enumerators.
const char* lookName(Look look)
{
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

// Disabled drops the given hue for fixed mist and slate greys, so every disabled button shares one
// grey; Pressed shades the face by -0.12 and keeps the lip; Out returns the hue unchanged.
Hue lookHue(Hue hue, Look look)
{
    if (look == Look::Disabled)
        return {pal::mist, pal::slate};
    if (look == Look::Pressed)
        return {shade(hue.face, -0.12f), hue.lip};
    return hue;
}

// A pill-shaped button face standing on its lip; shadow and outline included.
void drawWideButton(Canvas& c, float w, float h, Hue hue, Look look)
{
    const float m = 3.0f;   // margin for the shadow
    const float lip = 5.0f; // how far the face stands above the lip
    // Corner radius is 32% of the body height; for a 64-high button (64 - 6) * 0.32 = 18.56.
    const float radius = (h - 2 * m) * 0.32f;
    const Hue tone = lookHue(hue, look);
    // A pressed face drops by lip - 1 = 4 px, so exactly one pixel of lip stays visible under it.
    const float sink = look == Look::Pressed ? lip - 1.0f : 0.0f;

    // The body is the lip, drawn full height first; the face is painted over its upper part.
    const Shape body = roundedRect(m, m, w - 2 * m, h - 2 * m - 1, radius);
    // Drop shadow: the body 1.5 px lower in 45% ink, with the extra argument that the other
    // shadows in these files also pass.
    c.fill(translate(body, 0, 1.5f), withAlpha(pal::ink, 0.45f), 3.0f);
    // Filling a copy grown by 1 px in ink, then the body over it, leaves a 1 px ink outline.
    c.fill(grow(body, 1.0f), pal::ink);
    c.fill(body, tone.lip);
    // The face is lip px shorter than the body. For h = 64 the body spans y 3 to 60 and the face y
    // 3 to 55, showing a 5 px lip band; pressed, the face spans 7 to 59 and one pixel remains.
    const Shape face = roundedRect(m, m + sink, w - 2 * m, h - 2 * m - lip - 1, radius);
    // top and bottom repeat the face's vertical extent so that the gradient and the gloss follow
    // the face when it sinks.
    const float top = m + sink;
    const float bottom = top + (h - 2 * m - lip - 1);
    c.fill(face, vertical(top, bottom, shade(tone.face, 0.25f), tone.face));
    // Gloss on the upper half of the face.
    const Shape gloss = intersect(grow(face, -3.0f),
                                  roundedRect(m, top, w - 2 * m, (bottom - top) * 0.45f, radius));
    // The gloss is the face shrunk by 3 px, clipped to the upper 45% of the face; a disabled
    // button gets a fainter sheen (0.15 instead of 0.28).
    c.fill(gloss, withAlpha(pal::snow, look == Look::Disabled ? 0.15f : 0.28f));
    c.fill(outline(face, 1.0f), withAlpha(shade(tone.face, 0.5f), 0.5f));
}

// Round pictogram button: a lip disc under a gold-rimmed coloured face. An empty symbolName leaves
// the face bare for callers that draw their own picture.
void drawRoundButton(Canvas& c, float size, const std::string& symbolName, Hue hue, Look look)
{
    const float m = 3.0f;
    const float lip = 4.0f;
    const Hue tone = lookHue(hue, look);
    // Face radius; for size 72 it is (72 - 6 - 4) / 2 = 31.
    const float r = (size - 2 * m - lip) / 2.0f;
    const float sink = look == Look::Pressed ? lip - 1.0f : 0.0f;
    // The lip disc sits lip px below the face. For size 72, base.y = 38 and top.y = 34 when out,
    // or 37 when pressed (sink 3), leaving a 1 px lip.
    const Vec2 base{size / 2, m + r + lip};
    const Vec2 top{size / 2, m + r + sink};

    // Shadow, ink outline and lip disc come first; the face's own outline (r + 1) then covers all
    // of the lip except the part below the face.
    c.fill(circle({base.x, base.y + 1.5f}, r), withAlpha(pal::ink, 0.45f), 3.0f);
    c.fill(circle(base, r + 1.0f), pal::ink);
    c.fill(circle(base, r), tone.lip);
    c.fill(circle(top, r + 1.0f), pal::ink);
    // A gold rim frames the coloured face.
    const Color rim = look == Look::Disabled ? pal::slate : pal::gold;
    // Rim disc: a top-to-bottom gradient over the full face radius. The inner face painted next
    // covers its middle, so only an outer ring shows.
    c.fill(circle(top, r), linear({top.x, top.y - r}, {top.x, top.y + r},
                                  {{0.0f, shade(rim, 0.3f)}, {1.0f, shade(rim, -0.25f)}}));
    // Inner face at 82% of r; for r = 31 that is 25.42, leaving a rim about 5.6 px wide.
    const float inner = r * 0.82f;
    c.fill(circle(top, inner),
           vertical(top.y - inner, top.y + inner, shade(tone.face, 0.25f), tone.face));
    // Highlight: an ellipse in the upper part of the face, clipped to the inner face shrunk by 2
    // px so that it never touches the rim.
    c.fill(intersect(circle(top, inner - 2.0f),
                     ellipse({top.x, top.y - inner * 0.55f}, inner * 0.8f, inner * 0.45f)),
           withAlpha(pal::snow, 0.25f));
    // drawTrophyButton relies on this early return to get a bare face.
    if (symbolName.empty())
        return;
    // Glyph at 62% of the inner radius, drawn in three passes: a soft shadow 1.5 px down, a 1 px
    // dark outline, then the glyph in snow, or in a shaded mist when disabled.
    const Shape glyph = symbol(symbolName, top, inner * 0.62f);
    c.fill(translate(glyph, 0, 1.5f), withAlpha(pal::ink, 0.5f), 1.5f);
    c.fill(grow(glyph, 1.0f), withAlpha(pal::ink, 0.6f));
    c.fill(glyph, look == Look::Disabled ? shade(pal::mist, 0.5f) : pal::snow);
}

// Parchment on a wooden frame: the dialog look.
void drawParchmentPanel(Canvas& c, float w, float h, float frame)
{
    const float m = 4.0f;
    // frame is the width of the wooden border; the outer corner radius is 1.2 * frame. For 560 x
    // 380 with frame 18, the wood spans 4 to 556 and the radius is 21.6.
    const Shape outer = roundedRect(m, m, w - 2 * m, h - 2 * m, frame * 1.2f);
    c.fill(translate(outer, 0, 3.0f), withAlpha(pal::ink, 0.5f), 6.0f);
    c.fill(grow(outer, 1.0f), pal::ink);
    c.fill(outer, vertical(m, h - m, pal::wood, pal::woodDark));
    // A 1.2 px line drawn 1.5 px inside the wood's edge, in a shaded wood at 80% alpha.
    c.fill(outline(grow(outer, -1.5f), 1.2f), withAlpha(shade(pal::wood, 0.35f), 0.8f));
    // Parchment inset by margin plus frame; for 560 x 380 it starts at 22 and is 516 x 336 with
    // corner radius 9.
    const Shape inner =
        roundedRect(m + frame, m + frame, w - 2 * (m + frame), h - 2 * (m + frame), frame * 0.5f);
    // A dark-wood groove 1.5 px wide around the parchment.
    c.fill(grow(inner, 1.5f), pal::woodDark);
    // The radial gradient is centred on the panel with half the diagonal as radius, so it reaches
    // the corners; 560 x 380 gives hypot 676.8 and radius 338.4.
    c.fill(inner,
           radial({w / 2, h / 2}, std::hypot(w, h) / 2,
                  {{0.0f, shade(pal::parchment, 0.25f)}, {1.0f, shade(pal::parchment, -0.12f)}}));
    c.fill(outline(grow(inner, -5.0f), 1.0f), withAlpha(pal::wood, 0.35f));
}

// Translucent dark glass for overlays and battle panels.
void drawDarkPanel(Canvas& c, float w, float h, float radius)
{
    // As a 48 x 48 nine-piece frame with radius 10, margin 3 plus radius 10 is 13 px, which fits
    // in the 16 px corner tiles.
    const float m = 3.0f;
    const Shape body = roundedRect(m, m, w - 2 * m, h - 2 * m, radius);
    c.fill(grow(body, 1.0f), withAlpha(pal::ink, 0.9f));
    // Both gradient ends are translucent (0.88 to 0.92 alpha), so whatever lies behind the panel
    // shows through faintly.
    c.fill(body, vertical(m, h - m, withAlpha(pal::night, 0.88f),
                          withAlpha(shade(pal::night, -0.3f), 0.92f)));
    // An inner slate rule 2 px inside the edge.
    c.fill(outline(grow(body, -2.0f), 1.2f), withAlpha(pal::slate, 0.9f));
}

// Heart: two lobes at ±0.42r plus a downward triangle. The union is outlined once, so no seams
// show where the pieces meet.
void drawHeart(Canvas& c, Vec2 p, float r)
{
    const Shape heart = unite(unite(circle({p.x - r * 0.42f, p.y - r * 0.25f}, r * 0.48f),
                                    circle({p.x + r * 0.42f, p.y - r * 0.25f}, r * 0.48f)),
                              polygon({{p.x - r * 0.86f, p.y - r * 0.1f},
                                       {p.x + r * 0.86f, p.y - r * 0.1f},
                                       {p.x, p.y + r * 0.85f}}));
    c.fill(grow(heart, r * 0.1f), pal::ink);
    c.fill(heart, vertical(p.y - r, p.y + r, shade(pal::ember, 0.3f), pal::emberDark));
    c.fill(ellipse({p.x - r * 0.4f, p.y - r * 0.35f}, r * 0.2f, r * 0.14f),
           withAlpha(pal::snow, 0.6f));
}

// Padlock: the shackle is a ring of thickness 0.18r clipped to a band ending 0.15r above p, so
// only its upper arc remains; capsule legs join it to the body.
void drawLock(Canvas& c, Vec2 p, float r)
{
    const Shape shackle = intersect(outline(circle({p.x, p.y - r * 0.2f}, r * 0.42f), r * 0.18f),
                                    roundedRect(p.x - r, p.y - r, 2 * r, r * 0.85f, 0));
    const Shape legs = unite(
        capsule({p.x - r * 0.42f, p.y - r * 0.2f}, {p.x - r * 0.42f, p.y + r * 0.1f}, r * 0.09f),
        capsule({p.x + r * 0.42f, p.y - r * 0.2f}, {p.x + r * 0.42f, p.y + r * 0.1f}, r * 0.09f));
    const Shape body = roundedRect(p.x - r * 0.7f, p.y - r * 0.05f, r * 1.4f, r * 0.95f, r * 0.15f);
    // One outline around the union of shackle, legs and body, so the inner joints carry no ink
    // lines.
    c.fill(grow(unite(unite(shackle, legs), body), r * 0.09f), pal::ink);
    c.fill(unite(shackle, legs), vertical(p.y - r, p.y, shade(pal::stone, 0.4f), pal::stone));
    c.fill(body, vertical(p.y, p.y + r, shade(pal::gold, 0.2f), pal::goldDark));
    // Keyhole: a small circle with a short capsule below it.
    c.fill(unite(circle({p.x, p.y + r * 0.3f}, r * 0.13f),
                 capsule({p.x, p.y + r * 0.3f}, {p.x, p.y + r * 0.6f}, r * 0.06f)),
           pal::ink);
}

// Cup: a circle clipped to a band, plus a rim bar. Each handle is a ring at ±0.6r; the stem and
// foot go below p.
void drawTrophy(Canvas& c, Vec2 p, float r)
{
    const Shape cup = unite(intersect(circle({p.x, p.y - r * 0.45f}, r * 0.6f),
                                      roundedRect(p.x - r, p.y - r * 0.8f, 2 * r, r * 1.0f, 0)),
                            roundedRect(p.x - r * 0.6f, p.y - r * 0.8f, r * 1.2f, r * 0.35f, 0));
    const Shape handles =
        unite(outline(circle({p.x - r * 0.6f, p.y - r * 0.4f}, r * 0.25f), r * 0.1f),
              outline(circle({p.x + r * 0.6f, p.y - r * 0.4f}, r * 0.25f), r * 0.1f));
    const Shape stem =
        unite(roundedRect(p.x - r * 0.1f, p.y + r * 0.1f, r * 0.2f, r * 0.4f, 0),
              roundedRect(p.x - r * 0.45f, p.y + r * 0.5f, r * 0.9f, r * 0.3f, r * 0.06f));
    // The union is outlined once, then filled with one diagonal gradient from top-left to
    // bottom-right.
    const Shape all = unite(unite(cup, handles), stem);
    c.fill(grow(all, r * 0.08f), pal::ink);
    c.fill(all, linear({p.x - r, p.y - r}, {p.x + r, p.y + r},
                       {{0.0f, shade(pal::gold, 0.35f)}, {1.0f, pal::goldDark}}));
    // A thin highlight stroke on the left of the bowl.
    c.fill(capsule({p.x - r * 0.3f, p.y - r * 0.6f}, {p.x - r * 0.25f, p.y - r * 0.1f}, r * 0.06f),
           withAlpha(pal::snow, 0.6f));
}

// The main menu's tournament button: a round button bearing the gold cup
// (greyed while disabled), the cup sinking with the pressed face.
void drawTrophyButton(Canvas& c, float size, Look look)
{
    // The bare red round button comes first; the cup is drawn over it.
    drawRoundButton(c, size, "", {pal::ember, pal::emberDark}, look);
    // These constants repeat drawRoundButton's m, lip, r and sink so that the cup lands on the
    // face and sinks with it. Change them together with that function.
    const float m = 3.0f;
    const float lip = 4.0f;
    const float r = (size - 2 * m - lip) / 2.0f;
    const float sink = look == Look::Pressed ? lip - 1.0f : 0.0f;
    // The cup sits 0.12r below the face centre; for size 72 (r = 31) its radius is 19.22 and its
    // centre y is 37.72 when out.
    const Vec2 top{size / 2, m + r + sink + r * 0.12f};
    drawTrophy(c, top, r * 0.62f);
    // Disabled: a 55% slate veil over the inner face (0.82r, the same share as drawRoundButton's
    // inner) greys the gold cup.
    if (look == Look::Disabled)
        c.fill(circle(top, r * 0.82f), withAlpha(pal::slate, 0.55f));
}

void drawSkull(Canvas& c, Vec2 p, float r)
{
    const Shape head =
        unite(circle({p.x, p.y - r * 0.15f}, r * 0.65f),
              roundedRect(p.x - r * 0.4f, p.y + r * 0.2f, r * 0.8f, r * 0.55f, r * 0.12f));
    const Shape holes = unite(unite(circle({p.x - r * 0.25f, p.y - r * 0.1f}, r * 0.17f),
                                    circle({p.x + r * 0.25f, p.y - r * 0.1f}, r * 0.17f)),
                              polygon({{p.x, p.y + r * 0.12f},
                                       {p.x - r * 0.08f, p.y + r * 0.28f},
                                       {p.x + r * 0.08f, p.y + r * 0.28f}}));
    c.fill(grow(head, r * 0.09f), pal::ink);
    // Eye and nose holes are cut out of the skull and then filled in ink, so they read as dark and
    // not as gaps.
    c.fill(subtract(head, holes), vertical(p.y - r, p.y + r, pal::snow, pal::mist));
    c.fill(holes, pal::ink);
}

void drawClock(Canvas& c, Vec2 p, float r)
{
    // Ink disc, then a paper face; the 0.12r ring between them forms the rim.
    c.fill(circle(p, r * 0.88f), pal::ink);
    c.fill(circle(p, r * 0.76f), vertical(p.y - r, p.y + r, pal::snow, pal::parchment));
    // Two hands from the centre, one up and one to the lower right, with an ember pin over their
    // join.
    c.fill(capsule(p, {p.x, p.y - r * 0.5f}, r * 0.07f), pal::ink);
    c.fill(capsule(p, {p.x + r * 0.35f, p.y + r * 0.1f}, r * 0.07f), pal::ink);
    c.fill(circle(p, r * 0.1f), pal::ember);
}

// A symbol at 80% of r with an outline 0.1r thick.
void drawMark(Canvas& c, Vec2 p, float r, const std::string& name, Color colour)
{
    const Shape s = symbol(name, p, r * 0.8f);
    c.fill(grow(s, r * 0.1f), pal::ink);
    c.fill(s, colour);
}

// Adds three sprites named ui/<name>_out, _pressed and _disabled. Each stores a copy of draw,
// because the callers pass temporaries that are gone before the sprites are drawn.
void addButtonLooks(std::vector<SpriteDef>& out, const std::string& name, int w, int h,
                    const std::function<void(Canvas&, Look)>& draw)
{
    for (const Look look : {Look::Out, Look::Pressed, Look::Disabled})
        out.push_back({"ui/" + name + "_" + lookName(look) + ".png", w, h,
                       [draw, look](Canvas& c) { draw(c, look); }});
}

} // namespace

std::vector<SpriteDef> uiSprites()
{
    std::vector<SpriteDef> out;
    // The colour word becomes part of the file name, such as ui/button_green_out.png.
    const std::pair<const char*, Hue> hues[] = {
        {"green", {pal::grass, pal::grassDark}},
        {"blue", {pal::sky, pal::skyDark}},
        {"red", {pal::ember, pal::emberDark}},
    };
    for (const auto& [colour, hue] : hues) {
        // A by-value copy of the hue that the lambdas capture and keep.
        const Hue h = hue;
        // Two sizes per colour: 220 x 64 and 140 x 48.
        addButtonLooks(out, std::string("button_") + colour, 220, 64,
                       [h](Canvas& c, Look look) { drawWideButton(c, 220, 64, h, look); });
        addButtonLooks(out, std::string("button_small_") + colour, 140, 48,
                       [h](Canvas& c, Look look) { drawWideButton(c, 140, 48, h, look); });
    }
    // One round button per known symbol; only "close" is red, all the others blue.
    for (const std::string& name : symbolNames()) {
        const Hue h =
            name == "close" ? Hue{pal::ember, pal::emberDark} : Hue{pal::sky, pal::skyDark};
        addButtonLooks(out, "btn_" + name, 72, 72,
                       [h, name](Canvas& c, Look look) { drawRoundButton(c, 72, name, h, look); });
    }

    // A button that is locked for now: the disabled look with a padlock in
    // the first 28 pixels of its left end, clear of a centred caption.
    out.push_back({"ui/button_small_locked.png", 140, 48, [](Canvas& c) {
                       // The lock at x = 17 with r = 9 spans x 8 to 26, inside the first 28 px of
                       // the button.
                       drawWideButton(c, 140, 48, {pal::sky, pal::skyDark}, Look::Disabled);
                       drawLock(c, {17, 21}, 9);
                   }});

    // The tournament button's three looks come from drawTrophyButton.
    addButtonLooks(out, "btn_tournament", 72, 72,
                   [](Canvas& c, Look look) { drawTrophyButton(c, 72, look); });

    out.push_back(
        {"ui/panel_dialog.png", 560, 380, [](Canvas& c) { drawParchmentPanel(c, 560, 380, 18); }});
    out.push_back(
        {"ui/panel_small.png", 400, 240, [](Canvas& c) { drawParchmentPanel(c, 400, 240, 14); }});
    out.push_back(
        {"ui/panel_dark.png", 300, 200, [](Canvas& c) { drawDarkPanel(c, 300, 200, 14); }});
    // Nine-piece frames: 96 x 96 with a 32 x 32 middle tile, and 48 x 48 with 16.
    out.push_back(
        {"ui/frame_parchment.png", 96, 96, [](Canvas& c) { drawParchmentPanel(c, 96, 96, 12); }});
    // Nine-piece tiles are a third of the side: 32 for 96, 16 for 48. The parchment frame's 4 + 12
    // = 16 px border fits in its 32 px corners.
    out.push_back({"ui/frame_dark.png", 48, 48, [](Canvas& c) { drawDarkPanel(c, 48, 48, 10); }});
    // The gap in a rating between its top rows and the player's neighbours:
    // three gold dots on a faint rule.
    out.push_back({"ui/rating_gap.png", 100, 14, [](Canvas& c) {
                       // The rule spans x 6 to 94; dots at 30, 50 and 70 are each a 4.5 px ink
                       // disc under a 3.2 px gold disc.
                       c.fill(roundedRect(6, 6, 88, 2, 1), withAlpha(pal::gold, 0.35f));
                       for (const float x : {30.0f, 50.0f, 70.0f}) {
                           c.fill(circle({x, 7}, 4.5f), withAlpha(pal::ink, 0.8f));
                           c.fill(circle({x, 7}, 3.2f), pal::gold);
                       }
                   }});

    // Every icon is 48 x 48 and drawn at the centre (24, 24) with r = 21, leaving 3 px for
    // outlines grown past r.
    const auto icon = [&out](const std::string& name,
                             std::function<void(Canvas&, Vec2, float)> draw) {
        out.push_back({"ui/icon_" + name + ".png", 48, 48, [draw](Canvas& c) {
                           draw(c, {24, 24}, 21);
                       }});
    };
    icon("star", [](Canvas& c, Vec2 p, float r) { icons::drawStar(c, p, r); });
    // The empty star has the filled star's proportions (0.94r and 0.47r, five points) in
    // translucent slate, so both occupy the same place.
    icon("star_empty", [](Canvas& c, Vec2 p, float r) {
        const Shape s = star(p, r * 0.94f, r * 0.47f, 5, 0);
        c.fill(grow(s, r * 0.06f), withAlpha(pal::ink, 0.8f));
        c.fill(s, withAlpha(pal::slate, 0.9f));
    });
    icon("coin", [](Canvas& c, Vec2 p, float r) { icons::drawCoin(c, p, r); });
    icon("heart", drawHeart);
    icon("lock", drawLock);
    icon("trophy", drawTrophy);
    icon("skull", drawSkull);
    icon("clock", drawClock);
    // The cross reuses the "close" symbol, in ember.
    icon("check", [](Canvas& c, Vec2 p, float r) { drawMark(c, p, r, "check", pal::grass); });
    icon("cross", [](Canvas& c, Vec2 p, float r) { drawMark(c, p, r, "close", pal::ember); });

    // The off and on checkboxes share one box; on adds a check centred at (25, 22).
    out.push_back({"ui/checkbox_off.png", 48, 48, [](Canvas& c) {
                       const Shape box = roundedRect(6, 6, 36, 36, 8);
                       c.fill(grow(box, 1.5f), pal::ink);
                       c.fill(box, vertical(6, 42, pal::snow, pal::parchment));
                   }});
    out.push_back({"ui/checkbox_on.png", 48, 48, [](Canvas& c) {
                       const Shape box = roundedRect(6, 6, 36, 36, 8);
                       c.fill(grow(box, 1.5f), pal::ink);
                       c.fill(box, vertical(6, 42, pal::snow, pal::parchment));
                       drawMark(c, {25, 22}, 20, "check", pal::grass);
                   }});
    // A 10 px track centred in a 20 px picture.
    out.push_back({"ui/slider_track.png", 300, 20, [](Canvas& c) {
                       const Shape track = roundedRect(4, 5, 292, 10, 5);
                       c.fill(grow(track, 1.5f), pal::ink);
                       c.fill(track, vertical(5, 15, shade(pal::night, -0.3f), pal::slate));
                   }});
    out.push_back({"ui/slider_knob.png", 36, 36, [](Canvas& c) {
                       // The knob's shadow is the same disc 2 px lower, at half ink.
                       c.fill(circle({18, 19}, 14), withAlpha(pal::ink, 0.5f), 3.0f);
                       c.fill(circle({18, 17}, 14), pal::ink);
                       c.fill(circle({18, 17}, 12.5f),
                              vertical(4, 30, shade(pal::gold, 0.35f), pal::goldDark));
                   }});
    // The background bar is 408 x 32 and the fill 400 x 24; each dimension differs by 8.
    out.push_back({"ui/progress_back.png", 408, 32, [](Canvas& c) {
                       const Shape bar = roundedRect(2, 2, 404, 28, 10);
                       c.fill(grow(bar, 1.0f), pal::ink);
                       c.fill(bar, vertical(2, 30, shade(pal::night, -0.35f), pal::night));
                   }});
    out.push_back({"ui/progress_fill.png", 400, 24, [](Canvas& c) {
                       // Square ends: the game cuts this picture to a width.
                       c.fill(roundedRect(0, 0, 400, 24, 0),
                              vertical(0, 24, shade(pal::grass, 0.35f), pal::grassDark));
                       // A gloss stripe 8 px high, 2 px from the top.
                       c.fill(roundedRect(0, 2, 400, 8, 0), withAlpha(pal::snow, 0.25f));
                   }});
    out.push_back({"ui/editbox.png", 320, 48, [](Canvas& c) {
                       const Shape box = roundedRect(3, 3, 314, 42, 10);
                       c.fill(grow(box, 1.5f), pal::ink);
                       // The gradient runs from a parchment shaded by -0.08 at the top to one
                       // shaded by 0.3 at the bottom.
                       c.fill(box, vertical(3, 45, shade(pal::parchment, -0.08f),
                                            shade(pal::parchment, 0.3f)));
                   }});
    // A 2 x 26 bar with 1 px clear on every side.
    out.push_back({"ui/text_cursor.png", 4, 28,
                   [](Canvas& c) { c.fill(roundedRect(1, 1, 2, 26, 1), pal::ink); }});
    // The rectangle overshoots the 8 x 8 picture by one pixel on each side, so every pixel, edges
    // included, is fully covered.
    out.push_back({"ui/white.png", 8, 8,
                   [](Canvas& c) { c.fill(roundedRect(-1, -1, 10, 10, 0), pal::snow); }});
    return out;
}

} // namespace zdtools::art
