// Achievement badges: a medal ring in the tier's metal around a dark field
// with the family's symbol.
#include "AchievementBadges.h"

#include "Icons.h"
#include "Palette.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

constexpr int badgeSize = 64;
// Used by the snowflake to place its bars 60 degrees apart.
constexpr float pi = 3.14159265f;

using tSymbol = std::function<void(Canvas&, Vec2, float)>;

// Tiers 1 and 2 get their own metal; tier 3 and any other value fall through to gold.
Color metal(int tier)
{
    switch (tier) {
    case 1:
        return hex(0xC0793A);
    case 2:
        return hex(0xC9D1DB);
    default:
        return pal::gold;
    }
}

// Layers are drawn back to front on the 64 by 64 canvas, each fill covering earlier ones. First an
// ink disc 1.5 px wider than the ring, then the metal ring from radius 29 down to 22.5, a 1 px ink
// line, and finally the dark field of radius 21.5.
void drawMedal(Canvas& c, int tier)
{
    const Vec2 centre{32, 32};
    const Color ring = metal(tier);
    c.fill(circle(centre, 30.5f), pal::ink);
    // The diagonal gradient moves from shade 0.45 at the top left, through the plain metal at its
    // middle, to shade -0.35 at the bottom right.
    c.fill(circle(centre, 29.0f),
           linear({8, 4}, {56, 60},
                  {{0.0f, shade(ring, 0.45f)}, {0.5f, ring}, {1.0f, shade(ring, -0.35f)}}));
    c.fill(circle(centre, 22.5f), pal::ink);
    // The field's radial gradient is centred up and left of the medal centre, at (28,26).
    c.fill(
        circle(centre, 21.5f),
        radial({28, 26}, 26, {{0.0f, shade(pal::night, 0.25f)}, {1.0f, shade(pal::night, -0.3f)}}));
    // Tier pips along the bottom of the ring.
    for (int i = 0; i < tier; ++i) {
        // Pips are 7 px apart and centred on x 32. Tier 3 gives 25, 32 and 39; tier 2 gives 28.5
        // and 35.5; tier 1 gives a single pip at 32.
        const float x =
            32.0f + (static_cast<float>(i) - static_cast<float>(tier - 1) * 0.5f) * 7.0f;
        // y 57.5 lies inside the ring band, which spans 54.5 to 61 on the canvas.
        c.fill(circle({x, 57.5f}, 2.6f), pal::ink);
        c.fill(circle({x, 57.5f}, 1.8f), shade(ring, 0.5f));
    }
}

// Symbols, each inside a circle of radius r around p.
void drawFlame(Canvas& c, Vec2 p, float r)
{
    // The flame is a round base joined to a triangle whose tip reaches 0.95 r above the centre.
    const Shape flame = unite(circle({p.x, p.y + r * 0.25f}, r * 0.5f),
                              polygon({{p.x - r * 0.48f, p.y + r * 0.1f},
                                       {p.x, p.y - r * 0.95f},
                                       {p.x + r * 0.48f, p.y + r * 0.1f}}));
    // Filling the grown shape in ink and then the shape on top leaves an ink outline r*0.08 wide.
    // Several symbols below repeat this step with their own widths.
    c.fill(grow(flame, r * 0.08f), pal::ink);
    c.fill(flame, vertical(p.y - r, p.y + r, pal::gold, pal::ember));
    // A pale ellipse in the lower half of the flame forms its inner core.
    c.fill(ellipse({p.x, p.y + r * 0.35f}, r * 0.22f, r * 0.3f), shade(pal::gold, 0.5f));
}

void drawSnowflake(Canvas& c, Vec2 p, float r)
{
    // The vertical bar. The loop adds two more bars, turning three bars into six arms.
    Shape arms = capsule({p.x, p.y - r * 0.85f}, {p.x, p.y + r * 0.85f}, r * 0.09f);
    // Taking sin for x and cos for y measures the angle from vertical, so the extra bars lie at
    // plus and minus 60 degrees and all arms are 60 degrees apart.
    for (const float angle : {pi / 3.0f, -pi / 3.0f}) {
        const Vec2 d{std::sin(angle) * r * 0.85f, std::cos(angle) * r * 0.85f};
        arms = unite(arms, capsule({p.x - d.x, p.y - d.y}, {p.x + d.x, p.y + d.y}, r * 0.09f));
    }
    c.fill(grow(arms, r * 0.06f), pal::ink);
    c.fill(arms, shade(pal::sky, 0.55f));
}

void drawMeteor(Canvas& c, Vec2 p, float r)
{
    const Shape tail = polygon({{p.x + r * 0.05f, p.y + r * 0.1f},
                                {p.x + r * 0.95f, p.y - r * 0.9f},
                                {p.x - r * 0.15f, p.y - r * 0.15f}});
    // The tail is drawn first, translucent and without an outline, so the rock and its outline
    // cover its lower end.
    c.fill(tail, withAlpha(pal::gold, 0.8f));
    const Shape rock = circle({p.x - r * 0.25f, p.y + r * 0.3f}, r * 0.48f);
    c.fill(grow(rock, r * 0.08f), pal::ink);
    c.fill(rock, radial({p.x - r * 0.35f, p.y + r * 0.15f}, r * 0.6f,
                        {{0.0f, pal::gold}, {1.0f, pal::emberDark}}));
}

void drawCross(Canvas& c, Vec2 p, float r)
{
    // The plus is two rounded bars, 0.44 r wide and 1.5 r long, crossing at the centre.
    const Shape plus = unite(roundedRect(p.x - r * 0.22f, p.y - r * 0.75f, r * 0.44f, r * 1.5f, 3),
                             roundedRect(p.x - r * 0.75f, p.y - r * 0.22f, r * 1.5f, r * 0.44f, 3));
    c.fill(grow(plus, r * 0.08f), pal::ink);
    c.fill(plus, vertical(p.y - r, p.y + r, shade(pal::grass, 0.3f), pal::grassDark));
}

void drawHalo(Canvas& c, Vec2 p, float r)
{
    const Shape wings = unite(ellipse({p.x - r * 0.45f, p.y + r * 0.2f}, r * 0.45f, r * 0.25f),
                              ellipse({p.x + r * 0.45f, p.y + r * 0.2f}, r * 0.45f, r * 0.25f));
    c.fill(grow(wings, r * 0.07f), pal::ink);
    c.fill(wings, pal::snow);
    // Outlining a flat ellipse gives a ring r*0.12 thick, placed above the wings; its own ink
    // outline is drawn after the wings so it overlaps them.
    const Shape halo = outline(ellipse({p.x, p.y - r * 0.45f}, r * 0.45f, r * 0.18f), r * 0.12f);
    c.fill(grow(halo, r * 0.05f), pal::ink);
    c.fill(halo, pal::gold);
}

void drawArrow(Canvas& c, Vec2 p, float r)
{
    const Vec2 tip{p.x + r * 0.7f, p.y - r * 0.7f};
    const Shape shaft = capsule({p.x - r * 0.7f, p.y + r * 0.7f}, tip, r * 0.08f);
    const Shape head = polygon({{tip.x + r * 0.1f, tip.y - r * 0.1f},
                                {tip.x - r * 0.45f, tip.y + r * 0.05f},
                                {tip.x - r * 0.05f, tip.y + r * 0.45f}});
    // Shaft and head are outlined as one union and then coloured separately.
    const Shape arrow = unite(shaft, head);
    c.fill(grow(arrow, r * 0.07f), pal::ink);
    c.fill(shaft, pal::wood);
    c.fill(head, shade(pal::stone, 0.4f));
}

void drawBomb(Canvas& c, Vec2 p, float r)
{
    const Shape ball = circle({p.x - r * 0.1f, p.y + r * 0.15f}, r * 0.6f);
    c.fill(grow(ball, r * 0.08f), pal::ink);
    c.fill(ball, radial({p.x - r * 0.3f, p.y - r * 0.1f}, r * 0.8f,
                        {{0.0f, pal::stone}, {1.0f, pal::ink}}));
    c.fill(capsule({p.x + r * 0.3f, p.y - r * 0.35f}, {p.x + r * 0.6f, p.y - r * 0.7f}, r * 0.07f),
           pal::wood);
    c.fill(circle({p.x + r * 0.65f, p.y - r * 0.75f}, r * 0.13f), pal::gold);
}

void drawWand(Canvas& c, Vec2 p, float r)
{
    // The outline comes from drawing the same capsule wider (radius 0.12 r against 0.07 r) instead
    // of from grow. The star is drawn last over the upper end.
    c.fill(capsule({p.x - r * 0.6f, p.y + r * 0.7f}, {p.x + r * 0.2f, p.y - r * 0.1f}, r * 0.12f),
           pal::ink);
    c.fill(capsule({p.x - r * 0.6f, p.y + r * 0.7f}, {p.x + r * 0.2f, p.y - r * 0.1f}, r * 0.07f),
           pal::woodDark);
    icons::drawStar(c, {p.x + r * 0.35f, p.y - r * 0.35f}, r * 0.55f);
}

void drawShield(Canvas& c, Vec2 p, float r)
{
    const Shape shield = polygon({{p.x - r * 0.7f, p.y - r * 0.75f},
                                  {p.x + r * 0.7f, p.y - r * 0.75f},
                                  {p.x + r * 0.6f, p.y + r * 0.2f},
                                  {p.x, p.y + r * 0.85f},
                                  {p.x - r * 0.6f, p.y + r * 0.2f}});
    c.fill(grow(shield, r * 0.08f), pal::ink);
    c.fill(shield, vertical(p.y - r, p.y + r, shade(pal::sky, 0.2f), pal::skyDark));
    // A translucent vertical stripe down the middle of the shield.
    c.fill(capsule({p.x, p.y - r * 0.6f}, {p.x, p.y + r * 0.6f}, r * 0.08f),
           withAlpha(pal::snow, 0.7f));
}

void drawPeople(Canvas& c, Vec2 p, float r)
{
    // Two figures at plus and minus 0.38 r. The right one is drawn second, so its ink outline
    // crosses the left one's fill where they meet.
    for (const float dx : {-0.38f, 0.38f}) {
        const Shape person = unite(circle({p.x + r * dx, p.y - r * 0.35f}, r * 0.25f),
                                   ellipse({p.x + r * dx, p.y + r * 0.4f}, r * 0.38f, r * 0.38f));
        c.fill(grow(person, r * 0.07f), pal::ink);
        c.fill(person, dx < 0 ? shade(pal::grass, 0.2f) : shade(pal::sky, 0.2f));
    }
}

void drawLetter(Canvas& c, Vec2 p, float r)
{
    const Shape sheet = roundedRect(p.x - r * 0.75f, p.y - r * 0.5f, r * 1.5f, r * 1.0f, 3);
    c.fill(grow(sheet, r * 0.08f), pal::ink);
    c.fill(sheet, pal::parchment);
    // The flap is the outline of a downward triangle whose point reaches just below the sheet's
    // centre.
    c.fill(outline(polygon({{p.x - r * 0.7f, p.y - r * 0.45f},
                            {p.x, p.y + r * 0.1f},
                            {p.x + r * 0.7f, p.y - r * 0.45f}}),
                   r * 0.06f),
           pal::woodDark);
}

void drawBird(Canvas& c, Vec2 p, float r)
{
    const Shape body = unite(ellipse({p.x, p.y + r * 0.15f}, r * 0.55f, r * 0.38f),
                             circle({p.x + r * 0.45f, p.y - r * 0.25f}, r * 0.26f));
    const Shape wing = polygon({{p.x - r * 0.3f, p.y},
                                {p.x - r * 0.85f, p.y - r * 0.65f},
                                {p.x + r * 0.2f, p.y - r * 0.05f}});
    // Body and wing are outlined as one shape. The beak is added afterwards in gold with no
    // outline.
    c.fill(grow(unite(body, wing), r * 0.07f), pal::ink);
    c.fill(body, shade(pal::sky, 0.3f));
    c.fill(wing, pal::sky);
    c.fill(polygon({{p.x + r * 0.68f, p.y - r * 0.3f},
                    {p.x + r * 0.95f, p.y - r * 0.2f},
                    {p.x + r * 0.68f, p.y - r * 0.12f}}),
           pal::gold);
}

void drawHammer(Canvas& c, Vec2 p, float r)
{
    const Shape handle =
        capsule({p.x - r * 0.55f, p.y + r * 0.7f}, {p.x + r * 0.25f, p.y - r * 0.1f}, r * 0.1f);
    const Shape head = polygon({{p.x - r * 0.05f, p.y - r * 0.65f},
                                {p.x + r * 0.35f, p.y - r * 0.85f},
                                {p.x + r * 0.85f, p.y - r * 0.1f},
                                {p.x + r * 0.45f, p.y + r * 0.1f}});
    c.fill(grow(unite(handle, head), r * 0.07f), pal::ink);
    c.fill(handle, pal::wood);
    // The gradient spans only the upper half of the symbol circle, where the head lies.
    c.fill(head, vertical(p.y - r, p.y, shade(pal::stone, 0.4f), pal::stoneDark));
}

void drawTower(Canvas& c, Vec2 p, float r)
{
    // The body is joined by two battlements at its top corners; the ink door goes on afterwards.
    const Shape tower =
        unite(roundedRect(p.x - r * 0.4f, p.y - r * 0.45f, r * 0.8f, r * 1.25f, 1),
              unite(roundedRect(p.x - r * 0.55f, p.y - r * 0.8f, r * 0.3f, r * 0.4f, 1),
                    roundedRect(p.x + r * 0.25f, p.y - r * 0.8f, r * 0.3f, r * 0.4f, 1)));
    c.fill(grow(tower, r * 0.08f), pal::ink);
    c.fill(tower, vertical(p.y - r, p.y + r, shade(pal::stone, 0.3f), pal::stoneDark));
    c.fill(roundedRect(p.x - r * 0.15f, p.y + r * 0.3f, r * 0.3f, r * 0.5f, 3), pal::ink);
}

void drawWave(Canvas& c, Vec2 p, float r)
{
    for (int i = 0; i < 3; ++i) {
        // Three bands 0.5 r apart, the first 0.5 r above the centre.
        const float y = p.y - r * 0.5f + static_cast<float>(i) * r * 0.5f;
        // Each band keeps the part of a ring (radius 0.7 r, centred 0.6 r below the band) that
        // falls inside a strip 0.4 r tall, leaving a short arc. No ink outline is drawn.
        const Shape band = intersect(outline(circle({p.x, y + r * 0.6f}, r * 0.7f), r * 0.1f),
                                     roundedRect(p.x - r, y - r * 0.2f, 2 * r, r * 0.4f, 0));
        // The shade amount rises by 0.2 per band: 0, 0.2 and 0.4.
        c.fill(band, shade(pal::ember, 0.2f * static_cast<float>(i)));
    }
}

void drawCrown(Canvas& c, Vec2 p, float r)
{
    // Seven points: the two sides rise to peaks and a taller peak sits in the centre, with dips
    // between them.
    const Shape crown = polygon({{p.x - r * 0.75f, p.y + r * 0.5f},
                                 {p.x - r * 0.75f, p.y - r * 0.45f},
                                 {p.x - r * 0.35f, p.y - r * 0.05f},
                                 {p.x, p.y - r * 0.7f},
                                 {p.x + r * 0.35f, p.y - r * 0.05f},
                                 {p.x + r * 0.75f, p.y - r * 0.45f},
                                 {p.x + r * 0.75f, p.y + r * 0.5f}});
    c.fill(grow(crown, r * 0.08f), pal::ink);
    c.fill(crown, vertical(p.y - r, p.y + r, shade(pal::gold, 0.3f), pal::goldDark));
    c.fill(circle({p.x, p.y + r * 0.15f}, r * 0.13f), pal::ember);
}

void drawMap(Canvas& c, Vec2 p, float r)
{
    const Shape hill = unite(ellipse({p.x - r * 0.3f, p.y + r * 0.45f}, r * 0.6f, r * 0.5f),
                             ellipse({p.x + r * 0.35f, p.y + r * 0.5f}, r * 0.5f, r * 0.6f));
    // The rectangle runs from p.y - r to p.y + 0.5 r, cutting off the hills below that line.
    const Shape ground = intersect(hill, roundedRect(p.x - r, p.y - r, 2 * r, r * 1.5f, 0));
    c.fill(grow(ground, r * 0.07f), pal::ink);
    c.fill(ground,
           vertical(p.y - r * 0.2f, p.y + r * 0.5f, shade(pal::grass, 0.3f), pal::grassDark));
    icons::drawStar(c, {p.x + r * 0.4f, p.y - r * 0.45f}, r * 0.4f);
}

const std::vector<std::pair<std::string, tSymbol>>& symbols()
{
    // Built once on the first call. Its order sets the order of the sprites produced, and coin and
    // star come from the shared icons.
    static const std::vector<std::pair<std::string, tSymbol>> table = {
        {"coin", icons::drawCoin}, {"star", icons::drawStar},
        {"flame", drawFlame},      {"snowflake", drawSnowflake},
        {"meteor", drawMeteor},    {"cross", drawCross},
        {"halo", drawHalo},        {"arrow", drawArrow},
        {"bomb", drawBomb},        {"wand", drawWand},
        {"shield", drawShield},    {"people", drawPeople},
        {"letter", drawLetter},    {"bird", drawBird},
        {"hammer", drawHammer},    {"tower", drawTower},
        {"wave", drawWave},        {"crown", drawCrown},
        {"map", drawMap},
    };
    return table;
}

} // namespace

std::vector<SpriteDef> achievementBadges()
{
    std::vector<SpriteDef> out;
    // Nineteen symbols times three tiers give 57 sprites, named like "ui/badge_flame_2.png".
    for (const auto& [name, symbol] : symbols()) {
        for (int tier = 1; tier <= 3; ++tier) {
            out.push_back({"ui/badge_" + name + "_" + std::to_string(tier) + ".png", badgeSize,
                           badgeSize, [symbol = symbol, tier](Canvas& c) {
                               drawMedal(c, tier);
                               // The medal goes first so the symbol lands on the field. The symbol
                               // is centred one pixel above the medal centre, and its radius of 15
                               // keeps it inside the field's 21.5.
                               symbol(c, {32, 31}, 15.0f);
                           }});
        }
    }
    return out;
}

} // namespace zdtools::art
