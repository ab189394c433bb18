// The battle interface's small sprites: the pieces drawn over each unit or
// tower (bars, the heart, the upgrade mark) and the large wave-number digits.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

// The pieces drawn per unit or tower; they go on one atlas page together with
// the rank marks, so that the bars of any number of units take one draw.
std::vector<SpriteDef> unitHudSprites();
std::vector<SpriteDef> waveDigitSprites();

} // namespace zdtools::art
