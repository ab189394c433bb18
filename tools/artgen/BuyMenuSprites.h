// The battle's tower menus: the buy-tower buttons (one per kind, with a look
// for a kind the money does not cover and one for a locked kind), the check
// button, the range ellipse, and the pop-up's upgrade, repair and sell
// buttons with their price plate.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> buyMenuSprites();

} // namespace zdtools::art
