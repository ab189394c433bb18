// The tool tip's speech bubble (end caps, a middle tile, arrows pointing up
// and down) and the radial progress bar's dial.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> tipAndDialSprites();

} // namespace zdtools::art
