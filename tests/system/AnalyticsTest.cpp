// The analytics reporters, checked on the trace lines the report system
// writes for every event ("analytics\t<name> <key>=<value> ...").
#include "events/Analytics.h"

#include "events/EventInfo.h"
#include "events/EventStorage.h"

#include "support/file/FileTestSupport.h"
#include "system/GameStateTestSupport.h"

#include "ReportSystem.h"
#include "Trace.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace
{

// A report system over the player-state world; the trace goes to a file of
// the world's temporary folder.
class cAnalyticsFixture : public ::testing::Test
{
  protected:
    // Any trace an earlier test left open is closed first. This test's file is then opened before
    // reporters run, so every analytics line read later comes from this test.
    void SetUp() override
    {
        Engine::traceClose();
        m_trace = m_folder.path() + "/analytics.txt";
        Engine::traceOpen(m_trace);
        // Reporters write through this global. TearDown sets it back to null because m_reports
        // ends with the fixture.
        Engine::g_reportSystem = &m_reports;
        g_gameState->loadProfile();
    }
    void TearDown() override
    {
        Engine::g_reportSystem = nullptr;
        // Puts the where-is context back to 0, 0 so a later test does not start in the shop or
        // wave context the second test sets.
        setWhereisContext(0, 0);
    }
    // The texts of the analytics lines written so far.
    std::vector<std::string> events()
    {
        // Closing the trace lets the whole file be read. A new file with ".next" appended is then
        // opened, so each call returns only the lines written since the previous call. For
        // example, the first call reads analytics.txt and the second reads analytics.txt.next.
        Engine::traceClose();
        std::vector<std::string> lines;
        std::istringstream text(fileTest::readBytes(m_trace));
        for (std::string line; std::getline(text, line);) {
            // Only lines of the tab-delimited analytics kind are kept. 11 is the length of
            // "\tanalytics\t", so what stays is the text after it, such as "upgrade_count
            // count=1".
            const size_t kind = line.find("\tanalytics\t");
            if (kind != std::string::npos)
                lines.push_back(line.substr(kind + 11));
        }
        // m_trace moves to the new name too, or the next call would read the old, already-read
        // file again.
        Engine::traceOpen(m_trace + ".next");
        m_trace += ".next";
        return lines;
    }

    // Members are built in this order and destroyed in reverse, so the report system goes first
    // and the world last.
    gameStateTest::cGameStateWorld m_world;
    fileTest::cTempFolder m_folder;
    std::string m_trace;
    Engine::cReportSystem m_reports;
};

// The real event store holding one counting event per offer that a mail
// completes; the store owns both.
class cFakeEvent : public cEventInfo
{
  public:
    explicit cFakeEvent(const char* name) : cEventInfo(kEventFreeMoney, name) {}
    // A completion with its pop-up adds 1 and one without adds 100. The single count therefore
    // tells both how often and in which way the event was completed.
    void complete(bool withPopup) override { completions += withPopup ? 1 : 100; }
    int completions = 0;
};

class cFakeEventStorage : public cEventStorage
{
  public:
    cFakeEventStorage()
    {
        // Default member initializers run before this body, so both events already exist when they
        // are posted.
        postChange(&subscribe, kEventAdded);
        postChange(&tellAFriend, kEventAdded);
    }
    cFakeEvent& subscribe = *new cFakeEvent("subscribe");
    cFakeEvent& tellAFriend = *new cFakeEvent("tellafriend");
};

using tLines = std::vector<std::string>;
using Analytics = cAnalyticsFixture;

} // namespace

// Checks the table's bounds. Indices 0 to 80 give 81 different names, and both 81 and -1 give
// null.
TEST(AnalyticsNames, TableHoldsEightyOneDistinctNames)
{
    std::set<std::string> names;
    for (int i = 0; i < analyticsEventCount; ++i)
        names.insert(getAnalyticsEventName(i));
    EXPECT_EQ(names.size(), 81u);
    EXPECT_STREQ(getAnalyticsEventName(0), "buy_supply");
    EXPECT_STREQ(getAnalyticsEventName(64), "go_to_batle");
    EXPECT_STREQ(getAnalyticsEventName(80), "complete_tournament_game");
    EXPECT_EQ(getAnalyticsEventName(81), nullptr);
    EXPECT_EQ(getAnalyticsEventName(-1), nullptr);
}

// Each tower upgrade writes three lines, the last carrying the running upgrade count. That count
// is also kept in the game state, so the second call reports 2.
TEST_F(Analytics, ReportersSendTheirNamesAndFields)
{
    reportTowerUpgrade(2, "fire", 3);
    reportTowerUpgrade(1, "ice", 1);
    EXPECT_EQ(events(), (tLines{
                            "buy_upgrade upgrade_id=_2_fire_3",
                            "buy_upgrade_2_fire sub_level=3",
                            "upgrade_count count=1",
                            "buy_upgrade upgrade_id=_1_ice_1",
                            "buy_upgrade_1_ice sub_level=1",
                            "upgrade_count count=2",
                        }));
    EXPECT_EQ(g_gameState->getInt("upgrades_count", 0), 2);

    reportSkillPurchase("a1", "s1", "coins", 2);
    reportCastleUpgrade("wall", 4);
    reportMagicUpgrade("meteor", 2);
    EXPECT_EQ(events(), (tLines{
                            "skill ability=a1 specialization=s1 level=2 method=coins",
                            "skill_s1_a1 level=2",
                            "buy_castle_upgrade upgrade=wall new_level=4",
                            "castle_upgrade_wall new_level=4",
                            "buy_magic_upgrade upgrade=meteor new_level=2",
                            "magic_upgrade_meteor new_level=2",
                        }));

    // The world part of the line comes from the fixture's state, and the mission from the name set
    // here.
    g_gameState->setMissionName("m3");
    reportPlayMission();
    // A 300-character name checks that long fields reach the trace whole, in both lines of the
    // castle reporter.
    const std::string longName(300, 'u');
    reportCastleUpgrade(longName.c_str(), 1);
    EXPECT_EQ(events(), (tLines{
                            "play_mission world=winter_world mission=m3",
                            "play_winter_world_m3",
                            "buy_castle_upgrade upgrade=" + longName + " new_level=1",
                            "castle_upgrade_" + longName + " new_level=1",
                        }));
}

TEST_F(Analytics, MailResultsAndWhereis)
{
    onMailResult(1, 2);
    onMailResult(2, 3);
    onMailResult(2, 1);
    onMailResult(2, 2);
    onMailResult(2, 9);
    EXPECT_EQ(events(), (tLines{"mail_support", "mail_subscribe", "mail_tellafriend"}));

    // The store exists only for the second batch, so the first batch completes no event. The
    // counts show one result completing the subscribe event once, with its pop-up, and nothing
    // completing the other.
    cFakeEventStorage storage;
    onMailResult(2, 1);
    onMailResult(0, 2);
    onMailResult(2, 3);
    EXPECT_EQ(storage.subscribe.completions, 1) << "completed with its pop-up";
    EXPECT_EQ(storage.tellAFriend.completions, 0);
    EXPECT_EQ(events(), (tLines{"mail_subscribe", "mail_support"}));

    // The where-is text follows the context's first number. 1 gives Shop_ with the
    // finished-mission count, 2 the wave with mission and wave index, and 3 the shop after the
    // mission. An unset context or a value such as 7 gives Unknown.
    EXPECT_EQ(getWhereisText(), "Unknown");
    g_gameState->setInt("finish_missions_count", 4);
    setWhereisContext(1, 0);
    EXPECT_EQ(getWhereisText(), "Shop_4");
    g_gameState->setMissionName("m2");
    g_gameState->setWaveIndex(3);
    setWhereisContext(2, 0);
    EXPECT_EQ(getWhereisText(), "wave_m2_3");
    setWhereisContext(3, 0);
    EXPECT_EQ(getWhereisText(), "shop_after_m2");
    setWhereisContext(7, 0);
    EXPECT_EQ(getWhereisText(), "Unknown");
}
