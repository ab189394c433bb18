// The battle scene on a small level: the paused start at the first wave, the
// field's fixed steps and their bound, pause and speed, a battle without
// towers lost to the castle's fall, enemies of every unit id from spawn to
// death, the battle save written at a wave start and resumed, damaged saves
// refused, and missions that cannot start.
#include "support/game/BattleTestSupport.h"

#include "game/BattleSave.h"
#include "game/castle/Castle.h"
#include "game/level/World.h"
#include "game/units/EnemiesManager.h"
#include "help/TutorialManager.h"
#include "interfaces/IFileManager.h"
#include "options/DefectiveProfileDlg.h"
#include "system/GameStateKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace
{

using battletest::cBattleWorld;

class GameTest : public ::testing::Test
{
  protected:
    cWorld& world() { return *battle.game->getWorld(); }
    cEnemiesManager& enemies() { return *battle.game->getEnemiesManager(); }
    cCastle& castle() { return *world().getCastle(); }
    void play()
    {
        battle.game->setPaused(false);
        battle.game->setFastSpeed(false);
    }
    // Every live enemy takes a deadly hit.
    void killAll()
    {
        for (const auto& enemy : enemies().getEnemies()) {
            if (enemy->isAlive())
                enemy->damage(1e6f, cEnemyBase::kPlain, nullptr);
        }
    }
    void plantSave(const std::vector<uint8_t>& bytes)
    {
        std::unique_ptr<Engine::iFile> file =
            Engine::iFileManager::instance()->openCryptFile(getBattleSavePath(), true);
        ASSERT_EQ(file->write(bytes.data(), int(bytes.size())), int(bytes.size()));
        file->close();
    }

    cBattleWorld battle;
};

TEST_F(GameTest, AMissionStartsPausedAtItsFirstWave)
{
    battle.start();
    ASSERT_EQ(cGame::get(), battle.game.get());
    EXPECT_EQ(battle.game->getState(), 0);
    EXPECT_EQ(world().getWavesCount(), 3);
    EXPECT_EQ(g_gameState->getWaveIndex(), 0);
    EXPECT_TRUE(g_gameState->isPaused());
    EXPECT_FALSE(g_gameState->isFastSpeed());
    EXPECT_EQ(g_gameState->getString(getStateKey(kLastPlayedMission), ""), "m1");
    // Paused, the field stands: no enemy is spawned however long it waits.
    for (int i = 0; i < 120; ++i)
        battle.game->update(1.0f / 60.0f);
    EXPECT_TRUE(enemies().getEnemies().empty());
    battle.game.reset();
    EXPECT_EQ(cGame::get(), nullptr);
}

TEST_F(GameTest, BattleTimeIsCutIntoStepsOfASixtiethAtMostAndBounded)
{
    battle.start();
    play();
    struct sCase {
        float time;
        bool fast;
        long steps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<sCase> cases = {
        {0.05f, false, 3},
        {1.0f / 60.0f, false, 1},
        {0.0f, false, 0},
        {-1.0f, false, 0},
        {nan, false, 0},
        // A stall of ten seconds runs only the steps of one bounded frame:
        // 1 / MinFps (15) at normal speed, twice that at the fast speed of 2.
        {10.0f, false, 4},
        {10.0f, true, 8},
    };
    for (const sCase& c : cases) {
        battle.game->setFastSpeed(c.fast);
        const long before = battle.game->getStepCount();
        battle.game->updateBattle(c.time);
        EXPECT_EQ(battle.game->getStepCount() - before, c.steps) << c.time << " fast " << c.fast;
    }
}

TEST_F(GameTest, PauseAndSpeedFollowThePlayControls)
{
    battle.start();
    struct sCase {
        bool paused;
        bool fast;
        bool pausedAfter;
        bool fastAfter;
    };
    // Play leaves the pause and the fast speed, and pauses when neither is on.
    const std::vector<sCase> cases = {
        {true, false, false, false},
        {true, true, false, false},
        {false, true, false, false},
        {false, false, true, false},
    };
    for (const sCase& c : cases) {
        g_gameState->setPaused(c.paused);
        g_gameState->setFastSpeed(c.fast);
        battle.game->togglePause();
        EXPECT_EQ(g_gameState->isPaused(), c.pausedAfter) << c.paused << c.fast;
        EXPECT_EQ(g_gameState->isFastSpeed(), c.fastAfter) << c.paused << c.fast;
    }
    // Leaving the pause completes the lesson that teaches it.
    EXPECT_TRUE(g_gameState->getTutorialManager()->isTutorialComplete(4));
}

TEST_F(GameTest, WhileAConfirmationIsOpenTheFieldStandsStill)
{
    battle.start();
    play();
    battle.game->confirmExit();
    ASSERT_NE(battle.game->getConfirmation(), nullptr);
    const long steps = battle.game->getStepCount();
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(battle.game->update(1.0f / 60.0f), 0);
    EXPECT_EQ(battle.game->getStepCount(), steps);
    EXPECT_EQ(battle.debugLinesWith("game/confirmation_exit.xml is not there"), 0);
    // A layout that is missing asks nothing and leaves the battle running.
    battle.game->confirmRestart();
    EXPECT_EQ(battle.debugLinesWith("game/confirmation_restart.xml is not there"), 1);
}

// Whatever the battle's speed when the game leaves it, the map after it runs
// neither paused nor fast.
TEST_F(GameTest, LeavingTheBattleEndsThePauseAndTheFastSpeed)
{
    battle.start();
    const struct {
        bool paused;
        bool fast;
    } cases[] = {{true, false}, {true, true}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        g_gameState->setPaused(c.paused);
        g_gameState->setFastSpeed(c.fast);
        battle.game->onLeft();
        EXPECT_FALSE(g_gameState->isPaused()) << c.paused << c.fast;
        EXPECT_FALSE(g_gameState->isFastSpeed()) << c.paused << c.fast;
    }
}

TEST_F(GameTest, CallingTheNextWaveEarlyPaysAndStartsIt)
{
    battle.start();
    play();
    const int money = g_gameState->getGameMoney();
    const int base = world().getInvokeMoney();
    const int presses = g_gameState->getInt("count_press_on_next_wave_button", 0);
    battle.game->invokeNextWave();
    EXPECT_EQ(g_gameState->getWaveIndex(), 1);
    EXPECT_EQ(world().getCurrentWaveIndex(), 1);
    // Nothing of the bar has filled: the whole base money, at least 1.
    EXPECT_EQ(g_gameState->getGameMoney() - money, std::max(1, base));
    EXPECT_EQ(g_gameState->getInt("count_press_on_next_wave_button", 0), presses + 1);
    // Nobody was killed: the early call writes no save.
    EXPECT_FALSE(battleSaveExists());
}

TEST_F(GameTest, WithoutTowersTheCastleFallsAndTheBattleIsLost)
{
    battle.start();
    play();
    ASSERT_TRUE(battle.runUntil([&] { return castle().isDestroyed(); }));
    // The fall is final at the next step; the frame after it leaves.
    int answer = 0;
    for (int i = 0; i < 3 && answer != 1; ++i)
        answer = battle.game->update(1.0f / 60.0f);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(battle.debugLinesWith("The mission ends in defeat"), 1);
    EXPECT_FALSE(battleSaveExists());
}

TEST_F(GameTest, EnemiesOfEveryUnitIdSpawnWalkAttackAndDie)
{
    battle.start();
    g_gameState->setMissionName("m2");
    ASSERT_TRUE(battle.game->startMission());
    play();
    castle().resurrect(0.0f, 1e6f);
    std::set<int> spawned;
    std::set<int> attacking;
    const bool allAttack = battle.runUntil([&] {
        for (const auto& enemy : enemies().getEnemies()) {
            spawned.insert(enemy->getUnitId());
            if (enemy->isAttackingCastle() && enemy->getProgress() > 0.0f)
                attacking.insert(enemy->getUnitId());
        }
        return attacking.size() == 9;
    });
    EXPECT_TRUE(allAttack) << spawned.size() << " spawned, " << attacking.size() << " attack";
    const int moneyBefore = g_gameState->getGameMoney();
    // The wagon lets out its two goblins when it dies: they die too.
    ASSERT_TRUE(battle.runUntil([&] {
        killAll();
        return enemies().getEnemies().empty() && enemies().getQueued().empty();
    }));
    EXPECT_GE(g_gameState->getGameMoney() - moneyBefore, 9 * 5);
    EXPECT_GT(battle.game->getScore(), 0.0f);
    // The last enemy of the only wave is gone: the battle is won.
    ASSERT_TRUE(battle.runUntil([&] { return battle.game->getState() == 1; }, 120));
    EXPECT_EQ(battle.game->update(1.0f / 60.0f), 1);
    EXPECT_EQ(battle.debugLinesWith("The mission ends in victory"), 1);
}

TEST_F(GameTest, AWaveStartWritesTheSaveAndTheNextStartResumesThere)
{
    battle.start();
    play();
    castle().resurrect(0.0f, 1e6f);
    ASSERT_TRUE(battle.runUntil([&] { return world().noWaveSpawning(); }));
    killAll();
    battle.game->update(1.0f / 60.0f);
    castle().takeDamage(0.0f);
    g_gameState->setGameMoney(777);
    ASSERT_TRUE(battle.game->startWave(1, true));
    ASSERT_TRUE(battleSaveExists());

    sBattleSaveData save;
    ASSERT_TRUE(readBattleSave(save));
    EXPECT_EQ(save.mission, "m1");
    EXPECT_EQ(save.wave, 1);
    EXPECT_EQ(save.money, 777);
    EXPECT_EQ(save.endState, 0);
    EXPECT_FLOAT_EQ(save.castle.health, castle().getHealth());
    EXPECT_TRUE(save.towers.empty());
    EXPECT_EQ(g_gameState->getInt(getStateKey(55), 0), 2);

    // The program is killed and started again: the battle resumes at the
    // saved wave with the saved money, without writing a new save.
    battle.stop();
    battle.start();
    EXPECT_EQ(g_gameState->getWaveIndex(), 1);
    EXPECT_EQ(world().getCurrentWaveIndex(), 1);
    EXPECT_EQ(g_gameState->getGameMoney(), 777);
    EXPECT_EQ(battle.game->getScore(), 0.0f);
    sBattleSaveData again;
    ASSERT_TRUE(readBattleSave(again));
    EXPECT_EQ(again, save);
}

TEST_F(GameTest, ASaveThatCannotBeWrittenWholeKeepsThePreviousOne)
{
    battle.start();
    play();
    castle().resurrect(0.0f, 1e6f);
    ASSERT_TRUE(battle.runUntil([&] { return world().noWaveSpawning(); }));
    {
        // The first save fails: there is no save to offer, none to refuse.
        fileTest::cFileSizeLimit full(64);
        EXPECT_FALSE(writeBattleSave());
    }
    EXPECT_FALSE(battleSaveExists());
    ASSERT_TRUE(battle.game->startWave(1, true));
    sBattleSaveData first;
    ASSERT_TRUE(readBattleSave(first));
    ASSERT_EQ(first.wave, 1);
    ASSERT_TRUE(battle.game->startWave(2, false));
    {
        // The disk fills up: no file may grow past 64 bytes.
        fileTest::cFileSizeLimit full(64);
        EXPECT_FALSE(writeBattleSave());
    }
    sBattleSaveData kept;
    ASSERT_TRUE(readBattleSave(kept));
    EXPECT_EQ(kept, first);
}

TEST_F(GameTest, OnlyAWaveStartAskedToSaveWithTheFieldClearWritesTheSave)
{
    battle.start();
    play();
    castle().resurrect(0.0f, 1e6f);
    // Wave 0 is still spawning: nothing is written.
    ASSERT_TRUE(battle.game->startWave(1, true));
    EXPECT_FALSE(battleSaveExists());
    ASSERT_TRUE(battle.runUntil([&] { return world().noWaveSpawning(); }));
    ASSERT_TRUE(battle.game->startWave(2, false));
    EXPECT_FALSE(battleSaveExists());
    // Past the last wave there is nothing to start.
    EXPECT_FALSE(battle.game->startWave(3, true));
}

TEST_F(GameTest, DamagedSavesAreRefusedAndTheBattleStartsFresh)
{
    battle.start();
    // Saves of this layout are marked in the profile by their writer.
    g_gameState->setInt(getStateKey(55), 2);
    sBattleSaveData good;
    good.mission = "m1";
    good.wave = 2;
    good.castle.health = 50.0f;
    good.money = 123;
    const std::vector<uint8_t> bytes = encodeBattleSave(good);
    struct sCase {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<sCase> cases = {
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60), "ends inside"},
        {"empty", {}, "ends inside"},
        {"unknown mission", {}, "is not one of the game's"},
        {"path in the mission", {}, "plain name"},
        {"unknown world", {}, "no world has the index"},
        {"tower off the level's places", {}, "no tower place 5"},
    };
    sBattleSaveData other = good;
    other.mission = "m9";
    cases[2].bytes = encodeBattleSave(other);
    cases[3].bytes = bytes;
    std::memcpy(&cases[3].bytes[4], "../", 2);
    other = good;
    other.worldIndex = 3;
    cases[4].bytes = encodeBattleSave(other);
    other = good;
    other.towers.resize(1);
    other.towers[0].node = "archer_0";
    other.towers[0].place = 5;
    cases[5].bytes = encodeBattleSave(other);

    const char* const told = "(WW) The saved battle could not be resumed; the player is told";
    const std::string copy = getBattleSavePath() + kDamagedBattleSaveSuffix;
    Engine::iFileManager* files = Engine::iFileManager::instance();
    for (const sCase& c : cases) {
        plantSave(c.bytes);
        ASSERT_TRUE(battleSaveExists()) << c.name;
        const int before = battle.debugLinesWith(c.reason);
        const int toldBefore = battle.debugLinesWith(told);
        closeDefectiveProfileDlg();
        battle.restartBattle();
        EXPECT_EQ(battle.debugLinesWith(c.reason), before + 1) << c.name;
        EXPECT_EQ(battle.debugLinesWith(told), toldBefore + 1) << c.name;
        EXPECT_NE(getDefectiveProfileDlg(), nullptr) << c.name;
        // The first damaged save stays aside; later ones do not replace it.
        ASSERT_TRUE(files->exists(copy)) << c.name;
        std::unique_ptr<Engine::iFile> kept = files->openFile(copy, Engine::fileAccessRead);
        ASSERT_NE(kept, nullptr);
        std::vector<uint8_t> keptBytes(size_t(std::max(kept->getSize(), 0)));
        if (!keptBytes.empty())
            kept->read(keptBytes.data(), int(keptBytes.size()));
        EXPECT_EQ(keptBytes, cases[0].bytes) << c.name;
        EXPECT_EQ(g_gameState->getWaveIndex(), 0) << c.name;
        EXPECT_EQ(g_gameState->getMissionName(), "m1") << c.name;
        EXPECT_FLOAT_EQ(castle().getHealth(), cCastle::kMaxHealth) << c.name;
        EXPECT_FALSE(battleSaveExists()) << c.name;
    }
    // The good one resumes, and nobody is told anything.
    closeDefectiveProfileDlg();
    const int toldBefore = battle.debugLinesWith(told);
    plantSave(bytes);
    battle.restartBattle();
    EXPECT_EQ(battle.debugLinesWith(told), toldBefore);
    EXPECT_EQ(getDefectiveProfileDlg(), nullptr);
    EXPECT_EQ(g_gameState->getWaveIndex(), 2);
    EXPECT_FLOAT_EQ(castle().getHealth(), 50.0f);
    EXPECT_EQ(g_gameState->getGameMoney(), 123);
}

TEST(GameStart, AMissionThatCannotStartLeavesForTheMissionSelection)
{
    struct sCase {
        const char* name;
        const char* file;
        std::string content;
        const char* log;
    };
    const std::vector<sCase> cases = {
        {"no level file", "game/worlds/m1.xml", "", "did not load"},
        {"level without waves", "game/worlds/m1.xml", battletest::levelText(""), "did not load"},
        {"unit with speed 0", "game/units.xml",
         "<units><goblin internal_id='0' kind='0' speed='0' scores='1 1 1 1 1'>" +
             battletest::kAnimations + "</goblin></units>",
         "needs a speed above 0"},
        {"tower hierarchy of one type", "game/towers_hierarchy.xml",
         "<h><towers><t tower_name='a'/></towers></h>",
         "(EE) game/towers_hierarchy.xml is refused: 1 tower types where 5 are needed"},
    };
    for (const sCase& c : cases) {
        cBattleWorld broken;
        broken.files.writeData(c.file, c.content);
        broken.start();
        EXPECT_EQ(broken.game->update(1.0f / 60.0f), 1) << c.name;
        EXPECT_GE(broken.debugLinesWith(c.log), 1) << c.name;
        EXPECT_GE(broken.debugLinesWith("(EE) The battle cannot start"), 1) << c.name;
        broken.game->draw();
        broken.stop();
    }
}

} // namespace
