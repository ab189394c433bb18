// The sounds of the battle's enemies and map: soldiers and machines falling,
// the coins a neutral building pays, and the creak of a clicked mill.
#pragma once

#include "Effects.h"

#include <vector>

namespace zdtools::sound
{

std::vector<Effect> makeEnemySounds();

} // namespace zdtools::sound
