// The battle interface's small sprites: unit bars, the heart, the upgrade
// mark and the large wave-number digits.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> hudSprites();

} // namespace zdtools::art
