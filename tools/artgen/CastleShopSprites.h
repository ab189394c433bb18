// The castle-and-magic shop's pictures: a tile per castle upgrade (stockade,
// castle tower, thick walls, field towers, experience, early waves) in its
// out, pressed and disabled looks, the selection frame, the glow behind an
// upgrade that can be bought, and the chain arrow (lit and unlit) from an
// upgrade to the one it opens. They share a page of their own.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> castleShopSprites();

} // namespace zdtools::art
