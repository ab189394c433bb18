// The tower places of the battle field, drawn on the towers' page
// (towers/towers.png) below the towers, 96 x 64 cells from row 512: a free
// place is a round stone platform wide enough to stand a tower on (forest and
// snow looks), a place with a bonus the same platform with the bonus's badge
// in its middle (damage a sword, range a target, rapidity a double chevron),
// never a cross. The hot spot of every cell is the platform's centre.
//
// Under each place lies its world's ground, drawn whatever stands on it (a
// free platform, a tower, a ruin): a lot of trodden earth ringed with flat
// stones in the forest, of packed snow ringed with frosted stones in the
// snow. Both are 112 x 80 cells from row 832, hot spot (56, 42), so that a
// rim of the lot shows around the platform and around a tower's base.
#pragma once

#include "Canvas.h"

namespace zdtools::art
{

inline constexpr int placeCellWidth = 96;
inline constexpr int placeCellHeight = 64;
inline constexpr int placeRowTop = 512;

// Cells from the left of the row: 0 forest place, 1 snow place, 2 damage,
// 3 range, 4 rapidity.
void drawPlaceSprites(Canvas& page);

inline constexpr int placeGroundWidth = 112;
inline constexpr int placeGroundHeight = 80;
inline constexpr int placeGroundTop = 832;

// Cells from the left of the row: 0 forest ground, 1 snow ground.
void drawPlaceGrounds(Canvas& page);

} // namespace zdtools::art
