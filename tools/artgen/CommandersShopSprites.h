// The commanders screens: the commander and invitation cards of the list, the
// avatar frame, the skill slots in their three looks, the arrows that link a
// skill to the one it needs, the selection frame, the last-level tick, the
// "new" badge and the skill point.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> commandersShopSprites();

} // namespace zdtools::art
