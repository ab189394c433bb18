// A battle that ends while the player state cannot be written (a full disk;
// here the value file's place is taken by a folder): the battle save stays
// until a later save of the player state lands, so that leaving loses neither
// the result nor the battle, and resuming it pays nothing twice; the notice
// that the progress is not saved stands over the result, also when it was
// already open from a save that failed during the battle. A switch to another
// profile and back loads the values on disk: the kept battle stays for them.
#include "support/game/BattleTestSupport.h"
#include "support/tournament/TournamentTestSupport.h"

#include "game/BattleSave.h"
#include "game/castle/Castle.h"
#include "game/infobar/MissionOver.h"
#include "game/level/World.h"
#include "menu/Profiles.h"
#include "options/DefectiveProfileDlg.h"
#include "system/GameStateKeys.h"
#include "tournament/TournamentManager.h"
#include "ui/DialogsManager.h"
#include "ui/guiWidgets.h"

#include "Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The profile's value file cannot be replaced while the object lives: its
// place is taken by a folder, the file kept aside and put back by release.
class cFullDisk
{
  public:
    explicit cFullDisk(std::string path) : m_path(std::move(path))
    {
        fs::rename(m_path, m_path + ".kept");
        fs::create_directories(m_path + "/kept");
    }
    ~cFullDisk() { release(); }
    cFullDisk(const cFullDisk&) = delete;
    cFullDisk& operator=(const cFullDisk&) = delete;

    void release()
    {
        if (!m_full)
            return;
        fs::remove_all(m_path);
        fs::rename(m_path + ".kept", m_path);
        m_full = false;
    }

  private:
    std::string m_path;
    bool m_full = true;
};

// How a battle ends: a mission won with gold, a mission lost, a tournament
// battle.
struct sEnd {
    const char* name;
    bool victory;
    bool tournament;
};
const sEnd kEnds[] = {
    {"a gold win", true, false}, {"a defeat", false, false}, {"a tournament battle", false, true}};

class EndMissionFullDisk : public ::testing::Test
{
  protected:
    EndMissionFullDisk()
    {
        battle.files.writeData("common/app_settings.xml",
                               "<s normal_game_speed='1' fast_game_speed='2'"
                               " mission_to_invoke_next_wave='0' coins_for_gold_level='7'"
                               " invoke_next_wave_money_coeficient='1' money_finish='1 2 3'/>");
    }
    ~EndMissionFullDisk() override { closeDefectiveProfileDlg(); }

    std::string valuesPath() const { return battle.files.user + "profiles/00000001.xml"; }
    std::string savePath() const { return battle.files.user + getBattleSavePath(); }
    int value(int key) const
    {
        return g_gameState->getInt(formatStateKeyString(key, "m1").c_str(), -1);
    }
    // The battle of m1 entered anew (resumed when a save is there), with the
    // player state as the last save left it, a saved wave start in it.
    void enterSavedBattle(const sEnd& end)
    {
        battle.restartBattle();
        g_gameState->setTournamentBattle(end.tournament);
        ASSERT_TRUE(writeBattleSave());
    }
    void endBattle(const sEnd& end)
    {
        cCastle& castle = *battle.game->getWorld()->getCastle();
        castle.takeDamage(castle.getHealth() - (end.victory ? 96.0f : 0.0f));
        battle.game->setScore(30.0f);
        battle.game->onGameOver(end.victory);
    }
    // The program ends and starts again: the player state as the disk holds it.
    void startAgain()
    {
        battle.stop();
        battle.start();
    }

    battletest::cBattleWorld battle;
};

TEST_F(EndMissionFullDisk, AResultThatCannotBeWrittenKeepsTheBattleToPlayAgain)
{
    for (const sEnd& end : kEnds) {
        SCOPED_TRACE(end.name);
        battle.start();
        const int stars = g_gameState->getStars();
        const int state = value(kMissionState);
        enterSavedBattle(end);
        const std::string saved = fileText(savePath());
        const int kept = battle.debugLinesWith("(WW) The result is not saved: battle save");
        {
            cFullDisk full(valuesPath());
            endBattle(end);
            EXPECT_TRUE(g_gameState->hasUnsavedProgress());
            if (end.victory) {
                EXPECT_EQ(value(kMissionState), 6) << "the win stands in memory";
            }
            EXPECT_TRUE(battleSaveExists()) << "the battle stays while its result is not on disk";
            EXPECT_EQ(fileText(savePath()), saved);
            EXPECT_TRUE(isBattleSaveRetiring());
            EXPECT_EQ(battle.debugLinesWith("(WW) The result is not saved: battle save"), kept + 1);
            // Another save that fails keeps it too; the player leaves.
            EXPECT_FALSE(g_gameState->SaveGame());
            EXPECT_TRUE(battleSaveExists());
            battle.stop();
        }
        // The next start: the player state without the result, and its
        // battle to resume, no longer waiting to go.
        battle.start();
        EXPECT_EQ(value(kMissionState), state);
        EXPECT_EQ(g_gameState->getStars(), stars);
        EXPECT_TRUE(isBattleSaveForMission("m1"));
        EXPECT_FALSE(isBattleSaveRetiring());

        // Resumed and ended again with room on the disk: the result lands,
        // paid once, and the battle save goes.
        battle.restartBattle();
        endBattle(end);
        EXPECT_FALSE(g_gameState->hasUnsavedProgress());
        EXPECT_FALSE(battleSaveExists());
        startAgain();
        EXPECT_FALSE(battleSaveExists());
        EXPECT_EQ(value(kMissionState), end.victory ? 6 : state);
        EXPECT_EQ(g_gameState->getStars(), stars + (end.victory ? 6 : 0));
        if (end.tournament) {
            EXPECT_EQ(g_gameState->getInt("tournament_score_for_send", 0), 30);
        }
        battle.stop();
        fs::remove_all(battle.files.user + "profiles");
    }
}

TEST_F(EndMissionFullDisk, TheFirstLaterSaveThatLandsWritesTheResultAndDropsTheBattle)
{
    for (const sEnd& end : kEnds) {
        SCOPED_TRACE(end.name);
        battle.start();
        const int stars = g_gameState->getStars();
        enterSavedBattle(end);
        const int deleted = battle.debugLinesWith("The result is saved; battle save");
        cFullDisk full(valuesPath());
        endBattle(end);
        ASSERT_TRUE(battleSaveExists());
        full.release();
        EXPECT_TRUE(g_gameState->SaveGame());
        EXPECT_FALSE(battleSaveExists());
        EXPECT_FALSE(isBattleSaveRetiring());
        EXPECT_EQ(battle.debugLinesWith("The result is saved; battle save"), deleted + 1);
        startAgain();
        EXPECT_FALSE(battleSaveExists()) << "nothing to play twice";
        EXPECT_EQ(g_gameState->getStars(), stars + (end.victory ? 6 : 0));
        if (end.victory) {
            EXPECT_EQ(value(kMissionState), 6);
        }
        battle.stop();
        fs::remove_all(battle.files.user + "profiles");
    }
}

TEST_F(EndMissionFullDisk, AKeptBattleResumedIsTheRunningBattlesSaveAgain)
{
    // The player, told the win is not saved, plays the kept battle again in
    // the same session: it is that battle's save now, and a save that lands
    // meanwhile keeps it; the second win pays nothing the first did not.
    battle.start();
    const int stars = g_gameState->getStars();
    const sEnd win = kEnds[0];
    enterSavedBattle(win);
    cFullDisk full(valuesPath());
    endBattle(win);
    ASSERT_TRUE(isBattleSaveRetiring());
    battle.restartBattle();
    EXPECT_FALSE(isBattleSaveRetiring());
    full.release();
    EXPECT_TRUE(g_gameState->SaveGame());
    EXPECT_TRUE(battleSaveExists()) << "the running battle's save stays";
    endBattle(win);
    EXPECT_FALSE(battleSaveExists());
    EXPECT_EQ(g_gameState->getStars(), stars + 6);
    startAgain();
    EXPECT_EQ(g_gameState->getStars(), stars + 6);
    EXPECT_EQ(value(kMissionState), 6);
}

TEST_F(EndMissionFullDisk, AKeptBattleStaysWithItsProfileAcrossASwitchAndBack)
{
    // Ada wins with her file unwritable and switches to Bob, which cannot
    // write her win either; with room again she comes back: her values on
    // disk hold no win, so the save that lands then keeps her battle, which
    // she resumes and wins once.
    battle.start();
    const std::string ada = Engine::cProfile::instance()->getName();
    delete Engine::cProfile::instance();
    new Engine::cProfile("Bob");
    g_gameState->resetProfile();
    g_gameState->loadProfile();
    switchProfile(ada);
    ASSERT_EQ(Engine::cProfile::instance()->getName(), ada);
    ASSERT_EQ(valuesPath(), battle.files.user + "profiles/00000001.xml") << "Ada's values";
    g_gameState->setMissionName("m1");
    const int stars = g_gameState->getStars();
    const int state = value(kMissionState);
    const sEnd win = kEnds[0];
    enterSavedBattle(win);
    const int deleted = battle.debugLinesWith("The result is saved; battle save");
    {
        cFullDisk full(valuesPath());
        endBattle(win);
        ASSERT_TRUE(isBattleSaveRetiring());
        switchProfile("Bob");
        ASSERT_EQ(Engine::cProfile::instance()->getName(), "Bob");
    }
    switchProfile(ada);
    ASSERT_EQ(Engine::cProfile::instance()->getName(), ada);
    EXPECT_EQ(value(kMissionState), state) << "the win never reached the disk";
    EXPECT_FALSE(isBattleSaveRetiring());
    // The save of the quit lands without the win: the battle stays.
    EXPECT_TRUE(g_gameState->SaveGame());
    EXPECT_TRUE(isBattleSaveForMission("m1")) << "Ada's kept battle was deleted";
    EXPECT_EQ(battle.debugLinesWith("The result is saved; battle save"), deleted);

    battle.restartBattle();
    endBattle(win);
    EXPECT_FALSE(battleSaveExists());
    startAgain();
    EXPECT_EQ(value(kMissionState), 6);
    EXPECT_EQ(g_gameState->getStars(), stars + 6);
}

class EndMissionFullDiskNotice : public EndMissionFullDisk
{
  protected:
    EndMissionFullDiskNotice()
    {
        battle.files.writeData(cMissionOver::kFileName,
                               "<dialog><button tag='continue'><button>"
                               "<out position='100 500' rect='0 0 40 20'/></button></button>"
                               "<text_animated tag='score'/></dialog>");
        registerGuiWidgets();
    }
};

// Over the result, whether the notice comes with the result or was open
// already from a wave start that could not be saved (which the battle goes
// on under); in a tournament the result comes only after the save.
TEST_F(EndMissionFullDiskNotice, TheNoticeStandsOverTheResultItCouldNotSave)
{
    const struct {
        const char* name;
        bool tournament;
        bool openBefore;
    } cases[] = {{"the notice comes with the result", false, false},
                 {"the notice is open from the battle", false, true},
                 {"a tournament's result", true, false},
                 {"a tournament's result, the notice open", true, true}};
    zdtest::tournament::cRecordingRequests requests;
    zdtest::tournament::cSettableLogin login;
    battle.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cDialogsManager dialogs;
        std::unique_ptr<cTournamentManager> tournaments;
        if (c.tournament)
            tournaments = std::make_unique<cTournamentManager>(&requests, &login);
        const sEnd end = {c.name, !c.tournament, c.tournament};
        enterSavedBattle(end);
        const int told =
            battle.debugLinesWith("The player state could not be saved; the player is told");
        cFullDisk full(valuesPath());
        if (c.openBefore) {
            EXPECT_FALSE(g_gameState->SaveGame());
        }
        endBattle(end);
        const cDefectiveProfileDlg* notice =
            getDefectiveProfileDlg(cDefectiveProfileDlg::kNotSavedLayoutPath);
        ASSERT_NE(notice, nullptr);
        ASSERT_EQ(dialogs.getStack().size(), 2u);
        EXPECT_EQ(dialogs.getStack().back(), notice);
        EXPECT_NE(dialogs.getStack().front(), notice) << "the result under it";
        EXPECT_EQ(battle.debugLinesWith("The player state could not be saved; the player is told"),
                  told + 1)
            << "shown once";
        full.release();
        tournaments.reset();
        closeDefectiveProfileDlg();
        deleteBattleSave();
    }
}

} // namespace
