// Spell levels in the profile.
#include "game/magic/MagicLevels.h"

#include "game/magic/MagicDescriptionStorage.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

// Writes level 1 for each spell, indices 0 to magicCount-1, then re-reads the levels.
void resetMagicLevels()
{
    // Without a game state, neither the profile nor the catalogue changes.
    if (g_gameState == nullptr)
        return;
    for (int magic = 0; magic < magicCount; ++magic)
        g_gameState->setInt(formatStateKeyInt(kMagicLevel, magic).c_str(), 1);
    refreshMagicLevels();
}
