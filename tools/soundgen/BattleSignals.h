// Signals of the battle: the horn that announces a boss wave, the chime of
// the castle's health bought back for coins, and the clank and call of a
// commander taking a tower.
#pragma once

#include "Effects.h"

#include <vector>

namespace zdtools::sound
{

std::vector<Effect> makeBattleSignals();

} // namespace zdtools::sound
