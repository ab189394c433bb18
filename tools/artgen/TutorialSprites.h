// The game guide's pictures: four arrows (each pointing into a corner), the
// assistant, a young wizard who slides in from the side, and the speech
// bubble beside him.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

// "ui/guide_arrow_lt.png" (and _rt, _lb, _rb), "ui/guide_assistant.png",
// "ui/guide_bubble.png".
std::vector<SpriteDef> tutorialSprites();

} // namespace zdtools::art
