// The page markers' strip (see PageMarkerPicture.h).
#include "PageMarkerPicture.h"

#include "Canvas.h"
#include "Files.h"
#include "Palette.h"
#include "Png.h"

namespace zdtools::art
{

void writePageMarkerPicture(const std::filesystem::path& dataDir)
{
    using namespace palette;
    const float size = static_cast<float>(pageMarkerSize);
    // Two 24 x 24 frames side by side: the lit gem at x 0 to 24, then the dim one at 24 to 48.
    Canvas c(pageMarkerSize * 2, pageMarkerSize);
    const float radius = size * 0.5f - 3.0f;
    for (int frame = 0; frame < 2; ++frame) {
        const Vec2 centre{size * (static_cast<float>(frame) + 0.5f), size * 0.5f};
        const bool lit = frame == 0;
        // Layers for each frame: a translucent ink disc 1.5 px lower as a shadow, the ink disc of
        // radius 9, and the gem 1.5 px smaller so a dark rim shows. A highlight up and to the left
        // comes last, brighter on the lit frame.
        c.fill(circle({centre.x, centre.y + 1.5f}, radius), withAlpha(ink, 0.45f), 2.0f);
        c.fill(circle(centre, radius), ink);
        c.fill(circle(centre, radius - 1.5f),
               lit ? vertical(centre.y - radius, centre.y + radius, shade(gold, 0.35f), goldDark)
                   : vertical(centre.y - radius, centre.y + radius, mist, slate));
        c.fill(circle({centre.x - radius * 0.3f, centre.y - radius * 0.35f}, radius * 0.28f),
               withAlpha(snow, lit ? 0.8f : 0.35f));
    }
    writeFile(
        dataDir, "ui/page_marker.png",
        encodePng(static_cast<uint32_t>(c.width()), static_cast<uint32_t>(c.height()), c.rgba8()));
}

} // namespace zdtools::art
