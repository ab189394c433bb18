// The castle upgrade levels a profile has bought, kept under
// "castle_upgrade_%d_level" for the six upgrade kinds. The upgrade catalogue
// of game/castle.xml comes with the castle.
#pragma once

constexpr int castleUpgradeCount = 6;

// Every upgrade back at level 0.
void resetCastleUpgrades();
