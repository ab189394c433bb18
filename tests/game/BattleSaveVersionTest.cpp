// A mission start deletes a battle save while the profile's "save_version" is
// older than the save's layout. The profile therefore has to hold the new
// version before a new save lands: a player whose profile never saved a battle
// and whose game is killed right after the save lands must still be offered
// the battle back. And a save deleted for its version says so in the log.
#include "support/ReportingChild.h"
#include "support/game/BattleTestSupport.h"

#include "file/FileServices.h"
#include "game/BattleSave.h"
#include "system/GameStateKeys.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

using battletest::cBattleWorld;

constexpr int kSavedWave = 1;
constexpr int kSavedMoney = 1234;

// Plays the first wave, clears the field and starts the next wave with a
// save, as the wave bar does once every enemy is killed.
bool startASavingWave(cBattleWorld& battle)
{
    battle.game->setPaused(false);
    if (!battle.clearTheField())
        return false;
    g_gameState->setGameMoney(kSavedMoney);
    return battle.game->startWave(kSavedWave, true);
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(BattleSaveVersion, AKillRightAfterAFirstSaveLandsLeavesABattleToResume)
{
    cBattleWorld battle;
    const zdtest::sReportingChild child = zdtest::startReportingChild([&](int) {
        battle.start();
        ASSERT_EQ(g_gameState->getInt(getStateKey(kSaveVersion), 0), 0)
            << "the profile must never have saved a battle";
        // The process ends the moment the battle save is in place, before
        // anything else the save would write after it.
        Engine::fileServices().fileReplaced = [](const std::string& path) {
            if (endsWith(path, ".save"))
                ::_exit(0);
        };
        startASavingWave(battle);
        ::_exit(3);
    });
    ASSERT_GE(child.pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    ::close(child.reportFd);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child ended before its save landed: " << status;

    battle.start();
    EXPECT_EQ(g_gameState->getWaveIndex(), kSavedWave);
    EXPECT_EQ(g_gameState->getGameMoney(), kSavedMoney);
    EXPECT_TRUE(battleSaveExists());
    EXPECT_EQ(battle.debugLinesWith("older layout"), 0);
}

TEST(BattleSaveVersion, ASaveOfAnOlderLayoutIsDeletedWithALineNamingIt)
{
    cBattleWorld battle;
    battle.start();
    ASSERT_TRUE(startASavingWave(battle));
    ASSERT_TRUE(battleSaveExists());
    const std::string path = getBattleSavePath();
    g_gameState->setInt(getStateKey(kSaveVersion), 1);
    g_gameState->SaveGame();
    battle.stop();

    battle.start();
    EXPECT_FALSE(battleSaveExists());
    EXPECT_EQ(g_gameState->getWaveIndex(), 0);
    EXPECT_EQ(battle.debugLinesWith("(WW) Battle save " + path +
                                    " has an older layout (save_version 1); it is deleted"),
              1);

    // A start without a save to delete says nothing of it.
    battle.stop();
    battle.start();
    EXPECT_EQ(battle.debugLinesWith("older layout"), 1);
}
