/*
 * Draws the world map's three pictures on Canvas objects and writes each as a PNG under
 * missionselector/ in the data folder. worldMap paints both pages at reduced scale, using drawTree
 * for forest and snowy trees and drawRoad for the dotted path. missionButtons lays the button's
 * five looks side by side in one strip, and gate builds the gate from stone and wood rectangles.
 * writeWorldMapPictures is the only function outside the anonymous namespace and writes the three
 * files in turn.
 */
#include "WorldMapSprites.h"

#include "Canvas.h"
#include "Files.h"
#include "Palette.h"
#include "Png.h"
#include "Random.h"

#include <cmath>
#include <string>
#include <vector>

namespace zdtools::art
{
namespace
{

using namespace palette;

// The PNG takes the canvas's pixel size, not its drawing size, so the world map comes out as 1440
// by 480 pixels.
void write(const std::filesystem::path& dir, const std::string& name, const Canvas& c)
{
    writeFile(
        dir, "missionselector/" + name,
        encodePng(static_cast<uint32_t>(c.width()), static_cast<uint32_t>(c.height()), c.rgba8()));
}

// Draws a shadow at the foot, then three cones from the top down, each lower one wider. Each cone
// is filled first grown by 1.2 in ink and then in its own colour, which leaves a dark rim. For h
// 60 the cones span foot-60 to foot-33, foot-45 to foot-18 and foot-30 to foot-3.
void drawTree(Canvas& c, float x, float foot, float h, Color needles, bool snowy)
{
    c.fill(ellipse({x, foot}, h * 0.3f, h * 0.08f), withAlpha(ink, 0.25f), 2.0f);
    for (int i = 0; i < 3; ++i) {
        const float top = foot - h + h * 0.25f * static_cast<float>(i);
        const float half = h * (0.18f + 0.07f * static_cast<float>(i));
        const Shape cone =
            polygon({{x, top}, {x + half, top + h * 0.45f}, {x - half, top + h * 0.45f}});
        c.fill(grow(cone, 1.2f), ink);
        c.fill(cone, needles);
        if (snowy)
            c.fill(polygon({{x, top},
                            {x + half * 0.45f, top + h * 0.18f},
                            {x - half * 0.45f, top + h * 0.18f}}),
                   snow);
    }
}

// The road that links the missions of a world, as a dotted line.
void drawRoad(Canvas& c, const std::vector<Vec2>& points, Color colour)
{
    // Each segment is dotted from its own start in steps of 18. Because t stays below the length,
    // the last point of the list gets no dot and a zero-length segment draws nothing. From
    // (160,470) to (440,380), about 294.1 long, dots fall at t 0 to 288, which makes 17 dots.
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1];
        const Vec2 b = points[i];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        for (float t = 0.0f; t < length; t += 18.0f) {
            const float k = t / length;
            c.fill(circle({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k}, 5.0f), colour);
        }
    }
}

Canvas worldMap()
{
    const float w = worldMapWidth;
    const float h = worldMapHeight;
    const float half = w * 0.5f;
    // The canvas holds 1440 by 480 pixels, but with scale 0.75 every coordinate below stays in
    // 1920 by 640 map units.
    Canvas c(static_cast<int>(w * worldMapScale), static_cast<int>(h * worldMapScale),
             worldMapScale);
    // The forest page: green hills under a warm sky.
    c.fill(roundedRect(0, 0, half, h, 0), vertical(0, h, hex(0x8CC46A), hex(0x4E8F34)));
    c.fill(ellipse({260, 520}, 220, 90), withAlpha(grassDark, 0.5f), 20.0f);
    c.fill(ellipse({700, 180}, 260, 110), withAlpha(grassDark, 0.4f), 20.0f);
    c.fill(capsule({40, 330}, {900, 260}, 22), withAlpha(sky, 0.8f), 4.0f);
    // The frozen page: snowfields and a pale sky. Each page is shown whole on
    // its own, so nothing is drawn across the line between them: no border
    // strip, and the peaks stand clear of the forest page.
    c.fill(roundedRect(half, 0, half, h, 0), vertical(0, h, hex(0xE8F2FA), hex(0xB8CFE2)));
    for (int i = 0; i < 5; ++i) {
        // Peaks stand at x 1130 to 1850 with bases 120 to either side, so the first starts at
        // 1010, clear of the seam at 960. Every other peak's tip sits 20 lower.
        const float x = half + 170.0f + 180.0f * static_cast<float>(i);
        c.fill(
            polygon(
                {{x - 120, 210}, {x, 40.0f + 20.0f * static_cast<float>(i % 2)}, {x + 120, 210}}),
            vertical(40, 210, snow, hex(0x8FA9C4)));
    }
    // Both tree loops draw from this one generator, so changing the number of forest trees also
    // moves the snowy ones.
    Random rng(7);
    for (int i = 0; i < 40; ++i) {
        // Forest trees stop at x 920. The widest cone, 0.32 times 70 plus the 1.2 rim, reaches
        // 944, which is still short of the seam.
        const float x = rng.range(20, half - 40);
        const float y = rng.range(60, h - 20);
        drawTree(c, x, y, rng.range(40, 70), hex(0x2F7A45), false);
    }
    for (int i = 0; i < 30; ++i) {
        // Snowy trees start at x 1000, so their left edge stays beyond 960. Their feet start at y
        // 240, below the peak bases at 210, and they are drawn over the peaks.
        const float x = rng.range(half + 40, w - 20);
        const float y = rng.range(240, h - 20);
        drawTree(c, x, y, rng.range(40, 70), hex(0x2F6A55), true);
    }
    // Drawn last, so the dots lie over the trees of both pages.
    drawRoad(
        c, {{160, 470}, {440, 380}, {740, 470}, {1000, 420}, {1200, 470}, {1480, 380}, {1760, 470}},
        withAlpha(woodDark, 0.9f));
    return c;
}

// Frames: locked, open, bronze, silver, gold.
Canvas missionButtons()
{
    const float s = missionButtonSize;
    Canvas c(missionButtonSize * 5, missionButtonSize);
    const Color faces[] = {mist, sky, hex(0xCD7F32), hex(0xC8CCD6), gold};
    const Color rims[] = {slate, skyDark, hex(0x7A4A1C), hex(0x80848E), goldDark};
    for (int i = 0; i < 5; ++i) {
        const float x = s * static_cast<float>(i);
        const Vec2 m{x + s * 0.5f, s * 0.5f};
        c.fill(circle(m, s * 0.45f), ink);
        c.fill(circle(m, s * 0.41f), rims[i]);
        // Three rings from the outside in: an ink border, the rim colour, and the face, which is a
        // quarter lighter toward white at its centre.
        c.fill(circle(m, s * 0.34f),
               radial(m, s * 0.34f, {{0.0f, shade(faces[i], 0.25f)}, {1.0f, faces[i]}}));
        if (i == 0) {
            // A padlock.
            c.fill(outline(roundedRect(m.x - 9, m.y - 18, 18, 20, 8), 4), ink);
            c.fill(roundedRect(m.x - 14, m.y - 6, 28, 22, 4), stoneDark);
            c.fill(circle({m.x, m.y + 4}, 3.5f), ink);
        } else if (i == 1) {
            c.fill(polygon({{m.x - 9, m.y - 14}, {m.x + 14, m.y}, {m.x - 9, m.y + 14}}), snow);
        } else {
            // Frame i shows i-1 stars spaced 18 apart around the centre: gold (i 4) puts them at
            // dx -18, 0 and 18, and silver at -9 and 9. Each star is an ink star with a smaller
            // snow star on top.
            for (int k = 0; k < i - 1; ++k) {
                const float dx = (static_cast<float>(k) - static_cast<float>(i - 2) * 0.5f) * 18.0f;
                c.fill(star({m.x + dx, m.y}, 11, 5, 5, -1.5708f), ink);
                c.fill(star({m.x + dx, m.y}, 9, 4, 5, -1.5708f), snow);
            }
        }
    }
    return c;
}

Canvas gate()
{
    const float w = gateWidth;
    const float h = gateHeight;
    Canvas c(gateWidth, gateHeight);
    // The posts start at y 10, so their tops lie under the lintel drawn next.
    c.fill(roundedRect(0, 10, 22, h - 10, 3), vertical(10, h, stone, stoneDark));
    c.fill(roundedRect(w - 22, 10, 22, h - 10, 3), vertical(10, h, stone, stoneDark));
    c.fill(roundedRect(0, 0, w, 22, 3), vertical(0, 22, stone, stoneDark));
    // Five bars at x 26 to 92 fit between the posts' inner edges at 22 and 98.
    for (int i = 0; i < 5; ++i)
        c.fill(roundedRect(26.0f + 15.0f * static_cast<float>(i), 22, 6, h - 26, 2), woodDark);
    for (int i = 0; i < 3; ++i)
        c.fill(roundedRect(22, 40.0f + 24.0f * static_cast<float>(i), w - 44, 6, 2), woodDark);
    // The plaque for the star icon and the count of stars the gate asks for.
    c.fill(roundedRect(w * 0.5f - 42, h - 40, 84, 30, 6), withAlpha(ink, 0.75f));
    return c;
}

} // namespace

void writeWorldMapPictures(const std::filesystem::path& dataDir)
{
    write(dataDir, "world_map.png", worldMap());
    write(dataDir, "mission_buttons.png", missionButtons());
    write(dataDir, "gate.png", gate());
}

} // namespace zdtools::art
