// The spell levels a profile has bought, kept under "magic_%d_level" for the
// four spells (0 meteor, 1 resurrection, 2 freeze, 3 repair). The spells'
// values per level are in the catalogue (MagicDescriptionStorage.h).
#pragma once

constexpr int magicCount = 4;

// Every spell back at level 1, in the profile and in the catalogue.
void resetMagicLevels();
