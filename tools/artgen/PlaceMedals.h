// The medals of the first three places in the friends' rankings: one strip of
// three 48 x 48 frames, gold, silver and bronze, each a disc on a ribbon with
// its place's figure.
#pragma once

#include "Atlas.h"

#include <filesystem>
#include <vector>

namespace zdtools::art
{

inline constexpr int placeMedalSize = 48;

// Writes ui/place_medals.png, a whole picture of its own: the rows move the
// sprite's rectangle along the strip, which an atlas page would not allow.
// Its texture list entry is the first frame.
void writePlaceMedals(const std::filesystem::path& dataDir, std::vector<TextureEntry>& textures);

} // namespace zdtools::art
