// The magic panel's pictures: a round button per spell (meteor, resurrection,
// freeze, repair) in its out, pressed and disabled looks, the frame ring the
// cooldown fills, the ring that marks the aimed spell, and the falling rock's
// picture. They join the interface atlas.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> magicSprites();

} // namespace zdtools::art
