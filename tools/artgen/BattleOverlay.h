// The battle's overlay: a soft vignette stretched over the whole screen above
// the field. It darkens the corners and, less, the edges of the field so the
// eye rests on the middle, and leaves the middle itself untouched.
#pragma once

#include "Atlas.h"

#include <filesystem>
#include <vector>

namespace zdtools::art
{

// Small, in the screen's 3:2 shape; the battle stretches it smoothly.
inline constexpr int battleOverlayWidth = 96;
inline constexpr int battleOverlayHeight = 64;
// The most any texel darkens what lies under it (the corners reach it).
inline constexpr float battleOverlayMaxAlpha = 0.3f;

// Writes game/overlay.png, a whole picture of its own so that the stretched
// edge never samples a neighbour on an atlas page, and lists it.
void writeBattleOverlay(const std::filesystem::path& dataDir, std::vector<TextureEntry>& textures);

} // namespace zdtools::art
