// The towers' rank marks drawn over a tower by its sub-level: one strip of
// three frames (one, two and three gold chevrons) on the interface page, so
// the marks share their draws with the bars drawn beside them.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

inline constexpr int rankFrameSize = 14;
inline constexpr int rankFrames = 3;

std::vector<SpriteDef> rankSprites();

} // namespace zdtools::art
