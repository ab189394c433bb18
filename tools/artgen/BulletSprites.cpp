/*
 * Paints the projectile sheet on one canvas of 8 by 2 cells and writes it straight to a PNG,
 * outside the atlas pages. drawRow0 fills row 0 with one projectile per cell, each offset by its
 * cell index times kCell and centred on the row's middle line. drawLightning then adds the
 * two-frame lightning strips to row 1. All positions are absolute sheet pixels, so the cell order
 * must match the file that cuts the sheet.
 */
#include "BulletSprites.h"

#include "Canvas.h"
#include "Files.h"
#include "Png.h"

#include <cmath>
#include <vector>

namespace zdtools::art
{
namespace
{

constexpr float kCell = static_cast<float>(bulletCell);

// The battle's palette: wood and iron for the archers and the balista, warm
// fire, the mage's blue, the acid's green.
const Color wood = hex(0x8a5a2b);
const Color iron = hex(0x9aa4ad);
const Color feather = hex(0xe8e2d0);
const Color stoneGrey = hex(0x7d7468);
const Color fireCore = hex(0xfff2a8);
const Color fireEdge = hex(0xe2561c);
const Color rocketRed = hex(0xb8322a);
const Color acidGreen = hex(0x7fd13b);
const Color magicBlue = hex(0x6fb6ff);
const Color boltWhite = hex(0xeaf6ff);

// x is the cell's left edge. The shaft runs from x+4 to x+4+length, the head from x+length+2 to
// its tip at x+length+10, and the feathers from x+2 to x+8. With length 18 the tip is at 28,
// inside the 32 cell.
void drawArrow(Canvas& c, float x, float length, float width, Color shaft, Color head)
{
    const float y = kCell / 2.0f;
    c.fill(capsule({x + 4.0f, y}, {x + 4.0f + length, y}, width), shaft);
    c.fill(polygon({{x + length + 2.0f, y - 4.0f},
                    {x + length + 10.0f, y},
                    {x + length + 2.0f, y + 4.0f}}),
           head);
    c.fill(polygon({{x + 2.0f, y - 4.0f}, {x + 8.0f, y}, {x + 2.0f, y + 4.0f}}), feather);
}

void drawRow0(Canvas& c)
{
    const float y = kCell / 2.0f;
    drawArrow(c, 0.0f, 18.0f, 1.0f, wood, iron);
    // Cell 1, the bolt, is a shorter, thicker and darker arrow.
    drawArrow(c, kCell, 16.0f, 2.0f, shade(wood, -0.2f), iron);
    // Cells 2 to 6 hold the stone, flame, rocket with its iron fins, acid and magic orb, each
    // centred about 16 in from its cell's left edge; cell 7 is the spear arrow.
    c.fill(circle({2.0f * kCell + 16.0f, y}, 9.0f),
           radial({2.0f * kCell + 13.0f, y - 3.0f}, 12.0f,
                  {{0.0f, shade(stoneGrey, 0.3f)}, {1.0f, shade(stoneGrey, -0.3f)}}));
    c.fill(ellipse({3.0f * kCell + 16.0f, y}, 12.0f, 7.0f),
           radial({3.0f * kCell + 20.0f, y}, 12.0f, {{0.0f, fireCore}, {1.0f, fireEdge}}), 2.0f);
    c.fill(capsule({4.0f * kCell + 6.0f, y}, {4.0f * kCell + 24.0f, y}, 3.5f), rocketRed);
    c.fill(polygon({{4.0f * kCell + 4.0f, y - 7.0f},
                    {4.0f * kCell + 10.0f, y},
                    {4.0f * kCell + 4.0f, y + 7.0f}}),
           iron);
    c.fill(circle({5.0f * kCell + 16.0f, y}, 8.0f),
           radial({5.0f * kCell + 14.0f, y - 2.0f}, 10.0f,
                  {{0.0f, shade(acidGreen, 0.4f)}, {1.0f, withAlpha(acidGreen, 0.7f)}}),
           1.0f);
    c.fill(circle({6.0f * kCell + 16.0f, y}, 9.0f),
           radial({6.0f * kCell + 16.0f, y}, 10.0f,
                  {{0.0f, boltWhite}, {0.5f, magicBlue}, {1.0f, withAlpha(magicBlue, 0.0f)}}),
           2.0f);
    drawArrow(c, 7.0f * kCell, 14.0f, 1.5f, shade(wood, 0.15f), iron);
}

// A jagged line across the strip; the frame number moves its corners.
void drawLightning(Canvas& c, float x, float width, int frame)
{
    // Row 1's strips are 16 high, so y 40 is their middle line.
    const float y = kCell + 8.0f;
    // There is one corner per 8 pixels: 8 for the 64 wide strip and 4 for the 32 wide one.
    const int corners = static_cast<int>(width / 8.0f);
    Vec2 previous{x, y};
    for (int i = 1; i <= corners; ++i) {
        // Corners alternate 4 above and 4 below the line, and the frame flips the parity, so frame
        // 1 mirrors frame 0. The last corner has no offset, so every strip ends on the middle
        // line, as it starts. Example with width 32, frame 0: corners at y 36, 44, 36, 40.
        const float offset = ((i + frame) % 2 == 0 ? 1.0f : -1.0f) * (i == corners ? 0.0f : 4.0f);
        const Vec2 next{x + width * static_cast<float>(i) / static_cast<float>(corners),
                        y + offset};
        // A wide translucent blue glow goes down first, then a thin white core over it.
        c.fill(capsule(previous, next, 2.2f), withAlpha(magicBlue, 0.6f), 1.5f);
        c.fill(capsule(previous, next, 0.9f), boltWhite);
        previous = next;
    }
}

} // namespace

void writeBulletSprites(const std::filesystem::path& dataDir)
{
    // 256 x 64: eight cells across, two rows.
    Canvas sheet(8 * bulletCell, 2 * bulletCell);
    drawRow0(sheet);
    for (int frame = 0; frame < 2; ++frame) {
        // The long strip's frames sit at x 0 and 64, and the short strip's at 128 and 160, side by
        // side in row 1.
        drawLightning(sheet, 64.0f * static_cast<float>(frame), 64.0f, frame);
        drawLightning(sheet, 128.0f + 32.0f * static_cast<float>(frame), 32.0f, frame);
    }
    writeFile(dataDir, "bullets/bullets.png",
              encodePng(static_cast<uint32_t>(sheet.width()), static_cast<uint32_t>(sheet.height()),
                        sheet.rgba8()));
}

} // namespace zdtools::art
