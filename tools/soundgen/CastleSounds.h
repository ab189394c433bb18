// The castle's sounds: the shield that a bought protection raises over it.
#pragma once

#include "Effects.h"

#include <vector>

namespace zdtools::sound
{

std::vector<Effect> makeCastleSounds();

} // namespace zdtools::sound
