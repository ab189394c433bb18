// The battle counters' own pictures, on the interface page: the mission's
// result as a row of three stars (game/hud/result_stars_empty.png, three
// dark star slots, and game/hud/result_stars_full.png, three gold stars the
// result bar cuts to the stars still held), and the wave counter's icon
// (game/hud/wave_icon.png, two crossed swords).
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

inline constexpr int resultStarsWidth = 102;
inline constexpr int resultStarsHeight = 32;

std::vector<SpriteDef> fieldHudSprites();

} // namespace zdtools::art
