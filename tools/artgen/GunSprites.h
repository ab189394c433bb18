// The turning guns of the archer, flame and mage towers and of the castle's
// tower, seen from above, for towers/towers.png: per gun and direction (0 up,
// then clockwise by 45 degrees up to 4, down) a loaded and a released look.
// A gun's idle animation shows the loaded look; its attack animation plays
// the released look and then the loaded one, over the gun's reload.
#pragma once

#include "Canvas.h"

namespace zdtools::art
{

enum class eGun { bow, nozzle, rockets, staff };

// One 64 x 64 cell: the gun centred, pointing along the direction.
Canvas gunCell(eGun gun, int direction, bool loaded);

} // namespace zdtools::art
