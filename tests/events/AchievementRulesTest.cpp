// The achievement rules as tables: counters and the percentages they hand on,
// cascades, thresholds, and the rules' guards.
#include "events/EventsTestSupport.h"

#include "events/AchievementNames.h"
#include "events/AchievementRules.h"
#include "events/AchievementSettings.h"
#include "events/Notification.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include "ReportSystem.h"
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using eventsTest::cEventsWorld;
using cTraceCapture = widgetTest::cTrace;

// Starts the events world and points the global report system at the fixture's own, then undoes
// that in TearDown before the member is destroyed.
class AchievementRulesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.start();
        Engine::g_reportSystem = &reports;
    }
    void TearDown() override { Engine::g_reportSystem = nullptr; }

    // Reads the stored progress for the given ids in the order they are listed.
    std::vector<int> progress(std::initializer_list<int> ids)
    {
        std::vector<int> out;
        for (const int id : ids)
            out.push_back(getAchievementProgress(id));
        return out;
    }

    cEventsWorld world;
    Engine::cReportSystem reports;
};

TEST_F(AchievementRulesTest, CountersAdvanceTheirThreeAchievements)
{
    struct sCase {
        const char* rule;
        std::function<void()> call;
        const char* counter;
        int first;
        // Progress of the three after each of three calls.
        std::vector<std::vector<int>> after;
    };
    // The spell rows fit targets of 1, 2 and 4 for one, two and three uses. The first friends call
    // stores 9 as the baseline, and repeating 9 adds nothing.
    const std::vector<sCase> cases = {
        {"repair spell",
         [] { countMagicUsage(3); },
         "repair_usage_count",
         44,
         {{100, 50, 25}, {100, 100, 50}, {100, 100, 75}}},
        {"resurrection spell",
         [] { countMagicUsage(1); },
         "resurrection_usage_count",
         41,
         {{100, 50, 25}, {100, 100, 50}, {100, 100, 75}}},
        {"friends growth",
         [] { countNewFriendsInGame(9); },
         friendsBaselineKey,
         70,
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const sCase& c : cases) {
        for (size_t call = 0; call < c.after.size(); ++call) {
            c.call();
            EXPECT_EQ(progress({c.first, c.first + 1, c.first + 2}), c.after[call])
                << c.rule << ", call " << call + 1;
        }
    }
    EXPECT_EQ(g_gameState->getInt("repair_usage_count", 0), 3);
    EXPECT_EQ(g_gameState->getInt(friendsBaselineKey, -1), 9) << "the first list is the baseline";
    // 11 against the baseline of 9 is a growth of two, which gives 100, 50 and 20.
    countNewFriendsInGame(11);
    EXPECT_EQ(progress({70, 71, 72}), (std::vector<int>{100, 50, 20}));
    countNewFriendsInGame(3);
    EXPECT_EQ(progress({70, 71, 72}), (std::vector<int>{100, 50, 20})) << "a shrunk list";

    cTraceCapture trace;
    // Spell 0 is the meteor: it traces use_supply_meteor and raises meteor_usage_count. Spell 4
    // adds no second use_supply_ trace.
    countMagicUsage(0);
    countMagicUsage(4);
    EXPECT_EQ(trace.count("analytics", "use_supply_meteor"), 1u);
    EXPECT_EQ(trace.count("analytics", "use_supply_"), 1u);
    EXPECT_EQ(g_gameState->getInt("meteor_usage_count", 0), 1);
}

TEST_F(AchievementRulesTest, AMissingTargetSkipsTheAchievement)
{
    // The counter still reaches 2, but id 64 has target 0 in this world. Its stored progress stays
    // 0, while achievementPercent itself gives a non-finite value.
    countGoblinsKilledByFire();
    countGoblinsKilledByFire();
    EXPECT_EQ(g_gameState->getInt(goblinsByFireKey, 0), 2);
    EXPECT_EQ(getAchievementProgress(64), 0) << "target 0: no division";
    EXPECT_FALSE(std::isfinite(achievementPercent(64, 2)));
    EXPECT_EQ(getAchievementTarget(64), 0);
}

TEST_F(AchievementRulesTest, SpellLevelsAdvanceTheUpgradeAchievements)
{
    struct sCase {
        int spell;
        int level;
        int first;
        std::vector<int> expected;
    };
    // Levels 0 and 1 are no upgrade; level 2 is one upgrade and level 3 is two, which fit targets
    // 1, 2 and 4 for the ids from 50. Spell 0 at level 3 completes only the third of the ids from
    // 59.
    for (const sCase& c : std::vector<sCase>{{2, 0, 50, {0, 0, 0}},
                                             {2, 1, 50, {0, 0, 0}},
                                             {2, 2, 50, {100, 50, 25}},
                                             {2, 3, 50, {100, 100, 50}},
                                             {0, 3, 59, {0, 0, 100}}}) {
        g_gameState->setInt(formatStateKeyInt(kMagicLevel, c.spell).c_str(), c.level);
        checkMagicLevelAchievement(c.spell);
        EXPECT_EQ(progress({c.first, c.first + 1, c.first + 2}), c.expected)
            << "spell " << c.spell << " level " << c.level;
    }
    // No check follows: the call with spell 7 only has to return.
    checkMagicLevelAchievement(7);
}

TEST_F(AchievementRulesTest, TowerUpgradesAdvanceTypesAndTheTotals)
{
    checkTowerUpgradeAchievements({0, 0, 0, 0});
    EXPECT_EQ(progress({10, 11, 12, 13}), (std::vector<int>{0, 0, 0, 0}));
    // One archer upgrade gives 50, 25 and 16 on the ids from 17, with 100/6 cut to 16. The totals
    // from 10 show one type of four started.
    checkTowerUpgradeAchievements({1, 0, 0, 0});
    EXPECT_EQ(progress({17, 18, 19}), (std::vector<int>{50, 25, 16}));
    EXPECT_EQ(progress({10, 11, 12, 13}), (std::vector<int>{100, 25, 0, 0}));
    // Six archer upgrades complete the ids from 17. With two types started (50) and one mastered
    // (100, and 25 for one of four), the totals read 100, 50, 100, 25.
    checkTowerUpgradeAchievements({6, 2, 0, 0});
    EXPECT_EQ(progress({17, 18, 19}), (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(progress({10, 11, 12, 13}), (std::vector<int>{100, 50, 100, 25}))
        << "one type started and mastered of four";
}

TEST_F(AchievementRulesTest, TournamentPlacesCompleteCascades)
{
    struct sCase {
        int place;
        std::vector<int> expected;
    };
    // Targets: Duel 3, Duel1 2, Duel2 1.
    for (const sCase& c :
         std::vector<sCase>{{4, {0, 0, 0}}, {2, {100, 100, 0}}, {1, {100, 100, 100}}}) {
        // Each place completes every achievement whose target it is at or under, so place 2 meets
        // 3 and 2 but not 1.
        checkTournamentFriendsPlaceAchievements(c.place);
        EXPECT_EQ(progress({95, 96, 97}), c.expected) << "place " << c.place;
    }
    // Targets: Strateg 50, Strateg1 20, Strateg2 5.
    for (const sCase& c :
         std::vector<sCase>{{60, {0, 0, 0}}, {30, {100, 0, 0}}, {5, {100, 100, 100}}}) {
        // Percent 30 is within 50 only; 5 is within all three.
        checkTournamentTopPercentAchievements(c.place);
        EXPECT_EQ(progress({98, 99, 100}), c.expected) << "percent " << c.place;
    }
}

TEST_F(AchievementRulesTest, TournamentKillsCountOnlyInTournamentBattles)
{
    // Outside a tournament battle nothing is added.
    addTournamentKills(15);
    EXPECT_EQ(g_gameState->getInt(tournamentKillsKey, 0), 0);
    g_gameState->setTournamentBattle(true);
    addTournamentKills(15);
    // Negative and zero amounts leave the total at 15, which gives 100, 75 and 37, fitting targets
    // of at most 15, then 20 and 40.
    addTournamentKills(-4);
    addTournamentKills(0);
    EXPECT_EQ(g_gameState->getInt(tournamentKillsKey, 0), 15);
    EXPECT_EQ(progress({107, 108, 109}), (std::vector<int>{100, 75, 37}));
}

TEST_F(AchievementRulesTest, MoneyThresholdsAndWorldProgress)
{
    // 150 completes only the first money achievement.
    checkMoneyAchievements(150);
    EXPECT_EQ(progress({0, 1, 2}), (std::vector<int>{100, 0, 0}));
    // There is no check call here: setting the money itself runs the rule, which completes all
    // three at 320.
    g_gameState->setGameMoney(320);
    EXPECT_EQ(progress({0, 1, 2}), (std::vector<int>{100, 100, 100}))
        << "the player state's money reaches the rule";

    // Two missions of the world, one won with state 4 and one with state 6.
    g_gameState->setInt(formatStateKeyString(kMissionState, "m1").c_str(), 4);
    g_gameState->setInt(formatStateKeyString(kMissionState, "m2").c_str(), 6);
    sWorldType forest;
    forest.name = "dangerousForest";
    forest.achievements[0] = 86;
    forest.achievements[1] = 87;
    forest.achievements[2] = 88;
    checkMissionAchievements(forest);
    EXPECT_EQ(progress({86, 87, 88}), (std::vector<int>{100, 50, 50}));
    forest.name = "nowhere";
    // No check follows for the unknown world name; the call only has to return.
    checkMissionAchievements(forest);
}

TEST_F(AchievementRulesTest, ArchersCountEachMissionOnce)
{
    g_gameState->setMissionName("m1");
    // A run with false adds nothing. Two runs with true in m1 count it only once, and m2 then
    // counts as a second mission; the rows fit targets 1, 2 and 3, where 1 of 3 is 33 and 2 of 3
    // is 66.
    sMissionAchievementCheck(false).run();
    EXPECT_EQ(g_gameState->getInt(archersMissionCountKey, 0), 0);
    sMissionAchievementCheck(true).run();
    sMissionAchievementCheck(true).run();
    EXPECT_EQ(progress({7, 8, 9}), (std::vector<int>{100, 50, 33}));
    g_gameState->setMissionName("m2");
    sMissionAchievementCheck(true).run();
    EXPECT_EQ(progress({7, 8, 9}), (std::vector<int>{100, 100, 66}));
}

TEST_F(AchievementRulesTest, TwitterAndANewProfilesCounters)
{
    cTraceCapture trace;
    // A post that is not counted still completes id 5 and is traced. Only the counted post raises
    // the counter, and both give a post_twitter trace.
    countTwitterPost(false);
    EXPECT_TRUE(isAchievementComplete(5));
    EXPECT_EQ(g_gameState->getInt(twitterPostCountKey, 0), 0);
    countTwitterPost(true);
    EXPECT_EQ(g_gameState->getInt(twitterPostCountKey, 0), 1);
    EXPECT_EQ(trace.count("analytics", "post_twitter"), 2u);

    g_gameState->setInt("resurrection_usage_count", 4);
    g_gameState->setInt(repairTowerCountKey, 4);
    // The reset writes 0 itself, since the reads below use -1 as their default.
    resetAchievementCounters();
    EXPECT_EQ(g_gameState->getInt("resurrection_usage_count", -1), 0);
    EXPECT_EQ(g_gameState->getInt(repairTowerCountKey, -1), 0);
}

// The shipped targets of the series that end at the most the game allows:
// one short of it the last of each stays open, at it the last completes, and
// with it what waits for the last ones ("great_mage", the masters).
TEST(AchievementRulesShipped, TheLastOfEachSeriesCompletesAtWhatTheGameAllows)
{
    struct sCase {
        const char* rule;
        std::function<void(int)> drive;
        int shortOfIt;
        int full;
        std::vector<const char*> last;
    };
    // Levels are set absolutely, so driving to the full level after the short one gives the same
    // state as going straight there.
    const auto spellsAt = [](int level) {
        for (int spell = 0; spell < 4; ++spell) {
            g_gameState->setInt(formatStateKeyInt(kMagicLevel, spell).c_str(), level);
            checkMagicLevelAchievement(spell);
        }
    };
    // A kind bought whole counts 8: three sub-levels in each of its three
    // nodes, less the first, which comes with the tower.
    const auto towersAt = [](int upgrades) {
        checkTowerUpgradeAchievements({upgrades, upgrades, upgrades, upgrades});
    };
    // Each mission counts once: the missions won with archers only so far.
    const std::filesystem::path data = std::filesystem::path(zdtest::sourceDir()) / "data";
    const auto missionBytes =
        contenttest::readBytes(data / "game" / "briefing" / "mission_descriptions.xml");
    std::vector<std::string> shippedMissions;
    const auto descriptions = contenttest::parseXml(missionBytes);
    for (const auto& mission : descriptions->child("missions")->children)
        shippedMissions.push_back(mission->name);
    // Takes the first shipped missions in file order. Since each mission counts once, the full
    // drive reruns the short drive's missions without counting them again and adds only the new
    // one.
    const auto archersWon = [&shippedMissions](int missions) {
        ASSERT_LE(static_cast<size_t>(missions), shippedMissions.size());
        for (size_t mission = 0; mission < static_cast<size_t>(missions); ++mission) {
            ASSERT_TRUE(g_gameState->setMissionName(shippedMissions[mission]));
            sMissionAchievementCheck(true).run();
        }
    };
    const std::vector<sCase> cases = {
        {"spell levels (four each)",
         spellsAt,
         3,
         4,
         {"upgrade_freeze_3", "upgrade_resurection_3", "upgrade_repair_3", "upgrade_meteor_3",
          "great_mage"}},
        {"tower upgrades",
         towersAt,
         7,
         8,
         {"Sniper_3", "Firebug_3", "Artillerist_3", "BattleMage_3", "Exercise_3",
          "GreatMilitaryLeader"}},
        {"missions won with archers", archersWon, 5, 6, {"ArchersAgains_3"}},
        {"fewer missions won with archers", archersWon, 2, 3, {"ArchersAgains_2"}},
        {"spell levels short of the top",
         spellsAt,
         2,
         3,
         {"upgrade_freeze_2", "upgrade_resurection_2", "upgrade_repair_2", "upgrade_meteor_2"}},
        {"money held", checkMoneyAchievements, 749, 750, {"MoneyCant2"}},
        {"more money held", checkMoneyAchievements, 999, 1000, {"MoneyCant3"}},
    };
    const auto bytes = contenttest::readBytes(data / "game" / "achievements.xml");
    // Each case builds its own world from the shipped achievements and mission descriptions before
    // driving.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.rule);
        cEventsWorld world;
        world.setData("game/achievements.xml", std::string(bytes.begin(), bytes.end()));
        world.setData("game/briefing/mission_descriptions.xml",
                      std::string(missionBytes.begin(), missionBytes.end()));
        world.start();
        // Short of the full value none of the last achievements may be complete; at the full value
        // all of them must be.
        c.drive(c.shortOfIt);
        for (const char* name : c.last)
            EXPECT_FALSE(isAchievementComplete(getAchievementId(name))) << name;
        c.drive(c.full);
        for (const char* name : c.last)
            EXPECT_TRUE(isAchievementComplete(getAchievementId(name))) << name;
    }
}

// The wave rule hears the index of each wave a tournament battle starts (the
// panel shows it plus one): an achievement completes once as many waves as
// its target are behind the player, as its text says.
TEST(AchievementRulesShipped, TournamentWavesCompleteWithTheirTargetBehindThePlayer)
{
    const auto bytes = contenttest::readBytes(std::filesystem::path(zdtest::sourceDir()) / "data" /
                                              "game" / "achievements.xml");
    cEventsWorld world;
    world.setData("game/achievements.xml", std::string(bytes.begin(), bytes.end()));
    world.start();
    g_gameState->setTournamentBattle(true);
    for (const char* name : {"WillToWin1", "WillToWin2", "WillToWin3"}) {
        SCOPED_TRACE(name);
        const int id = getAchievementId(name);
        // Each target is read from the shipped data, so the check follows whatever the file holds.
        const int target = getAchievementTarget(id);
        ASSERT_GT(target, 0);
        // The panel shows the wave's number: the target's wave still runs.
        checkTournamentWaveAchievements(target - 1);
        EXPECT_FALSE(isAchievementComplete(id));
        checkTournamentWaveAchievements(target);
        EXPECT_TRUE(isAchievementComplete(id));
    }
}

} // namespace
