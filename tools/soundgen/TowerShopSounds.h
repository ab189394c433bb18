// The towers shop's sounds: a bright two-note chime when a node gains a
// level, and a rising three-note arpeggio with a shimmer when a branch opens.
#pragma once

#include "Effects.h"

#include <vector>

namespace zdtools::sound
{

std::vector<Effect> makeTowerShopSounds();

} // namespace zdtools::sound
