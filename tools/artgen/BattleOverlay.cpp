// The battle's vignette (see BattleOverlay.h).
#include "BattleOverlay.h"

#include "Canvas.h"
#include "Files.h"
#include "Palette.h"
#include "Png.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zdtools::art
{
namespace
{

// Nothing darkens inside this rounded measure, so the middle of the field,
// where the fights are, keeps its colours.
constexpr float clearInside = 0.5f;
// The measure of the very corner: the darkest place.
const float cornerMeasure = std::cbrt(2.0f);

float smoothStep(float from, float to, float x)
{
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

void writeBattleOverlay(const std::filesystem::path& dataDir, std::vector<TextureEntry>& textures)
{
    Canvas c(battleOverlayWidth, battleOverlayHeight);
    for (int y = 0; y < battleOverlayHeight; ++y) {
        for (int x = 0; x < battleOverlayWidth; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * 2.0f / battleOverlayWidth - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) * 2.0f / battleOverlayHeight - 1.0f;
            // A cube measure rounds the darkening into the screen's shape:
            // the edges darken along their length, the corners most.
            const float measure = std::cbrt(std::abs(u * u * u) + std::abs(v * v * v));
            const float dark = smoothStep(clearInside, cornerMeasure, measure);
            c.blendPixel(x, y, withAlpha(palette::ink, battleOverlayMaxAlpha), dark);
        }
    }
    const std::string name = "game/overlay.png";
    writeFile(
        dataDir, name,
        encodePng(static_cast<uint32_t>(c.width()), static_cast<uint32_t>(c.height()), c.rgba8()));
    textures.push_back(
        {name, name,
         "0 0 " + std::to_string(battleOverlayWidth) + " " + std::to_string(battleOverlayHeight),
         "", ""});
}

} // namespace zdtools::art
