// The end of a mission: the grading and rewards as a table, the score's
// rounding, and the battle scene settling won and lost missions into the
// player state, with the result sound, the analytics events and the battle
// save gone afterwards, and the last rising texts and a meteor's burning
// ground that play out behind the result.
#include "game/EndMission.h"

#include "support/game/BattleTestSupport.h"
#include "support/tournament/TournamentTestSupport.h"

#include "ReportSystem.h"
#include "effects/BattleTexts.h"
#include "effects/FloatingTexts.h"
#include "game/BattleSave.h"
#include "game/castle/Castle.h"
#include "game/infobar/MissionOver.h"
#include "game/level/World.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "game/magic/Meteor.h"
#include "system/GameSoundManager.h"
#include "system/GameStateKeys.h"
#include "tournament/TournamentManager.h"
#include "ui/DialogsManager.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The finish reward of a level with "money_finish" 10, 20, 30.
int finishMoney(int percent)
{
    // Each grade pays the running sum of the level's three rewards: 95 and above gets 10 + 20 + 30
    // = 60, 51 to 94 gets 10 + 20 = 30, 1 to 50 gets 10, and below 1 nothing.
    if (percent >= 95)
        return 60;
    if (percent >= 51)
        return 30;
    return percent >= 1 ? 10 : 0;
}

// Each row feeds settleMission a victory flag, the castle's health and the mission's stored state
// and stars, then checks every field of the outcome; for "gold after 60 %" the 30 stars already
// paid are taken off the 60 now due, so the reward is 30 and the stored stars become 60.
TEST(EndMission, GradingAndRewardsFollowTheCastleAndTheMissionsPast)
{
    // state and stars are the stored values before the battle, level the graded result, reward the
    // stars paid now, and newState and newStars what is stored afterwards; a null event means no
    // result event at all.
    struct sCase {
        const char* name;
        bool victory;
        float health;
        int state;
        int stars;
        int level;
        int reward;
        int newState;
        int newStars;
        bool complexity;
        bool finished;
        bool worldWin;
        bool gold;
        const char* event;
    };
    // A win whose health is NaN still grades as the lowest win, level 4 with 10 stars.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<sCase> cases = {
        {"first gold", true, 95.0f, 2, 0, 6, 60, 6, 60, true, true, true, true,
         "level_gold_result"},
        {"gold again", true, 99.0f, 6, 60, 6, 0, 6, 60, false, false, false, false, nullptr},
        {"60 % after gold", true, 60.0f, 6, 60, 5, 0, 6, 60, false, false, false, false, nullptr},
        {"gold after 60 %", true, 95.0f, 5, 30, 6, 30, 6, 60, false, false, false, true,
         "level_gold_result"},
        {"first win at 60 %", true, 60.0f, 2, 0, 5, 30, 5, 30, true, true, true, false,
         "level_not_gold_result"},
        {"94.9 % is not gold", true, 94.9f, 2, 0, 5, 30, 5, 30, true, true, true, false,
         "level_not_gold_result"},
        {"50.9 % counts as 50", true, 50.9f, 2, 0, 4, 10, 4, 10, true, true, true, false,
         "level_not_gold_result"},
        {"a win below 1 % is a win", true, 0.5f, 2, 0, 4, 10, 4, 10, true, true, true, false,
         "level_not_gold_result"},
        {"a win with unknown health", true, nan, 2, 0, 4, 10, 4, 10, true, true, true, false,
         "level_not_gold_result"},
        {"defeat, never won", false, 0.0f, 2, 0, 2, 0, 2, 0, true, false, false, false,
         "level_fail_result"},
        {"defeat after a win", false, 0.0f, 4, 10, 2, 0, 4, 10, false, false, false, false,
         nullptr},
        {"more stars paid than due", true, 60.0f, 4, 45, 5, 0, 5, 45, false, false, false, false,
         "level_not_gold_result"},
    };
    for (const sCase& c : cases) {
        // Names the row in any failure message, since every row runs through the same checks.
        SCOPED_TRACE(c.name);
        const sMissionOutcome outcome =
            settleMission(c.victory, c.health, c.state, c.stars, finishMoney);
        EXPECT_EQ(outcome.resultLevel, c.level);
        EXPECT_EQ(outcome.starsReward, c.reward);
        EXPECT_EQ(outcome.newState, c.newState);
        EXPECT_EQ(outcome.newStars, c.newStars);
        EXPECT_EQ(outcome.adjustsComplexity, c.complexity);
        EXPECT_EQ(outcome.countsFinishedMission, c.finished);
        EXPECT_EQ(outcome.countsWorldWin, c.worldWin);
        EXPECT_EQ(outcome.paysGoldCoins, c.gold);
        // Both sides turn a null event into "none", so a missing event compares as a string
        // instead of a null pointer being dereferenced.
        EXPECT_EQ(outcome.resultEvent == nullptr ? std::string("none") : outcome.resultEvent,
                  c.event == nullptr ? std::string("none") : c.event);
    }
}

// Fractions are cut toward zero, so 2.6 keeps 2; negatives, NaN and infinity give 0, while a
// finite value past the int range such as 3e9 saturates at INT_MAX.
TEST(EndMission, TheScoreIsHeldToTheIntRangeAndTruncated)
{
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 0},
        {2.4f, 2},
        {2.6f, 2},
        {0.5f, 0},
        {0.99f, 0},
        {2e9f, 2000000000},
        {-3.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
        {3e9f, std::numeric_limits<int>::max()},
    };
    for (const auto& [score, kept] : cases)
        EXPECT_EQ(truncateScore(score), kept) << score;
}

// The settings make a gold result pay 1 + 2 + 3 = 6 stars plus 7 coins and a 60 % result 1 + 2 = 3
// stars, which the battle tests below count on.
class EndMissionBattle : public ::testing::Test
{
  protected:
    EndMissionBattle()
    {
        battle.files.writeData("common/app_settings.xml",
                               "<s normal_game_speed='1' fast_game_speed='2'"
                               " mission_to_invoke_next_wave='0' coins_for_gold_level='7'"
                               " invoke_next_wave_money_coeficient='1' money_finish='1 2 3'/>");
        // Both are globals pointing at members of this fixture; the destructor clears them again
        // so no later test sees the freed objects.
        Engine::g_reportSystem = &reports;
        g_gameSoundManager = &sounds;
    }
    ~EndMissionBattle() override
    {
        g_gameSoundManager = nullptr;
        Engine::g_reportSystem = nullptr;
    }

    // The mission m1 played again and ended with the castle at that health.
    void finish(bool victory, float health, float score = 0.0f)
    {
        battle.restartBattle();
        cCastle& castle = *battle.game->getWorld()->getCastle();
        // The damage is the current health minus the wanted one, so the castle ends the battle at
        // exactly `health`.
        castle.takeDamage(castle.getHealth() - health);
        battle.game->setScore(score);
        // The save is written first so that its removal by onGameOver can be checked on every
        // ending.
        writeBattleSave();
        ASSERT_TRUE(battleSaveExists());
        battle.game->onGameOver(victory);
        EXPECT_FALSE(battleSaveExists());
    }
    int value(int key) const
    {
        // Reads the mission's per-mission key for m1, with -1 when the key was never written, so a
        // test can tell "stored as 0" from "absent".
        return g_gameState->getInt(formatStateKeyString(key, "m1").c_str(), -1);
    }

    // A table without sounds: each play leaves a warning naming the sound.
    const std::string table = "<soundmanager><sounds/></soundmanager>";
    // Members are built in declaration order: the document reads the table's text and the sound
    // manager reads the document, so these three must stay in this order.
    const Engine::cXML document{table.c_str(), table.size()};
    cGameSoundManager sounds{document};
    Engine::cReportSystem reports;
    battletest::cBattleWorld battle;
};

TEST_F(EndMissionBattle, AGoldWinPaysOnceAndAReplayPaysNothing)
{
    battle.start();
    const int coins = g_gameState->getCoins();
    const int stars = g_gameState->getStars();
    // 96 % grades gold and the score 41.6 is stored as 41.
    finish(true, 96.0f, 41.6f);
    EXPECT_EQ(battle.trace.count("debug", "mission_completed"), 1u);
    EXPECT_EQ(value(kMissionState), 6);
    EXPECT_EQ(value(kMissionStars), 6);
    EXPECT_EQ(value(kMissionScore), 41) << "the fraction does not count";
    EXPECT_EQ(g_gameState->getStars(), stars + 6);
    EXPECT_EQ(g_gameState->getCoins(), coins + 7);
    EXPECT_EQ(g_gameState->getInt(getStateKey(kFinishMissionsCount), 0), 1);
    EXPECT_EQ(battle.trace.count("analytics", "level_gold_result level=m1"), 1u);
    // The gold event comes with a second event for a gold level won without coins help.
    EXPECT_EQ(battle.trace.count("analytics", "gold_level_without_coins_help level=m1"), 1u);

    // The same result again: the best score stays, nothing more is paid.
    finish(true, 100.0f, 10.0f);
    // The replay at 100 % scores only 10, lower than the stored 41, so nothing stored changes and
    // no second gold event is sent.
    EXPECT_EQ(value(kMissionState), 6);
    EXPECT_EQ(value(kMissionStars), 6);
    EXPECT_EQ(value(kMissionScore), 41);
    EXPECT_EQ(g_gameState->getStars(), stars + 6);
    EXPECT_EQ(g_gameState->getCoins(), coins + 7);
    EXPECT_EQ(g_gameState->getInt(getStateKey(kFinishMissionsCount), 0), 1);
    EXPECT_EQ(battle.trace.count("analytics", "level_gold_result"), 1u);

    // What the program keeps on disk is the result.
    battle.stop();
    // A stop and a fresh start reload the state from storage, proving the result was written
    // there.
    battle.start();
    EXPECT_EQ(value(kMissionState), 6);
    EXPECT_EQ(g_gameState->getStars(), stars + 6);
}

TEST_F(EndMissionBattle, ADefeatOnANewMissionChangesNothingButReportsTheFailure)
{
    battle.start();
    const int coins = g_gameState->getCoins();
    const int stars = g_gameState->getStars();
    const int state = value(kMissionState);
    // A state below 4 means the mission was never won, since wins grade 4 to 6.
    ASSERT_LT(state, 4);
    finish(false, 0.0f);
    EXPECT_EQ(battle.trace.count("debug", "game_over"), 1u);
    EXPECT_EQ(battle.trace.count("analytics", "level_fail_result level=m1"), 1u);
    EXPECT_EQ(value(kMissionState), state);
    // The stars key reads 0, not the -1 of an absent key.
    EXPECT_EQ(value(kMissionStars), 0);
    EXPECT_EQ(g_gameState->getStars(), stars);
    EXPECT_EQ(g_gameState->getCoins(), coins);
    EXPECT_EQ(g_gameState->getInt(getStateKey(kFinishMissionsCount), 0), 0);
}

TEST_F(EndMissionBattle, ABetterWinPaysOnlyTheStarsNotPaidBeforeAndSaturates)
{
    battle.start();
    finish(true, 60.0f);
    EXPECT_EQ(value(kMissionState), 5);
    EXPECT_EQ(value(kMissionStars), 3);
    EXPECT_EQ(battle.trace.count("analytics", "level_not_gold_result level=m1"), 1u);

    // Near INT_MAX the gold result still pays 6 - 3 = 3 stars and 7 coins, and both totals
    // saturate instead of wrapping.
    g_gameState->setStars(std::numeric_limits<int>::max() - 1);
    g_gameState->setCoins(std::numeric_limits<int>::max() - 2);
    finish(true, 95.0f);
    EXPECT_EQ(value(kMissionState), 6);
    EXPECT_EQ(value(kMissionStars), 6);
    EXPECT_EQ(g_gameState->getStars(), std::numeric_limits<int>::max());
    EXPECT_EQ(g_gameState->getCoins(), std::numeric_limits<int>::max());
    // The finished-missions count stays 1: only the first win counts.
    EXPECT_EQ(g_gameState->getInt(getStateKey(kFinishMissionsCount), 0), 1);
}

TEST_F(EndMissionBattle, ATournamentBattleKeepsOnlyItsBestScore)
{
    battle.start();
    const int stars = g_gameState->getStars();
    const int coins = g_gameState->getCoins();
    g_gameState->setTournamentBattle(true);
    finish(true, 100.0f, 120.4f);
    finish(false, 0.0f, 80.0f);
    g_gameState->setTournamentBattle(false);
    // The win's 120.4 is kept as 120, and the later defeat's 80 does not replace it.
    EXPECT_EQ(g_gameState->getInt("tournament_score_for_send", 0), 120);
    // A tournament battle writes no mission score, state, stars or coins, and sends none of the
    // three result events.
    EXPECT_EQ(value(kMissionScore), -1);
    EXPECT_LT(value(kMissionState), 4);
    EXPECT_EQ(g_gameState->getStars(), stars);
    EXPECT_EQ(g_gameState->getCoins(), coins);
    for (const char* event : {"level_fail_result", "level_gold_result", "level_not_gold_result"})
        EXPECT_EQ(battle.trace.count("analytics", event), 0u) << event;
}

TEST_F(EndMissionBattle, ATournamentBattlesEndIsReportedOnceWithTheService)
{
    battle.start();
    g_gameState->setTournamentBattle(true);
    g_gameState->setInt(getStateKey(kFinishMissionsCount), 4);
    // These two values show up in the reported event as levels=4 and count =3.
    g_gameState->setInt("count_launch_tournament", 3);
    // Without the service the end reports nothing of the tournament.
    finish(false, 0.0f, 10.0f);
    EXPECT_EQ(battle.trace.count("analytics", "complete_tournament_game"), 0u);

    zdtest::tournament::cRecordingRequests requests;
    zdtest::tournament::cSettableLogin login;
    // Deleted before the function returns, while the requests and login it was given are still
    // alive.
    auto* manager = new cTournamentManager(&requests, &login);
    finish(false, 0.0f, 20.0f);
    // Once, however often the frame asks for the end afterwards.
    battle.game->onGameOver(false);
    EXPECT_EQ(battle.trace.count("analytics", "complete_tournament_game"), 1u);
    EXPECT_EQ(battle.trace.count("analytics",
                                 "complete_tournament_game wave=1 count =3 type =m1 levels=4"),
              1u);
    delete manager;
    g_gameState->setTournamentBattle(false);
}

TEST_F(EndMissionBattle, WithoutItsResultDialogTheEndedBattleLeavesForTheMap)
{
    // These data ship no result layout: a result that could not be left
    // would hold the player on the emptied field.
    battle.start();
    for (const bool victory : {true, false}) {
        cDialogsManager dialogs;
        finish(victory, victory ? 60.0f : 0.0f);
        EXPECT_TRUE(dialogs.getStack().empty());
        // Without a dialog the first update after the end returns 1, where a shown result dialog
        // keeps it at 0.
        EXPECT_EQ(battle.game->update(0.016f), 1);
    }
}

// Adds a result layout with a continue button and a score text, so ending a battle can show the
// cMissionOver dialog.
class EndMissionResult : public EndMissionBattle
{
  protected:
    EndMissionResult()
    {
        battle.files.writeData(cMissionOver::kFileName,
                               "<dialog><button tag='continue'><button>"
                               "<out position='100 500' rect='0 0 40 20'/></button></button>"
                               "<text_animated tag='score'/></dialog>");
    }
};

TEST_F(EndMissionResult, TheEndedBattleWaitsForItsResultDialog)
{
    registerGuiWidgets();
    battle.start();
    const struct {
        bool victory;
        float health;
        int resultLevel;
    } ends[] = {{true, 60.0f, 5}, {false, 0.0f, 2}, {true, 97.0f, 6}};
    for (const auto& row : ends) {
        cDialogsManager dialogs;
        // Absent, the state counts as never won.
        const int previous =
            g_gameState->getInt(formatStateKeyString(kMissionState, "m1").c_str(), 2);
        finish(row.victory, row.health);
        ASSERT_EQ(dialogs.getStack().size(), 1u) << row.health;
        const auto* result = dynamic_cast<const cMissionOver*>(dialogs.getStack().back());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->isWin(), row.victory);
        EXPECT_EQ(result->getPreviousState(), previous);
        EXPECT_EQ(result->getResultLevel(), row.resultLevel);
        // Its buttons lead on; the battle itself asks for no other screen.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(battle.game->update(0.016f), 0);
    }
}

TEST_F(EndMissionResult, BehindTheResultTheLastRisingTextsAndBurningGroundPlayOut)
{
    // Rising texts that fade in two seconds, and a meteor that falls for
    // half a second and burns its ground for three.
    std::string game = battletest::cBattleWorld::gameText();
    // The floating-text settings go in just before the closing tag of the game description.
    game.insert(game.rfind("</game>"), "<floating speed='10' speed_alpha='0.5'/>");
    battle.files.writeData("game/game.xml", game);
    const std::string spellText = "<s id='meteor'><levels><l number='1' cooldown='1' price='1'"
                                  " explosion_damage='0' radius='50' burning_area_damage='0'"
                                  " burning_area_time='3'/></levels></s>";
    const Engine::cXML spellElement(spellText.c_str(), spellText.size());
    const sMagicDescription spell(&spellElement);
    const std::string meteorText = "<meteor falling_time='0.5'/>";
    const Engine::cXML meteorElement(meteorText.c_str(), meteorText.size());
    registerGuiWidgets();
    battle.start();

    for (const bool victory : {true, false}) {
        cDialogsManager dialogs;
        battle.restartBattle();
        cWorld& world = *battle.game->getWorld();
        const cFloatingTexts* texts = battle.game->getBattleTexts()->get(cBattleTexts::kField);
        ASSERT_NE(texts, nullptr);
        // The last kill's money and a meteor cast just before it.
        battle.game->getBattleTexts()->addNumber(cBattleTexts::kField, 5, {150.0f, 300.0f});
        world.addMeteor(std::make_unique<cMeteor>(150.0f, 300.0f, spell, &meteorElement,
                                                  battle.game->getEnemiesManager()));
        // A defeat needs the castle at zero health before the end is called.
        if (!victory)
            world.getCastle()->takeDamage(world.getCastle()->getHealth());
        battle.game->onGameOver(victory);
        ASSERT_EQ(dialogs.getStack().size(), 1u) << victory;

        // A paused battle stops neither: the result's frames play them out.
        g_gameState->setPaused(true);
        ASSERT_EQ(battle.game->update(0.25f), 0);
        ASSERT_EQ(texts->getTexts().size(), 1u);
        EXPECT_LT(texts->getTexts()[0].alpha, 1.0f) << victory;
        EXPECT_TRUE(world.hasMeteors());
        for (int frame = 0; frame < 15; ++frame)
            EXPECT_EQ(battle.game->update(0.25f), 0);
        EXPECT_TRUE(texts->getTexts().empty()) << victory;
        EXPECT_FALSE(world.hasMeteors()) << victory;
    }
}

} // namespace
