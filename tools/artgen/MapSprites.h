// The battle maps' pictures, maps/<name>.png: the ground of each world, the
// castle's place marker, trees and rocks, and the two neutral buildings that
// pay coins when clicked (a windmill whose sails turn, a farmhouse). Each is
// one whole picture, since map objects animate over their own strips.
#pragma once

#include <filesystem>

namespace zdtools::art
{

inline constexpr int mapWidth = 1024;
inline constexpr int mapHeight = 768;
inline constexpr int millFrames = 4;

// Writes every map picture below maps/.
void writeMapPictures(const std::filesystem::path& dataDir);

} // namespace zdtools::art
