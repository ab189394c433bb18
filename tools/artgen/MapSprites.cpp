/*
 * Draws the battle map's objects into their own canvases and then packs them at fixed coordinates,
 * 4 pixels apart, onto a single 512 x 256 page. Each object's rectangle is added to the texture
 * list as "x y width height", so the game finds maps/<name> inside that page. The castle's place
 * is not packed; it is written as a separate file. All pictures are built while the placement
 * table is filled in, before any compositing, and the page is written only after every object
 * fits.
 */
#include "MapSprites.h"

#include "Canvas.h"
#include "Files.h"
#include "Palette.h"
#include "Png.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>

namespace zdtools::art
{
namespace
{

using namespace palette;

constexpr float pi = std::numbers::pi_v<float>;

// Prefixes maps/ to every name, so callers pass only the file name.
void write(const std::filesystem::path& dir, const std::string& name, const Canvas& c)
{
    writeFile(
        dir, "maps/" + name,
        encodePng(static_cast<uint32_t>(c.width()), static_cast<uint32_t>(c.height()), c.rgba8()));
}

// Three cones, each 20 pixels lower and 12 wider than the one above. The bottom tier spans 26
// pixels either side of x = 32, so it fits the 64-wide canvas. Each cone is outlined by filling a
// grown copy in ink first.
Canvas pine(Color needles, bool snow)
{
    Canvas c(64, 96);
    c.fill(ellipse({32, 88}, 22, 6), withAlpha(ink, 0.3f), 3.0f);
    c.fill(roundedRect(28, 70, 8, 20, 2), woodDark);
    for (int tier = 0; tier < 3; ++tier) {
        const float top = 8.0f + 20.0f * static_cast<float>(tier);
        const float half = 14.0f + 6.0f * static_cast<float>(tier);
        const Shape cone = polygon({{32, top}, {32 + half, top + 34}, {32 - half, top + 34}});
        c.fill(grow(cone, 1.5f), ink);
        c.fill(cone, vertical(top, top + 34, shade(needles, 0.15f), shade(needles, -0.15f)));
        // The snow cap covers the top 14 pixels of each tier, at 0.45 of its half-width.
        if (snow)
            c.fill(
                polygon({{32, top}, {32 + half * 0.45f, top + 14}, {32 - half * 0.45f, top + 14}}),
                snow ? palette::snow : needles);
    }
    return c;
}

Canvas roundTree()
{
    Canvas c(72, 88);
    c.fill(ellipse({36, 80}, 24, 6), withAlpha(ink, 0.3f), 3.0f);
    c.fill(roundedRect(32, 50, 8, 30, 2), woodDark);
    // The three circles are joined first, so one outline runs around the whole crown and not
    // around each circle.
    const Shape crown =
        unite(circle({36, 34}, 24), unite(circle({22, 44}, 15), circle({50, 44}, 15)));
    c.fill(grow(crown, 1.5f), ink);
    c.fill(crown, radial({30, 26}, 36, {{0.0f, shade(grass, 0.2f)}, {1.0f, grassDark}}));
    return c;
}

Canvas rock(Color tint)
{
    Canvas c(48, 36);
    c.fill(ellipse({24, 30}, 20, 5), withAlpha(ink, 0.3f), 3.0f);
    const Shape body = polygon({{6, 30}, {10, 14}, {22, 6}, {36, 10}, {43, 24}, {40, 31}});
    c.fill(grow(body, 1.5f), ink);
    c.fill(body, vertical(6, 31, shade(tint, 0.2f), shade(tint, -0.2f)));
    return c;
}

// The place where the castle stands; the battle draws the castle itself.
Canvas castlePlace()
{
    // Only a soft shadowed ellipse and a ring, since the battle draws the castle over it.
    Canvas c(96, 96);
    c.fill(ellipse({48, 60}, 44, 26), withAlpha(stoneDark, 0.6f), 4.0f);
    c.fill(outline(ellipse({48, 60}, 40, 22), 2.0f), withAlpha(stone, 0.8f));
    return c;
}

// A windmill: frame k turns the sails by a quarter of their spacing.
Canvas mill()
{
    // The frames sit side by side, 80 pixels each, in one strip 80 * millFrames wide.
    Canvas strip(80 * millFrames, 104);
    for (int frame = 0; frame < millFrames; ++frame) {
        Canvas c(80, 104);
        c.fill(ellipse({40, 98}, 30, 6), withAlpha(ink, 0.3f), 3.0f);
        const Shape tower = polygon({{24, 98}, {30, 40}, {50, 40}, {56, 98}});
        c.fill(grow(tower, 1.5f), ink);
        c.fill(tower, vertical(40, 98, parchment, shade(parchment, -0.2f)));
        c.fill(roundedRect(35, 78, 10, 20, 4), woodDark);
        const Shape roof = polygon({{26, 42}, {40, 24}, {54, 42}});
        c.fill(grow(roof, 1.5f), ink);
        c.fill(roof, ember);
        const Vec2 hub{40, 36};
        // The sails are 90 degrees apart. With four frames each step is 22.5 degrees, so the
        // frames cover exactly one spacing. Because the four sails look alike, frame 0 follows the
        // last frame without a jump.
        const float turn = static_cast<float>(frame) * pi / 2.0f / millFrames;
        for (int sail = 0; sail < 4; ++sail) {
            const float a = turn + static_cast<float>(sail) * pi / 2.0f;
            const Vec2 tip{hub.x + std::cos(a) * 30.0f, hub.y + std::sin(a) * 30.0f};
            c.fill(capsule(hub, tip, 2.0f), woodDark);
            // A vector at right angles to the arm, 7 pixels long. The sail cloth runs from 12
            // pixels out to the tip on one side of the arm.
            const Vec2 side{-std::sin(a) * 7.0f, std::cos(a) * 7.0f};
            const Vec2 mid{hub.x + std::cos(a) * 12.0f, hub.y + std::sin(a) * 12.0f};
            c.fill(
                polygon(
                    {mid, tip, {tip.x + side.x, tip.y + side.y}, {mid.x + side.x, mid.y + side.y}}),
                withAlpha(snow, 0.9f));
        }
        c.fill(circle(hub, 4), gold);
        // Copies frame k into the strip at x = 80 k.
        strip.blit(c, frame * 80, 0);
    }
    return strip;
}

Canvas farmhouse(bool snowy)
{
    Canvas c(96, 80);
    c.fill(ellipse({48, 74}, 40, 6), withAlpha(ink, 0.3f), 3.0f);
    const Shape walls = roundedRect(14, 36, 68, 38, 2);
    c.fill(grow(walls, 1.5f), ink);
    c.fill(walls, vertical(36, 74, shade(wood, 0.2f), wood));
    c.fill(roundedRect(42, 50, 12, 24, 2), woodDark);
    c.fill(roundedRect(22, 46, 12, 10, 1), sky);
    c.fill(roundedRect(62, 46, 12, 10, 1), sky);
    const Shape roof = polygon({{8, 40}, {48, 10}, {88, 40}});
    c.fill(grow(roof, 1.5f), ink);
    c.fill(roof, snowy ? palette::snow : emberDark);
    // A coin on the sign tells the player the house pays.
    c.fill(circle({80, 24}, 8), goldDark);
    c.fill(circle({80, 24}, 6), gold);
    return c;
}

} // namespace

void writeMapPictures(const std::filesystem::path& dir, std::vector<TextureEntry>& textures)
{
    write(dir, "castle_place.png", castlePlace());
    // The objects of the field on one page, 4 pixels apart, each at a fixed
    // place; the texture list sends each name to its place (the mill to its
    // first frame: its frames follow to the right).
    struct sPlaced {
        const char* name;
        Canvas picture;
        int x, y, listedWidth;
    };
    // The coordinates are fixed by hand. The mill's strip is 320 wide, so the farmhouse starts at
    // 324. The second row starts at y = 108, just below the mill's 104-pixel height plus the
    // 4-pixel gap. The mill lists 80 as its width, so its entry covers only the first frame.
    const sPlaced placed[] = {
        {"mill.png", mill(), 0, 0, 80},
        {"farmhouse.png", farmhouse(false), 324, 0, 96},
        {"rock.png", rock(stone), 424, 0, 48},
        {"ice_rock.png", rock(hex(0xA8C8E0)), 424, 40, 48},
        {"pine.png", pine(hex(0x2F7A45), false), 0, 108, 64},
        {"snow_pine.png", pine(hex(0x2F6A55), true), 68, 108, 64},
        {"round_tree.png", roundTree(), 136, 108, 72},
        {"snow_farmhouse.png", farmhouse(true), 212, 108, 96},
    };
    Canvas page(mapObjectsPageWidth, mapObjectsPageHeight);
    for (const sPlaced& object : placed) {
        // Only the page's bounds are checked, not whether pictures overlap. If a picture grows,
        // its neighbours' coordinates must be moved by hand.
        if (object.x + object.picture.width() > page.width() ||
            object.y + object.picture.height() > page.height())
            throw std::runtime_error(std::string("maps/") + object.name + " does not fit its page");
        page.composite(object.picture, object.x, object.y);
        // The rectangle is written as a space-separated string, and the last two fields are left
        // empty.
        textures.push_back({std::string("maps/") + object.name, mapObjectsPage,
                            std::to_string(object.x) + " " + std::to_string(object.y) + " " +
                                std::to_string(object.listedWidth) + " " +
                                std::to_string(object.picture.height()),
                            "", ""});
    }
    // The page is written once, after every object has been composited onto it.
    writeFile(dir, mapObjectsPage,
              encodePng(static_cast<uint32_t>(page.width()), static_cast<uint32_t>(page.height()),
                        page.rgba8()));
}

} // namespace zdtools::art
