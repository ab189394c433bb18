// The world map's pictures: the two-page map (the forest, then the frozen
// peaks), the mission button's five looks in one strip, and the gate that
// bars the second world.
#pragma once

#include <filesystem>

namespace zdtools::art
{

inline constexpr int worldMapWidth = 1920;
inline constexpr int worldMapHeight = 640;
// The map is stored at this scale and stretched when drawn: the picture that
// is decoded each time the world map opens stays small.
inline constexpr float worldMapScale = 0.75f;
inline constexpr int missionButtonSize = 80;
inline constexpr int gateWidth = 120;
inline constexpr int gateHeight = 110;

// Writes missionselector/world_map.png, mission_buttons.png and gate.png.
void writeWorldMapPictures(const std::filesystem::path& dataDir);

} // namespace zdtools::art
