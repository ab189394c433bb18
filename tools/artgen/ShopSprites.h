// The stars shop's own pictures: the board the two tabs stand on and the tab
// buttons (released, selected, locked). The tabs' pages draw their own.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> shopSprites();

} // namespace zdtools::art
