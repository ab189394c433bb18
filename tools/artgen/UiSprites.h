// The interface sprites: buttons in their out, pressed and disabled looks,
// round pictogram buttons, panels and nine-piece frames, icons and controls.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> uiSprites();

} // namespace zdtools::art
