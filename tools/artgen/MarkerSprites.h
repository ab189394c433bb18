// The entry-point markers' icons: one round badge per unit id (0-8), a bigger
// crowned one for the boss of each, and the entry rows' pointer.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

// "game/marker_<id>.png", "game/marker_<id>_boss.png", "game/marker_pointer.png".
std::vector<SpriteDef> markerSprites();

} // namespace zdtools::art
