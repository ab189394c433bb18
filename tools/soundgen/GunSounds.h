// The sounds of the towers' guns and their hits: a bow's twang, a bolt's
// thud, a flame's roar, a rocket's whoosh, a crackling spark, the humming
// shimmer of a mage's orb, the bubbling of the toxic cloud, and an arrow
// striking.
#pragma once

#include "Effects.h"

#include <vector>

namespace zdtools::sound
{

std::vector<Effect> makeGunSounds();

} // namespace zdtools::sound
