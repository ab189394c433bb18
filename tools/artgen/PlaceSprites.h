// The tower places of the battle field, drawn on the towers' page
// (towers/towers.png) below the towers, 96 x 64 cells from row 512: a free
// place is a round stone platform wide enough to stand a tower on (forest and
// snow looks), a place with a bonus the same platform with the bonus's badge
// in its middle (damage a sword, range a target, rapidity a double chevron),
// never a cross. The hot spot of every cell is the platform's centre.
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

} // namespace zdtools::art
