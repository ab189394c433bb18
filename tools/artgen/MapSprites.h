// The battle maps' pictures: the castle's place marker (maps/castle_place.png),
// trees and rocks, and the neutral buildings that pay coins when clicked (a
// windmill whose sails turn, farmhouses). The objects share one page,
// maps/objects_0.png, so that the field's objects, drawn in the order of
// their feet, take one draw call; the texture list names each after its
// picture (maps/pine.png ...). The levels' grounds are drawn with their roads
// by LevelBackgrounds.
#pragma once

#include "Atlas.h"

#include <filesystem>
#include <vector>

namespace zdtools::art
{

inline constexpr int millFrames = 4;

inline constexpr const char* mapObjectsPage = "maps/objects_0.png";
inline constexpr int mapObjectsPageWidth = 512;
inline constexpr int mapObjectsPageHeight = 256;

// Writes the map pictures below maps/ and adds the objects' places to the
// texture list.
void writeMapPictures(const std::filesystem::path& dataDir, std::vector<TextureEntry>& textures);

} // namespace zdtools::art
