// Amounts that come from data files: a reward or target far beyond any
// sensible amount (even beyond an int) is held to the bound, a balance near its top saturates
// instead of wrapping, and a share challenge that lists no offers ends without paying.
#include "events/EventsTestSupport.h"

#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"
#include "events/EventStorage.h"
#include "events/MessageEvents.h"
#include "events/Notification.h"
#include "system/CountDown.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <string>

namespace
{

class EventAmountsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Starts from the default catalogue and rewrites attributes by pattern; the log lines
        // checked later show what each edit hits: MoneyCant2 gets amount 99999999999 in coins,
        // MoneyCant3 gets amount -5 and key_value 99999999999, and HuricaneOfDeath2 gets key_value
        // 0.
        std::map<std::string, std::string> data = eventsTest::defaultData();
        std::string achievements = data["game/achievements.xml"];
        achievements =
            std::regex_replace(achievements, std::regex("key_value=\"200\""),
                               "key_value=\"200\" amount=\"99999999999\" reward_type=\"coins\"");
        achievements =
            std::regex_replace(achievements, std::regex("amount=\"3\""), "amount=\"-5\"");
        achievements = std::regex_replace(achievements, std::regex("key_value=\"300\""),
                                          "key_value=\"99999999999\"");
        achievements =
            std::regex_replace(achievements, std::regex("key_value=\"40\""), "key_value=\"0\"");
        world.setData("game/achievements.xml", achievements);
        // Everything from the share_with_friends element on is replaced by one such element with a
        // reward of 99999999999, plus the closing tag; without that element the setup stops here.
        std::string defaults = data["game/default_events.xml"];
        const size_t share = defaults.find("<share_with_friends");
        ASSERT_NE(share, std::string::npos);
        defaults = defaults.substr(0, share) +
                   "<share_with_friends hours=\"2\" reward=\"99999999999\"/></events>";
        world.setData("game/default_events.xml", defaults);
        world.start();
    }
    // Null when the id has no event or its event is not an achievement event.
    cAchievementEventInfo* achievement(int id)
    {
        return dynamic_cast<cAchievementEventInfo*>(
            world.store->findByUniqueName(getAchievementName(id)));
    }

    // First, so that it sees the lines of the world's start.
    widgetTest::cTrace trace;
    eventsTest::cEventsWorld world;
};

TEST_F(EventAmountsTest, RewardsAreBoundedAndCollectingSaturatesTheBalance)
{
    cAchievementEventInfo* huge = achievement(1);
    ASSERT_NE(huge, nullptr);
    // 99999999999 exceeds even a 32-bit int; the amount read is kMaxRewardAmount, the 1000000 of
    // the logged bound.
    EXPECT_EQ(huge->getAmount(), static_cast<uint32_t>(kMaxRewardAmount));
    cAchievementEventInfo* negative = achievement(2);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->getAmount(), 0u) << "a negative amount pays nothing";
    EXPECT_EQ(getAchievementTarget(2), kMaxRewardAmount) << "a target beyond an int";

    // Ten below INT_MAX plus a reward of 1000000 would overflow an int; the balance stops at
    // INT_MAX.
    g_gameState->setCoins(INT_MAX - 10);
    // Progress 100 fulfils achievement 1; after one frame it waits to be collected.
    g_gameState->getNotification()->setAchievementProgress(1, 100.0f);
    world.frames(1);
    ASSERT_FALSE(huge->isDone()) << "waits for the player to collect it";
    huge->complete(false);
    EXPECT_EQ(g_gameState->getCoins(), INT_MAX);
    // A second collection pays nothing.
    huge->complete(false);
    EXPECT_EQ(g_gameState->getCoins(), INT_MAX) << "collected once";

    const int stars = g_gameState->getStars();
    g_gameState->getNotification()->setAchievementProgress(2, 100.0f);
    world.frames(1);
    // Achievement 2's amount was held at 0, so collecting it leaves the stars as they were.
    negative->complete(false);
    EXPECT_EQ(g_gameState->getStars(), stars);
}

TEST_F(EventAmountsTest, EveryHeldValueIsLoggedOnceNamingTheFileAndTheElement)
{
    // The events are made again from their settings, as after a profile reload.
    const int complete = getAchievementId("HuricaneOfDeath2");
    // Three rounds rebuild events, update a skipped achievement and build the share event again,
    // so a value held again and again must still be logged just once.
    for (int i = 0; i < 3; ++i) {
        world.frames(1);
        for (const char* name : {"MoneyCant2", "MoneyCant3"}) {
            const std::string text = std::string("<event unique_name=\"") + name + "\"/>";
            const cAchievementEventInfo again(Engine::cXML(text.c_str(), text.size()));
            EXPECT_EQ(again.getUniqueName(), name);
        }
        // HuricaneOfDeath2 has target 0 and was skipped; setting its progress must not log again.
        g_gameState->getNotification()->setAchievementProgress(complete, 50.0f);
        const std::string share = R"(<event event_type="4" unique_name="shareWithFriends"/>)";
        EXPECT_NE(createEventFromXml(Engine::cXML(share.c_str(), share.size())), nullptr);
    }
    // Amounts are held to 0..1000000 and targets to 1..1000000; a target of 0 is not raised to 1
    // but skips the achievement.
    const char* const lines[] = {
        "(WW) game/achievements.xml, element 'MoneyCant2': amount 99999999999 is outside "
        "0..1000000; 1000000 is used.",
        "(WW) game/achievements.xml, element 'MoneyCant3': amount -5 is outside 0..1000000; 0 is "
        "used.",
        "(WW) game/achievements.xml, element 'MoneyCant3': key_value 99999999999 is outside "
        "1..1000000; 1000000 is used.",
        "(WW) game/achievements.xml, element 'HuricaneOfDeath2': key_value 0 is no target; the "
        "achievement is skipped.",
        "(WW) game/default_events.xml, element 'share_with_friends': reward 99999999999 is outside "
        "0..1000000; 1000000 is used.",
    };
    for (const char* line : lines)
        EXPECT_EQ(trace.count("debug", line), 1u) << line << "\n" << trace.text();
}

TEST_F(EventAmountsTest, AStoredStarGrantBeyondTheBoundIsHeldWithALineNamingTheStore)
{
    // 2147483648 is one past the largest 32-bit int; event 8's 25 lies within the bound.
    const std::string file = R"(<?xml version="1.0" encoding="utf-8"?><main>
        <event id="7" event_type="2" unique_name="" stars="2147483648"/>
        <event id="8" event_type="2" unique_name="" stars="25"/>
        </main>)";
    const std::string name = getEventStorageFileName();
    // Written under the store's own file name and read back by restart(), as a saved store would
    // be.
    ASSERT_TRUE(Engine::cXML(file.c_str(), file.size()).save(name));
    world.restart();
    const auto* held = dynamic_cast<const cRecieveStarsEventInfo*>(world.store->findById(7));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getStars(), kMaxRewardAmount);
    const auto* kept = dynamic_cast<const cRecieveStarsEventInfo*>(world.store->findById(8));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getStars(), 25);
    // The line names the store file and the event id instead of an element.
    EXPECT_EQ(trace.count("debug", "(WW) " + name +
                                       ", event 7: stars 2147483648 is outside 0..1000000; "
                                       "1000000 is used."),
              1u)
        << trace.text();
    // A value within range logs nothing.
    EXPECT_EQ(trace.text().find(", event 8: stars"), std::string::npos);
}

TEST_F(EventAmountsTest, AShareChallengeWithoutOffersEndsWithoutPaying)
{
    cRealTimeCountDown twoHours;
    // The finish time lies two hours ahead, like the fixture's hours="2", and is written as a
    // whole number.
    twoHours.start(7200.0f);
    const std::string text = "<event event_type=\"4\" unique_name=\"shareWithFriends\" "
                             "finish_time=\"" +
                             std::to_string(static_cast<long long>(twoHours.getFinishTime())) +
                             "\"/>";
    const Engine::cXML element(text.c_str(), text.size());
    world.store->postChange(createEventFromXml(element).release(), kEventAdded);
    const int stars = g_gameState->getStars();
    // Within two frames the challenge, which lists no offers, ends though its time has not run
    // out, and it pays no stars.
    world.frames(2);
    cEventInfo* share = world.store->findByUniqueName("shareWithFriends");
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->isDone());
    EXPECT_EQ(g_gameState->getStars(), stars);
}

} // namespace
