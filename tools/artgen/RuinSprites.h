// What a destroyed tower leaves on its place, one look per world, drawn on the
// towers' page (towers/towers.png) in row 3 of its 64 x 64 cells: column 0
// the forest's ruin (cracked base, broken wall stubs, a charred beam, moss and
// a fallen green pennant), column 1 the snow's (the same wreck under snow
// caps and a drift). The hot spot is the middle of the fallen tower's base
// (32, 40), where the tower's platform stood.
#pragma once

#include "Canvas.h"

namespace zdtools::art
{

inline constexpr int ruinCell = 64;
inline constexpr int ruinRowTop = 3 * ruinCell;

// Column 0 forest, column 1 snow.
void drawRuinSprites(Canvas& page);

} // namespace zdtools::art
