// The spells' sounds: the freeze's icy shimmer, the repair's hammering, the
// resurrection's rising chord and the chime of a spell that is ready again.
#pragma once

#include "Effects.h"

#include <vector>

namespace zdtools::sound
{

std::vector<Effect> makeMagicSounds();

} // namespace zdtools::sound
