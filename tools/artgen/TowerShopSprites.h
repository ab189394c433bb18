// The towers shop's pictures: the page panel, the round node tile with its
// locked look, the selection ring, the last-level tick, the tab lock and the
// attention ring, and the buy button in its three looks.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> towerShopSprites();

} // namespace zdtools::art
