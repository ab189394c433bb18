/*
 * Serves the battle's map host from the running game's camera, towers manager, battle texts, game
 * state and sound manager; when one is missing its part does nothing, or for the camera, the point
 * comes back unchanged.
 */
#include "game/map/BattleMapHost.h"

#include "common/GameObjects.h"
#include "effects/BattleTexts.h"
#include "game/BattleCamera.h"
#include "game/Game.h"
#include "game/towers/TowersManager.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"

#include <algorithm>

Engine::cVector2 cBattleMapHost::screenToField(const Engine::cVector2& screen) const
{
    return battleCameraHolder != nullptr ? battleCameraHolder->screenToWorld(screen) : screen;
}

bool cBattleMapHost::isTowerPopupOpen() const
{
    const cGame* game = cGame::get();
    return game != nullptr && game->getTowersManager() != nullptr &&
           game->getTowersManager()->isInfoOpen();
}

void cBattleMapHost::payCoins(const Engine::cVector2& at, int coins)
{
    playSound("money_saund");
    if (const cGame* game = cGame::get(); game != nullptr && game->getBattleTexts() != nullptr)
        game->getBattleTexts()->addNumber(cBattleTexts::kField, coins, at);
    // Money never drops below 0: 10 coins plus a payment of -25 leaves 0.
    if (g_gameState != nullptr)
        g_gameState->setGameMoney(std::max(0, g_gameState->getGameMoney() + coins));
}

void cBattleMapHost::playSound(const std::string& name)
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(name, false);
}

cBattleMapHost& getBattleMapHost()
{
    // Made on the first call and shared by every later caller.
    static cBattleMapHost host;
    return host;
}
