// The magic panel's pictures (see MagicSprites.h). A button is a coloured disc
// in a gold rim on a dark lip with the spell's glyph: a burning rock, a rising
// heart, a snowflake, a hammer. Pressed sinks onto the lip; disabled is grey.
// Cooling dims the face and the glyph under a dark rim, so the spell reads as
// spent while the cooldown's dial turns over it; armed (the meteor held ready
// to fall) burns brighter inside a glowing gold halo.
#include "MagicSprites.h"

#include "Palette.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

constexpr float kPi = 3.14159265f;
constexpr int kButton = 72;

enum class Look { Out, Pressed, Disabled, Cooling, Armed, ArmedPressed };

Shape meteorGlyph(Vec2 p, float r)
{
    // The rock and its tail up and to the left, where it falls from.
    const Shape rock = circle({p.x + r * 0.25f, p.y + r * 0.25f}, r * 0.45f);
    const Shape tail =
        capsule({p.x - r * 0.55f, p.y - r * 0.55f}, {p.x + r * 0.2f, p.y + r * 0.2f}, r * 0.22f);
    return unite(rock, tail);
}

Shape resurrectionGlyph(Vec2 p, float r)
{
    // A heart with an arrow rising out of it.
    const Shape left = circle({p.x - r * 0.27f, p.y - r * 0.05f}, r * 0.33f);
    const Shape right = circle({p.x + r * 0.27f, p.y - r * 0.05f}, r * 0.33f);
    const Shape point = polygon({{p.x - r * 0.58f, p.y + r * 0.05f},
                                 {p.x + r * 0.58f, p.y + r * 0.05f},
                                 {p.x, p.y + r * 0.7f}});
    const Shape arrow = polygon({{p.x, p.y - r * 0.85f},
                                 {p.x + r * 0.25f, p.y - r * 0.5f},
                                 {p.x - r * 0.25f, p.y - r * 0.5f}});
    return unite(unite(unite(left, right), point), arrow);
}

Shape freezeGlyph(Vec2 p, float r)
{
    Shape flake = circle(p, r * 0.14f);
    for (int arm = 0; arm < 6; ++arm) {
        const float a = kPi / 3.0f * arm;
        const Vec2 tip{p.x + std::cos(a) * r * 0.75f, p.y + std::sin(a) * r * 0.75f};
        flake = unite(flake, capsule(p, tip, r * 0.08f));
        const Vec2 mid{p.x + std::cos(a) * r * 0.45f, p.y + std::sin(a) * r * 0.45f};
        for (const float side : {-0.6f, 0.6f}) {
            const Vec2 twig{mid.x + std::cos(a + side) * r * 0.25f,
                            mid.y + std::sin(a + side) * r * 0.25f};
            flake = unite(flake, capsule(mid, twig, r * 0.06f));
        }
    }
    return flake;
}

Shape repairGlyph(Vec2 p, float r)
{
    // A hammer laid across the button.
    const Shape handle =
        capsule({p.x - r * 0.55f, p.y + r * 0.55f}, {p.x + r * 0.2f, p.y - r * 0.2f}, r * 0.11f);
    const Vec2 head{p.x + r * 0.3f, p.y - r * 0.3f};
    const Shape block = polygon({{head.x - r * 0.55f, head.y - r * 0.05f},
                                 {head.x - r * 0.05f, head.y - r * 0.55f},
                                 {head.x + r * 0.25f, head.y - r * 0.25f},
                                 {head.x - r * 0.25f, head.y + r * 0.25f}});
    return unite(handle, block);
}

void drawSpellButton(Canvas& c, const std::function<Shape(Vec2, float)>& glyph, Color face,
                     Color glyphColour, Look look)
{
    const float size = kButton;
    const float m = 3.0f;
    const float lip = 4.0f;
    const float r = (size - 2 * m - lip) / 2.0f;
    const bool pressed = look == Look::Pressed || look == Look::ArmedPressed;
    const bool armed = look == Look::Armed || look == Look::ArmedPressed;
    const bool cooling = look == Look::Cooling;
    const float sink = pressed ? lip - 1.0f : 0.0f;
    const bool grey = look == Look::Disabled;
    Color tone = grey ? pal::mist : (pressed ? shade(face, -0.12f) : face);
    if (cooling)
        tone = mix(shade(face, -0.45f), pal::slate, 0.4f);
    else if (armed)
        tone = shade(tone, 0.12f);
    const Vec2 base{size / 2, m + r + lip};
    const Vec2 top{size / 2, m + r + sink};

    if (armed) {
        // The halo spills into the margin around the disc.
        c.fill(circle(top, r + 3.0f), withAlpha(pal::gold, 0.9f), 3.0f);
        c.fill(outline(circle(top, r + 1.5f), 1.5f), shade(pal::gold, 0.4f));
    } else {
        c.fill(circle({base.x, base.y + 1.5f}, r), withAlpha(pal::ink, 0.45f), 3.0f);
    }
    c.fill(circle(base, r + 1.0f), pal::ink);
    c.fill(circle(base, r), grey ? pal::slate : shade(face, -0.4f));
    c.fill(circle(top, r + 1.0f), pal::ink);
    Color rim = grey ? pal::slate : pal::gold;
    if (cooling)
        rim = pal::goldDark;
    c.fill(circle(top, r), linear({top.x, top.y - r}, {top.x, top.y + r},
                                  {{0.0f, shade(rim, 0.3f)}, {1.0f, shade(rim, -0.25f)}}));
    const float inner = r * 0.82f;
    c.fill(circle(top, inner), radial(top, inner, {{0.0f, shade(tone, 0.3f)}, {1.0f, tone}}));
    const Shape mark = glyph(top, inner);
    c.fill(translate(mark, 0, 1.5f), withAlpha(pal::ink, 0.5f), 1.5f);
    c.fill(grow(mark, 1.0f), withAlpha(pal::ink, 0.7f));
    Color markColour = grey ? shade(pal::mist, 0.5f) : glyphColour;
    if (cooling)
        markColour = mix(glyphColour, pal::mist, 0.6f);
    else if (armed)
        markColour = mix(glyphColour, pal::snow, 0.35f);
    c.fill(mark, markColour);
    c.fill(intersect(circle(top, inner - 2.0f),
                     ellipse({top.x, top.y - inner * 0.55f}, inner * 0.8f, inner * 0.4f)),
           withAlpha(pal::snow, grey || cooling ? 0.12f : 0.22f));
}

const char* lookName(Look look)
{
    switch (look) {
    case Look::Out:
        return "out";
    case Look::Pressed:
        return "pressed";
    case Look::Disabled:
        return "disabled";
    case Look::Cooling:
        return "cooling";
    case Look::Armed:
        return "armed";
    case Look::ArmedPressed:
        return "armed_pressed";
    }
    return "";
}

} // namespace

std::vector<SpriteDef> magicSprites()
{
    struct sSpell {
        const char* name;
        std::function<Shape(Vec2, float)> glyph;
        Color face;
        Color glyphColour;
    };
    const sSpell spells[] = {
        {"meteor", meteorGlyph, pal::emberDark, pal::gold},
        {"resurrection", resurrectionGlyph, pal::grassDark, pal::snow},
        {"freeze", freezeGlyph, pal::skyDark, pal::snow},
        {"repair", repairGlyph, pal::woodDark, pal::parchment},
    };
    std::vector<SpriteDef> out;
    for (const sSpell& spell : spells) {
        // Only the meteor is aimed under its own look: the resurrection's
        // aim shows in the towers' ruins.
        std::vector<Look> looks = {Look::Out, Look::Pressed, Look::Disabled, Look::Cooling};
        if (std::string(spell.name) == "meteor")
            looks.insert(looks.end(), {Look::Armed, Look::ArmedPressed});
        for (const Look look : looks) {
            const sSpell s = spell;
            out.push_back({std::string("ui/magic_") + spell.name + "_" + lookName(look) + ".png",
                           kButton, kButton, [s, look](Canvas& c) {
                               drawSpellButton(c, s.glyph, s.face, s.glyphColour, look);
                           }});
        }
    }
    // The cooldown's shade: a dark disc the radial progress cuts.
    out.push_back({"ui/magic_cooldown.png", 64, 64, [](Canvas& c) {
                       c.fill(circle({32, 32}, 30), withAlpha(pal::ink, 0.6f));
                   }});
    // The aimed spell's marker: a glowing gold ring.
    out.push_back(
        {"ui/magic_active.png", 80, 80, [](Canvas& c) {
             c.fill(outline(circle({40, 40}, 33), 5.0f), withAlpha(pal::gold, 0.6f), 4.0f);
             c.fill(outline(circle({40, 40}, 33), 2.5f), pal::gold);
         }});
    // The falling rock.
    out.push_back({"ui/magic_meteor_rock.png", 32, 32, [](Canvas& c) {
                       c.fill(circle({16, 16}, 14), withAlpha(pal::ember, 0.5f), 4.0f);
                       c.fill(circle({16, 16}, 10),
                              radial({13, 13}, 11, {{0.0f, pal::gold}, {1.0f, pal::emberDark}}));
                   }});
    return out;
}

} // namespace zdtools::art
