// The enemies' animation sheets: one picture per unit, units/<name>.png, with
// a row per animation and facing (idle, attack and death, each in five
// facings from up to down clockwise; the game mirrors the left half) and a
// column per frame. Units read by silhouette and colour: soldiers on foot,
// machines on wheels, flyers with wings and a shadow below, the boss large
// with a crown.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zdtools::art
{

inline constexpr int unitFacings = 5;
inline constexpr int unitIdleFrames = 4;
inline constexpr int unitAttackFrames = 4;
inline constexpr int unitDeathFrames = 5;

struct UnitSheet {
    std::string name; // units/<name>.png
    int frameSize = 48;
};

// The sheets the game's units.xml refers to, in unit id order.
const std::vector<UnitSheet>& unitSheets();
// Writes units/<name>.png for every sheet.
void writeUnitSheets(const std::filesystem::path& dataDir);

} // namespace zdtools::art
