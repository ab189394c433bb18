// Castle upgrade levels in the profile.
#include "game/castle/CastleUpgradeLevels.h"

#include "system/GameState.h"
#include "system/GameStateKeys.h"

void resetCastleUpgrades()
{
    if (g_gameState == nullptr)
        return;
    for (int upgrade = 0; upgrade < castleUpgradeCount; ++upgrade)
        g_gameState->setInt(formatStateKeyInt(kCastleUpgradeLevel, upgrade).c_str(), 0);
}
