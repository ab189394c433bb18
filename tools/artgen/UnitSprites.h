// The enemies' animation sheets: one sheet per unit, with a row per
// animation and facing (idle, attack and death, each in five facings from up
// to down clockwise; the game mirrors the left half) and a column per frame.
// Units read by silhouette and colour: soldiers on foot, machines on wheels,
// flyers with wings and a shadow below, the boss large with a crown.
// All the sheets share one page, units/units_0.png, each at a fixed place
// (game/units.xml cuts the frames there): units of different kinds drawn in
// turn take one draw call, not one per change of kind. The texture list
// names each unit's first frame units/<name>.png (the briefing's icons).
#pragma once

#include "Atlas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zdtools::art
{

inline constexpr int unitFacings = 5;
inline constexpr int unitIdleFrames = 4;
inline constexpr int unitAttackFrames = 4;
inline constexpr int unitDeathFrames = 5;

inline constexpr const char* unitPage = "units/units_0.png";
inline constexpr int unitPageSize = 2048;

struct UnitSheet {
    std::string name; // units/<name>.png: the texture list's name of its first frame
    int frameSize = 48;
    int x = 0; // the sheet's place on the page
    int y = 0;
};

// The sheets the game's units.xml refers to, in unit id order.
const std::vector<UnitSheet>& unitSheets();
// Writes the page with every sheet and adds each unit's first frame to the
// texture list.
void writeUnitSheets(const std::filesystem::path& dataDir, std::vector<TextureEntry>& textures);

} // namespace zdtools::art
