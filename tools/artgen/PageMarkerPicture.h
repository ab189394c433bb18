// The page markers under paged screens (the world map, the more-games grid):
// one strip of two 24 x 24 frames, the current page's lit gold gem first,
// then the dim slate gem of the other pages.
#pragma once

#include <filesystem>

namespace zdtools::art
{

inline constexpr int pageMarkerSize = 24;

// Writes ui/page_marker.png, a whole picture of its own: frame animations
// cut their strips from whole pictures, never from atlas pages.
void writePageMarkerPicture(const std::filesystem::path& dataDir);

} // namespace zdtools::art
