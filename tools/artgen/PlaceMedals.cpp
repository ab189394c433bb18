// The place medals' strip (see PlaceMedals.h).
#include "PlaceMedals.h"

#include "Canvas.h"
#include "Files.h"
#include "Icons.h"
#include "Palette.h"
#include "Png.h"

#include <string>

namespace zdtools::art
{
namespace
{

namespace pal = palette;

// Place 1 is built here from two capsules: a stem 1 px right of centre and a flag running down and
// left from its top. Other places use the seven-segment digit in the 8 x 14 box around the centre.
Shape figure(int place, Vec2 centre)
{
    const float top = centre.y - 7.0f, bottom = centre.y + 7.0f;
    if (place == 1)
        return unite(capsule({centre.x + 1.0f, top}, {centre.x + 1.0f, bottom}, 1.9f),
                     capsule({centre.x - 3.0f, centre.y - 3.5f}, {centre.x + 1.0f, top}, 1.9f));
    return icons::sevenSegmentDigit(place, centre.x - 4.0f, top, centre.x + 4.0f, bottom, 1.9f);
}

void drawMedal(Canvas& c, int place, Color metal, Color ribbon)
{
    // Cells are 48 px wide: place 1 starts at x 0, place 2 at 48 and place 3 at 96. The disc's
    // centre is 24 px in and 29 px down, so its offset shadow ends at y 47, inside the cell.
    const float left = float((place - 1) * placeMedalSize);
    const Vec2 centre{left + 24.0f, 29.0f};
    // Two straps meeting behind the disc.
    const Shape straps =
        unite(polygon({{left + 9, 1}, {left + 19, 1}, {left + 28, 20}, {left + 19, 22}}),
              polygon({{left + 39, 1}, {left + 29, 1}, {left + 20, 20}, {left + 29, 22}}));
    c.fill(grow(straps, 1.2f), pal::ink);
    c.fill(straps, vertical(1, 22, shade(ribbon, 0.2f), shade(ribbon, -0.25f)));
    c.fill(circle({centre.x, centre.y + 1.5f}, 16.5f), withAlpha(pal::ink, 0.45f), 2.0f);
    c.fill(circle(centre, 16.5f), pal::ink);
    // The 15 px metal disc inside the 16.5 px ink disc leaves a 1.5 px dark rim. Its gradient runs
    // diagonally, light at the upper left and dark at the lower right.
    c.fill(circle(centre, 15.0f),
           linear({centre.x - 14, centre.y - 14}, {centre.x + 14, centre.y + 14},
                  {{0.0f, shade(metal, 0.45f)}, {0.5f, metal}, {1.0f, shade(metal, -0.35f)}}));
    c.fill(outline(circle(centre, 11.5f), 1.2f), withAlpha(shade(metal, -0.45f), 0.8f));
    const Shape number = figure(place, centre);
    c.fill(grow(number, 1.0f), withAlpha(pal::snow, 0.5f));
    c.fill(number, shade(metal, -0.6f));
    c.fill(circle({centre.x - 7.0f, centre.y - 8.0f}, 3.0f), withAlpha(pal::snow, 0.55f));
}

} // namespace

void writePlaceMedals(const std::filesystem::path& dataDir, std::vector<TextureEntry>& textures)
{
    Canvas c(placeMedalSize * 3, placeMedalSize);
    drawMedal(c, 1, pal::gold, pal::ember);
    drawMedal(c, 2, hex(0xC9D1DB), pal::sky);
    drawMedal(c, 3, hex(0xC0793A), pal::grass);
    const std::string side = std::to_string(placeMedalSize);
    // The entry's rectangle, 0 0 48 48, covers the first frame only.
    textures.push_back(
        {"ui/place_medals.png", "ui/place_medals.png", "0 0 " + side + " " + side, "", ""});
    writeFile(
        dataDir, "ui/place_medals.png",
        encodePng(static_cast<uint32_t>(c.width()), static_cast<uint32_t>(c.height()), c.rgba8()));
}

} // namespace zdtools::art
