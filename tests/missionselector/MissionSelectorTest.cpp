// The mission selector's bookkeeping: packs and their stars, which missions
// may open with and without the star gates, the states after wins, the
// prices of locked missions and their purchase, the finish-game dialog, and
// the names it refuses.
#include "support/missionselector/MissionTestSupport.h"

#include "ReportSystem.h"
#include "missionselector/Briefing.h"
#include "ui/DialogsManager.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using zdtest::frame::cTraceCapture;
using zdtest::missions::cMissionWorld;

class MissionSelectorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.start(false);
        selector = world.selector;
    }
    // Plants the states, then refreshes as entering the map does.
    void plant(const std::map<std::string, int>& states)
    {
        for (const auto& [name, state] : states)
            cMissionWorld::setState(name, state);
        selector->refreshMissionStates();
    }

    cMissionWorld world;
    cMissionSelector* selector = nullptr;
};

struct sSelectorReports {
    sSelectorReports() { Engine::g_reportSystem = &system; }
    ~sSelectorReports() { Engine::g_reportSystem = nullptr; }
    Engine::cReportSystem system;
};

TEST_F(MissionSelectorTest, TheMainChainIsCutIntoPacksThatCountTheirStars)
{
    const std::vector<sMissionPack>& packs = selector->getPacks();
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[0].missions, (std::vector<std::string>{"m1", "m2", "m3"}));
    EXPECT_EQ(packs[1].missions, (std::vector<std::string>{"m4", "m5", "m6"}));
    EXPECT_EQ(packs[2].missions, (std::vector<std::string>{"m7"}));
    // Two values in the list: the third pack asks for 3 x 3 stars.
    EXPECT_EQ(packs[0].starsToFinish, 4);
    EXPECT_EQ(packs[1].starsToFinish, 5);
    EXPECT_EQ(packs[2].starsToFinish, 9);
    EXPECT_EQ(selector->getMission("m2").nextMissions, (std::vector<std::string>{"m3", "m3x"}));

    plant({{"m1", 6}, {"m2", 4}, {"m3", 3}, {"m3x", 6}});
    const struct {
        const char* mission;
        int previousPack, earned, needed, incomplete;
    } table[] = {
        {"m1", -1, 0, 0, 0}, {"m3", -1, 0, 0, 0}, {"m4", 0, 4, 4, 0},
        {"m6", 0, 4, 4, 0},  {"m7", 1, 4, 9, 1},  {"m3x", -1, 0, 0, 0},
    };
    for (const auto& row : table) {
        EXPECT_EQ(selector->findPreviousPack(row.mission), row.previousPack) << row.mission;
        EXPECT_EQ(selector->getStarsEarnedBefore(row.mission), row.earned) << row.mission;
        EXPECT_EQ(selector->getStarsNeededBefore(row.mission), row.needed) << row.mission;
        EXPECT_EQ(selector->countIncompletePacksBefore(row.mission), row.incomplete) << row.mission;
    }
    // A pack also counts as complete once a mission after it is open.
    cMissionWorld::setState("m1", 4);
    cMissionWorld::setState("m4", 1);
    EXPECT_FALSE(selector->isPackComplete(0));
    cMissionWorld::setState("m4", 2);
    EXPECT_TRUE(selector->isPackComplete(0));
    EXPECT_FALSE(selector->isPackComplete(2));
}

TEST_F(MissionSelectorTest, WhichMissionsMayOpenWithAndWithoutTheGates)
{
    const struct {
        std::map<std::string, int> states;
        const char* mission;
        bool withoutGates, withGates;
    } table[] = {
        {{}, "m1", true, true},
        {{}, "m2", false, false},
        {{{"m1", 3}}, "m2", true, true},
        // The first mission of a pack waits for the pack before to complete.
        {{{"m1", 4}, {"m2", 4}, {"m3", 4}}, "m4", true, false},
        {{{"m1", 5}, {"m2", 4}, {"m3", 4}}, "m4", true, true},
        {{{"m1", 6}, {"m2", 6}, {"m3", 2}}, "m4", false, false},
        // Within a pack only the predecessor counts.
        {{{"m4", 3}}, "m5", true, true},
        // A predecessor that is not in the file never passes.
        {{}, "lonely", false, false},
        // A side mission has no gate, but waits for its predecessor.
        {{{"m2", 2}}, "m3x", false, false},
        {{{"m2", 3}}, "m3x", true, true},
    };
    for (const auto& row : table) {
        for (const char* name : {"m1", "m2", "m3", "m4"})
            cMissionWorld::setState(name, 1);
        for (const auto& [name, state] : row.states)
            cMissionWorld::setState(name, state);
        world.setGates(false);
        EXPECT_EQ(selector->canOpenMission(row.mission), row.withoutGates) << row.mission;
        world.setGates(true);
        EXPECT_EQ(selector->canOpenMission(row.mission), row.withGates) << row.mission;
    }
}

TEST_F(MissionSelectorTest, TheRefreshOpensTheMissionsAfterWinsAndCountsThem)
{
    world.setGates(true);
    plant({});
    EXPECT_EQ(cMissionWorld::state("m1"), 2);
    EXPECT_EQ(cMissionWorld::state("m2"), 1);
    EXPECT_EQ(selector->getMission("m1").cachedState, 2);

    plant({{"m1", 4}});
    EXPECT_EQ(cMissionWorld::state("m2"), 2);
    // Friends must help: never opened by progress.
    EXPECT_EQ(cMissionWorld::state("x_helped"), 1);
    EXPECT_EQ(cMissionWorld::state("lonely"), 1);

    plant({{"m2", 5}, {"m3", 3}, {"m3x", 6}});
    // 1 + 2 + 0 = 3 stars of 4: the gate holds m4.
    EXPECT_EQ(cMissionWorld::state("m4"), 1);
    EXPECT_TRUE(selector->isHeldByGate("m4"));
    EXPECT_FALSE(selector->isHeldByGate("m5"));
    // The side mission is counted in neither total.
    EXPECT_EQ(g_gameState->getInt("main_mission_complited", 0), 3);
    EXPECT_EQ(g_gameState->getInt("main_mission_opened", 0), 3);

    plant({{"m3", 4}});
    EXPECT_EQ(cMissionWorld::state("m4"), 2);
    EXPECT_FALSE(selector->isHeldByGate("m4"));
    EXPECT_EQ(g_gameState->getInt("main_mission_opened", 0), 4);
}

TEST_F(MissionSelectorTest, UnknownNamesInsertNothingAndUnknownWorldsAreRefused)
{
    const size_t count = selector->getMissions().size();
    EXPECT_TRUE(selector->getMission("nope").name.empty());
    EXPECT_EQ(selector->getMissions().size(), count);

    cTraceCapture trace;
    world.useCampaign(R"(<d><missions><a level_type="nowhere_world"/>
        <b previous="a" level_type="dangerousForest"/><c.xml/><../d/></missions></d>)");
    EXPECT_EQ(selector->getMissions().size(), 2u);
    selector->refreshMissionStates();
    g_gameState->setMissionName("b");
    selector->selectMission("a");
    EXPECT_EQ(g_gameState->getMissionName(), "b");
    EXPECT_FALSE(selector->getBriefing()->isVisible());
    EXPECT_GE(trace.count("debug", "unknown world 'nowhere_world'"), 1u);
    EXPECT_GE(trace.count("debug", "name refused: 'c.xml'"), 1u);
}

TEST_F(MissionSelectorTest, ALockedMissionIsBoughtWithItsLockedPredecessorsOnce)
{
    sSelectorReports reports;
    cTraceCapture trace;
    plant({{"m1", 2}, {"m2", 2}});
    EXPECT_EQ(selector->getMissionsToUnlock("m5"), (std::vector<std::string>{"m5", "m4", "m3"}));
    EXPECT_EQ(selector->getUnlockPrice("m5"), 60);
    // An open mission is no purchase.
    EXPECT_TRUE(selector->getMissionsToUnlock("m2").empty());
    EXPECT_EQ(selector->getUnlockPrice("m2"), 0);

    g_gameState->setCoins(50);
    EXPECT_FALSE(selector->buyMission("m5"));
    EXPECT_EQ(cMissionWorld::state("m5"), 1);
    EXPECT_EQ(g_gameState->getCoins(), 50);

    g_gameState->setCoins(100);
    EXPECT_TRUE(selector->buyMission("m5"));
    for (const char* name : {"m3", "m4", "m5"})
        EXPECT_EQ(cMissionWorld::state(name), 2) << name;
    EXPECT_EQ(cMissionWorld::state("m6"), 1);
    EXPECT_EQ(g_gameState->getCoins(), 40);
    EXPECT_EQ(trace.count("analytics", "unlock_mission mission=m5 unlocked_mission_count=3"), 1u)
        << trace.text();
}

TEST_F(MissionSelectorTest, LockedStatesOpenOnlyThroughTheirUnlocking)
{
    // State 0 is held by a lock; unlocking makes it 1, and the refresh opens
    // it when its predecessor is passed.
    plant({{"m1", 4}});
    cMissionWorld::setState("m2", 0);
    selector->refreshMissionStates();
    EXPECT_EQ(cMissionWorld::state("m2"), 0);
    selector->unlockMissions({"m2", "m3"});
    EXPECT_EQ(cMissionWorld::state("m2"), 2);
    EXPECT_EQ(cMissionWorld::state("m3"), 1);
    // A failed login unlocks nothing.
    cMissionWorld::setState("m2", 0);
    selector->unlockLoginLocks(false);
    EXPECT_EQ(cMissionWorld::state("m2"), 0);
}

TEST_F(MissionSelectorTest, TheFinishGameDialogOpensOnceWhenEveryMissionHasAMedal)
{
    cTraceCapture trace;
    world.useCampaign(R"(<d><missions><m1 level_type="dangerousForest"/>
        <m2 previous="m1" level_type="dangerousForest"/></missions></d>)");
    const struct {
        int m1, m2;
        size_t dialogs;
    } table[] = {{6, 3, 0}, {4, 5, 1}, {6, 6, 1}};
    for (const auto& row : table) {
        plant({{"m1", row.m1}, {"m2", row.m2}});
        selector->showFinishGameDialogIfDue();
        EXPECT_EQ(trace.count("dialog", "shown finish_game"), row.dialogs) << row.m1 << row.m2;
    }
    EXPECT_EQ(g_gameState->getInt("was_finish_game_dialog_open", 0), 1);
}

} // namespace
