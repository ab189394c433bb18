// The battle maps' pictures, maps/<name>.png: the castle's place marker,
// trees and rocks, and the neutral buildings that pay coins when clicked (a
// windmill whose sails turn, farmhouses). Each is one whole picture, since
// map objects animate over their own strips. The levels' grounds are drawn
// with their roads by LevelBackgrounds.
#pragma once

#include <filesystem>

namespace zdtools::art
{

inline constexpr int millFrames = 4;

// Writes every map picture below maps/.
void writeMapPictures(const std::filesystem::path& dataDir);

} // namespace zdtools::art
