// The tournament entries of the world map and the main menu: without a
// tournament manager nothing opens (the menu keeps its hint); with one, the
// running tournament's battle starts on the battlefield of its id as a
// tournament battle, a tournament that does not run shows the server error, and
// tournaments not yet open to the player open nothing. The shutdown deletes the
// manager and clears its pointer.
#include "support/BuildPaths.h"
#include "support/missionselector/MissionTestSupport.h"
#include "support/platform/ScopedEnv.h"
#include "support/tournament/TournamentTestSupport.h"

#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "missionselector/SelectionManager.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "tournament/TournamentManager.h"
#include "ui/DialogsManager.h"
#include "ui/SimpleDialog.h"
#include "ui/ToolTip.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using zdtest::missions::cMissionWorld;
using zdtest::tournament::cRecordingRequests;
using zdtest::tournament::cSettableLogin;

class WorldMapTournamentTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        env.set("ZIRUDORAVE_NETWORK", "on");
        for (const char* path : {"options/server_error_dialog.xml", "options/nointernet.xml"})
            world.menu.world.writeData(
                path, fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path));
        world.menu.world.writeData("missionselector/map_schemes.xml",
                                   "<map_schemes><forest_2 level_type=\"dangerousForest\"/>"
                                   "<winter_1 level_type=\"winter_world\"/></map_schemes>");
        world.start(true);
        appSettingsMap.insert_or_assign("mission_to_open_tournamnet", std::u16string(1, u'1'));
        g_gameState->setInt("main_mission_opened", 1);
        g_gameMode = kGameModeMissionSelection;
    }
    // A manager whose service runs tournament id; the shutdown deletes it.
    cTournamentManager& makeManager(int32_t id, bool running)
    {
        auto* manager = new cTournamentManager(&requests, &login);
        sTournamentInfo info;
        info.tournamentId = id;
        info.running = running;
        info.secondsLeft = 600.0f;
        manager->applyTournamentInfo(info);
        return *manager;
    }
    static bool serverErrorShown()
    {
        for (const cTemplateDialog* dialog : g_dialogsManager->getStack()) {
            if (dynamic_cast<const cSimpleDialog*>(dialog) != nullptr)
                return true;
        }
        return false;
    }

    cScopedEnv env;
    cRecordingRequests requests;
    cSettableLogin login;
    cMissionWorld world;
};

} // namespace

TEST_F(WorldMapTournamentTest, WithoutAManagerNothingOpens)
{
    g_selectionManager->openTournament();
    EXPECT_EQ(g_gameMode, kGameModeMissionSelection);
    EXPECT_TRUE(g_dialogsManager->getStack().empty());
    EXPECT_FALSE(g_gameState->isTournamentBattle());
}

TEST_F(WorldMapTournamentTest, TheRunningTournamentsBattleStartsOnItsBattlefield)
{
    makeManager(3, true);
    g_selectionManager->openTournament();
    EXPECT_EQ(g_gameMode, kGameModeBattle);
    EXPECT_TRUE(g_gameState->isTournamentBattle());
    EXPECT_EQ(g_gameState->getMissionName(), "winter_1");
    EXPECT_EQ(g_gameState->getWorldName(), "winter_world");
}

TEST_F(WorldMapTournamentTest, NoRunningTournamentShowsTheServerErrorAndAClosedOneNothing)
{
    cTournamentManager& manager = makeManager(3, false);
    g_selectionManager->openTournament();
    EXPECT_EQ(g_gameMode, kGameModeMissionSelection);
    EXPECT_TRUE(serverErrorShown());
    g_dialogsManager->removeAll();

    // Running, but the login is not usable: not running for the player.
    sTournamentInfo four;
    four.tournamentId = 4;
    four.running = true;
    four.secondsLeft = 600.0f;
    manager.applyTournamentInfo(four);
    login.state = 0;
    g_selectionManager->openTournament();
    EXPECT_TRUE(serverErrorShown());
    g_dialogsManager->removeAll();
    login.state = 1;

    g_gameState->setInt("main_mission_opened", 0);
    g_selectionManager->openTournament();
    EXPECT_TRUE(g_dialogsManager->getStack().empty());
    EXPECT_EQ(g_gameMode, kGameModeMissionSelection);
}

TEST_F(WorldMapTournamentTest, TheMenusButtonOpensTheTournamentOnlyWithAManager)
{
    g_gameMode = kGameModeMainMenu;
    g_mainMenu->openTournament();
    EXPECT_EQ(g_gameMode, kGameModeMainMenu);
    makeManager(4, true);
    g_mainMenu->openTournament();
    EXPECT_EQ(g_gameMode, kGameModeBattle);
    EXPECT_EQ(g_gameState->getMissionName(), "forest_2");
    EXPECT_TRUE(g_gameState->isTournamentBattle());
}

TEST_F(WorldMapTournamentTest, TheShutdownDeletesTheManagerAndClearsItsPointer)
{
    makeManager(4, true);
    world.menu.stop();
    EXPECT_EQ(getTournamentManager(), nullptr);
}
