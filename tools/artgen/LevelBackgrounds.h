// The battle levels' ground pictures: one 1024 x 768 picture per level,
// game/worlds/backgrounds/<level>.png, with the roads drawn along the same
// curves the level's enemy paths follow, and the small footprint marks of
// game/dissolvings.xml (game/dissolvings/<name>.png).
#pragma once

#include <filesystem>

namespace zdtools::art
{

inline constexpr int levelBackgroundWidth = 1024;
inline constexpr int levelBackgroundHeight = 768;

void writeLevelBackgrounds(const std::filesystem::path& dataDir);

} // namespace zdtools::art
