// Entering a tournament's battle (see TournamentBattle.h).
#include "tournament/TournamentBattle.h"

#include "Platform.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "game/BattleSave.h"
#include "game/Game.h"
#include "system/GameState.h"
#include "tournament/TournamentManager.h"
#include "ui/NetworkDialogs.h"

bool startTournamentBattle()
{
    cTournamentManager* manager = getTournamentManager();
    if (manager == nullptr || g_gameState == nullptr || !manager->isTournamentRunning() ||
        manager->getTournamentId() < 0)
        return false;
    const sMapScheme scheme = getTournamentMapScheme(manager->getTournamentId());
    // An empty mission name means no map scheme for this tournament id.
    if (scheme.missionName.empty())
        return false;
    // The current names are kept so they can be restored if the tournament's names are rejected.
    const std::string mission = g_gameState->getMissionName();
    const std::string world = g_gameState->getWorldName();
    if (!g_gameState->setMissionName(scheme.missionName) ||
        (!scheme.levelType.empty() && !g_gameState->setWorldName(scheme.levelType))) {
        Engine::debugPrintString("(WW) Tournament battlefield " + scheme.missionName +
                                 " is not a mission of the game");
        // An empty previous mission name is not restored, but the world name always is.
        if (!mission.empty())
            g_gameState->setMissionName(mission);
        g_gameState->setWorldName(world);
        return false;
    }
    // Reached only when both names were accepted, so a failure leaves the battle save and the
    // tournament flag untouched.
    deleteBattleSave();
    g_gameState->setTournamentBattle(true);
    // The result dialog's replay restarts the battle that runs.
    if (g_gameMode == kGameModeBattle && g_game != nullptr)
        g_game->startMission();
    else
        setGameMode(kGameModeBattle, true);
    return true;
}

void openTournamentFromWorldMap()
{
    cTournamentManager* manager = getTournamentManager();
    // With a closed tournament this returns silently. When offline, only the no-internet dialog is
    // shown.
    if (manager == nullptr || !isTournamentOpen() || showNoInternetDialogIfOffline())
        return;
    // Both a tournament that is not running and a failed start show the server error dialog.
    if (!manager->isTournamentRunning() || !startTournamentBattle())
        showServerErrorDialog();
}
