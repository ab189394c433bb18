// The achievement badges: one round medal per symbol and tier (1 bronze,
// 2 silver, 3 gold), named "ui/badge_<symbol>_<tier>.png", 64 x 64. The
// achievements file gives each achievement the badge of its family and level.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> achievementBadges();

} // namespace zdtools::art
