#include "TowerSprites.h"

#include "Canvas.h"
#include "Files.h"
#include "GunSprites.h"
#include "Palette.h"
#include "PlaceSprites.h"
#include "Png.h"
#include "RuinSprites.h"

#include <cmath>
#include <numbers>
#include <string>

namespace zdtools::art
{
namespace
{

using namespace palette;

constexpr float pi = std::numbers::pi_v<float>;
constexpr int cell = 64;

// The colour of each kind: archer, flame, balista, mage, the castle's tower.
const Color kindColours[] = {grass, ember, wood, sky, stone};

void write(const std::filesystem::path& dir, const std::string& name, const Canvas& c)
{
    writeFile(
        dir, name,
        encodePng(static_cast<uint32_t>(c.width()), static_cast<uint32_t>(c.height()), c.rgba8()));
}

// A stone base seen from above and a little in front, its rim in the kind's colour.
Canvas platform(Color trim)
{
    Canvas c(cell, cell);
    c.fill(ellipse({32, 46}, 28, 11), withAlpha(ink, 0.35f), 3.0f);
    const Shape base = regularPolygon({32, 40}, 24, 8, pi / 8.0f);
    c.fill(grow(base, 1.5f), ink);
    c.fill(base, radial({28, 34}, 30, {{0.0f, shade(stone, 0.2f)}, {1.0f, stoneDark}}));
    c.fill(outline(regularPolygon({32, 40}, 19, 8, pi / 8.0f), 2.5f), trim);
    return c;
}

// A pennant on a pole, its cloth pointing right (side 1) or left (side -1).
void pennant(Canvas& c, Vec2 foot, float height, float side, Color colour)
{
    const Vec2 top{foot.x, foot.y - height};
    c.fill(capsule(top, foot, 1.2f), woodDark);
    const Shape flag = polygon(
        {{top.x + side, top.y}, {top.x + side * 12.0f, top.y + 4}, {top.x + side, top.y + 8}});
    c.fill(grow(flag, 1.0f), ink);
    c.fill(flag, colour);
}

// A banner hanging from a bar, swallow-tailed, in the kind's colour with a
// gold edge and a gold star.
void banner(Canvas& c, float x, float top, float width, float height, Color colour)
{
    const float right = x + width;
    const float bottom = top + height;
    const Shape cloth = polygon({{x, top},
                                 {right, top},
                                 {right, bottom},
                                 {x + width / 2.0f, bottom - width / 2.5f},
                                 {x, bottom}});
    c.fill(grow(cloth, 1.0f), ink);
    c.fill(cloth, gold);
    c.fill(grow(cloth, -1.2f), vertical(top, bottom, shade(colour, 0.2f), shade(colour, -0.25f)));
    c.fill(star({x + width / 2.0f, top + height * 0.38f}, 2.6f, 1.2f, 5, -pi / 2.0f), gold);
    c.fill(capsule({x - 1.5f, top}, {right + 1.5f, top}, 1.2f), woodDark);
}

// The front of a stone parapet along the platform's rim: one merlon per step
// of the arc below the centre, capped in gold on the last sub-level.
void parapet(Canvas& c, Color trim, bool golden)
{
    Shape merlons;
    for (int i = 0; i < 5; ++i) {
        const float angle = pi / 6.0f + static_cast<float>(i) * pi / 6.0f;
        const Vec2 at{32.0f + 20.0f * std::cos(angle), 40.0f + 19.0f * std::sin(angle)};
        const Shape merlon = roundedRect(at.x - 4.0f, at.y - 3.5f, 8, 6.5f, 1.2f);
        merlons = i == 0 ? merlon : unite(merlons, merlon);
    }
    c.fill(grow(merlons, 1.2f), ink);
    c.fill(merlons, vertical(46, 64, shade(stone, 0.3f), stoneDark));
    for (int i = 0; i < 5; ++i) {
        const float angle = pi / 6.0f + static_cast<float>(i) * pi / 6.0f;
        const Vec2 at{32.0f + 20.0f * std::cos(angle), 40.0f + 19.0f * std::sin(angle)};
        c.fill(roundedRect(at.x - 4.0f, at.y - 3.5f, 8, 2.0f, 1.0f), golden ? gold : trim);
    }
}

// The platform's mark: a pennant on the rim, gold dots telling root and
// branches apart, and what each sub-level adds: a stone parapet in front and a
// second pennant at 1; at 2 a gold ring, gold caps and two hanging banners.
Canvas mark(Color colour, int variant, int level)
{
    Canvas c(cell, cell);
    if (level >= 2)
        c.fill(outline(regularPolygon({32, 40}, 23, 8, pi / 8.0f), 2.0f), gold);
    if (level >= 1)
        parapet(c, colour, level >= 2);
    if (level >= 2) {
        banner(c, 2, 14, 9, 20, colour);
        banner(c, 53, 14, 9, 20, colour);
    } else {
        pennant(c, {50, 44}, 24, 1.0f, colour);
        if (level == 1)
            pennant(c, {14, 44}, 24, -1.0f, colour);
    }
    for (int i = 0; i < variant; ++i)
        c.fill(circle({14.0f + 6.0f * static_cast<float>(i), 46}, 2.5f), gold);
    return c;
}

// The canopy over the guns, on two posts, high enough that the gun turning
// under it shows: a cone for the root, a spire or a dome for the branches.
// Sub-level 1 gilds the eaves; sub-level 2 gilds the roof's edge too and
// crowns it with a large gold star.
Canvas head(Color colour, int variant, int level)
{
    Canvas c(cell, cell);
    const Shape posts = unite(capsule({17, 18}, {17, 44}, 1.6f), capsule({47, 18}, {47, 44}, 1.6f));
    c.fill(grow(posts, 1.2f), ink);
    c.fill(posts, woodDark);
    Shape roof;
    if (variant == 0)
        roof = polygon({{32, 2}, {50, 18}, {14, 18}});
    else if (variant == 1)
        roof = polygon({{32, 0}, {44, 18}, {20, 18}});
    else
        roof = unite(ellipse({32, 14}, 16, 9), roundedRect(16, 13, 32, 5, 2));
    c.fill(grow(roof, 1.5f), ink);
    c.fill(roof, vertical(0, 18, shade(colour, 0.25f), shade(colour, -0.2f)));
    if (level >= 2)
        c.fill(intersect(outline(roof, 3.0f), roof), gold);
    if (level >= 1) {
        const Shape eaves = roundedRect(12, 16, 40, 5, 2);
        c.fill(grow(eaves, 1.0f), ink);
        c.fill(eaves, vertical(16, 21, shade(gold, 0.3f), goldDark));
    } else {
        c.fill(roundedRect(14, 16, 36, 4, 2), woodDark);
    }
    if (variant > 0 || level >= 2)
        c.fill(star({32, 11}, level >= 2 ? 5.5f : 4.0f, level >= 2 ? 2.6f : 2.0f, 5, -pi / 2.0f),
               gold);
    return c;
}

Canvas castleHead(int level)
{
    Canvas c(cell, cell);
    const Shape top = roundedRect(16, 20, 32, 22, 3);
    c.fill(grow(top, 1.5f), ink);
    c.fill(top, vertical(20, 42, shade(stone, 0.15f), stoneDark));
    for (int i = 0; i < 4; ++i)
        c.fill(roundedRect(16.0f + 9.0f * static_cast<float>(i), 14, 5, 8, 1), stone);
    for (int i = 0; i < level; ++i)
        c.fill(star({26.0f + 12.0f * static_cast<float>(i), 31}, 5, 2.5f, 5, -pi / 2.0f), gold);
    return c;
}

// The balista's crossbow seen from above, pointing along the direction
// (0 up, then clockwise by 45 degrees up to 4, down): loaded shows the string
// drawn back with a bolt on it, released the string straight at the bow.
Canvas crossbow(int direction, bool loaded)
{
    Canvas c(cell, cell);
    const float angle = static_cast<float>(direction) * pi / 4.0f;
    const Vec2 u{std::sin(angle), -std::cos(angle)};
    const Vec2 v{std::cos(angle), std::sin(angle)};
    const Vec2 centre{32, 32};
    auto at = [&](float along, float across) {
        return Vec2{centre.x + u.x * along + v.x * across, centre.y + u.y * along + v.y * across};
    };
    const Shape stock = capsule(at(-13, 0), at(11, 0), 3.0f);
    const Shape bow =
        unite(capsule(at(3, -15), at(9, 0), 2.2f), capsule(at(9, 0), at(3, 15), 2.2f));
    const Shape frame = unite(stock, bow);
    c.fill(grow(frame, 1.2f), ink);
    c.fill(stock, woodDark);
    c.fill(bow, shade(wood, 0.25f));
    const float pull = loaded ? -5.0f : 3.0f;
    c.fill(unite(capsule(at(3, -15), at(pull, 0), 0.7f), capsule(at(pull, 0), at(3, 15), 0.7f)),
           snow);
    if (loaded) {
        c.fill(capsule(at(-5, 0), at(14, 0), 1.1f), stoneDark);
        c.fill(polygon({at(18, 0), at(13, -2.5f), at(13, 2.5f)}), gold);
    }
    return c;
}

// A perk icon: a disc in the kind's colour with a sign; greyed when disabled.
Canvas perkIcon(Color colour, int sign, bool enabled)
{
    Canvas c(32, 32);
    const Color face = enabled ? colour : mist;
    c.fill(circle({16, 16}, 14), ink);
    c.fill(circle({16, 16}, 12.5f),
           radial({12, 11}, 18, {{0.0f, shade(face, 0.3f)}, {1.0f, face}}));
    const Color signColour = enabled ? snow : slate;
    switch (sign % 3) {
    case 0:
        c.fill(star({16, 16}, 7, 3, 5, -pi / 2.0f), signColour);
        break;
    case 1:
        c.fill(polygon({{16, 7}, {23, 22}, {9, 22}}), signColour);
        break;
    default:
        c.fill(outline(circle({16, 16}, 6), 2.0f), signColour);
        break;
    }
    return c;
}

} // namespace

void writeTowerSprites(const std::filesystem::path& dataDir)
{
    Canvas page(1024, 1024);
    for (int kind = 0; kind < 5; ++kind)
        page.composite(platform(kindColours[kind]), kind * cell, 0);
    for (int kind = 0; kind < 4; ++kind) {
        for (int variant = 0; variant < 3; ++variant) {
            const int col = kind * 3 + variant;
            page.composite(mark(kindColours[kind], variant, 0), col * cell, cell);
            page.composite(head(kindColours[kind], variant, 0), col * cell, 2 * cell);
            // Sub-levels 1 and 2: the marks in rows 9 and 10, the heads in
            // rows 11 and 12.
            for (int level = 1; level < 3; ++level) {
                page.composite(mark(kindColours[kind], variant, level), col * cell,
                               (8 + level) * cell);
                page.composite(head(kindColours[kind], variant, level), col * cell,
                               (10 + level) * cell);
            }
        }
    }
    for (int level = 0; level < 3; ++level)
        page.composite(castleHead(level), (12 + level) * cell, 2 * cell);
    drawRuinSprites(page);
    // The balista's gun: per direction 0-4 the released and the loaded look,
    // side by side from cell 5 of the first row.
    for (int direction = 0; direction < 5; ++direction) {
        page.composite(crossbow(direction, false), (5 + 2 * direction) * cell, 0);
        page.composite(crossbow(direction, true), (6 + 2 * direction) * cell, 0);
    }
    // The other guns, one row each from row 4: per direction 0-4 the
    // released and the loaded look side by side, as the crossbow's.
    const eGun guns[] = {eGun::bow, eGun::nozzle, eGun::rockets, eGun::staff};
    for (int row = 0; row < 4; ++row) {
        for (int direction = 0; direction < 5; ++direction) {
            page.composite(gunCell(guns[row], direction, false), 2 * direction * cell,
                           (4 + row) * cell);
            page.composite(gunCell(guns[row], direction, true), (2 * direction + 1) * cell,
                           (4 + row) * cell);
        }
    }
    drawPlaceSprites(page);
    drawPlaceGrounds(page);
    write(dataDir, "towers/towers.png", page);

    // Twelve perks, three per kind, four to a row: frame 0 enabled, frame 1 greyed.
    Canvas perks(256, 96);
    for (int i = 0; i < 12; ++i) {
        const int x = (i % 4) * 64;
        const int y = (i / 4) * 32;
        const Color colour = kindColours[i / 3];
        perks.composite(perkIcon(colour, i, true), x, y);
        perks.composite(perkIcon(colour, i, false), x + 32, y);
    }
    write(dataDir, "perks/perks.png", perks);
}

} // namespace zdtools::art
