// The spell levels a profile has bought, kept under "magic_%d_level" for the
// four spells (0 meteor, 1 resurrection, 2 freeze, 3 repair). The magic table
// of game/magic.xml and the panel come with the battle's spells.
#pragma once

constexpr int magicCount = 4;

// Every spell back at level 1.
void resetMagicLevels();
