// The star and winter reminders.
#include "events/EventsTestSupport.h"

#include "events/MessageEvents.h"
#include "events/RemindersManager.h"
#include "system/GameState.h"

#include "math/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using eventsTest::cEventsWorld;

class RemindersTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The star reminder is the first reminder. Its count_starsevent="3" is what the message
        // test relies on to keep it to the first three of the five starsevent entries written
        // below, while stars="4" and the tag "give_stars" are read back by the first test.
        world.setData("common/reminder.xml",
                      R"(<r><event string="Stars!" startup_period="5" stars="4"
                          count_starsevent="3" remainder_tag="give_stars"/></r>)");
        // A reminder that counts zero message variants, so its getMessage has nothing to pick from
        // and returns an empty string.
        world.setData("common/winter_2014_reminder.xml",
                      R"(<r><event count_starsevent="0" remainder_tag="w"/></r>)");
        std::string messages = "<m>";
        // Five variants, numbered 0 to 4, are two more than the star reminder counts, so any use
        // of variant 3 or 4 would show up in the seen set.
        for (int i = 0; i < 5; ++i)
            messages += "<starsevent" + std::to_string(i) + " string=\"variant " +
                        std::to_string(i) + "\"/>";
        world.setData("common/messages.xml", messages + "</m>");
        // The winter world needs two mission wins: the winter test sets one win to keep the
        // reminder active and two to stop it.
        world.setData("common/app_settings.xml", R"(<s count_mission_in_winter_world="2"/>)");
        world.start();
    }

    cEventsWorld world;
};

TEST_F(RemindersTest, TheStarTagGrantsStarsThroughTheStore)
{
    cRemindersManager manager;
    // The manager's list is expected to hold the star reminder at index 0 and the winter one at 1.
    // A reference dynamic_cast throws std::bad_cast if the type differs, which fails the test.
    auto& star = dynamic_cast<cReminder&>(*manager.getReminders()[0]);
    EXPECT_EQ(star.getStars(), 4);
    EXPECT_EQ(star.getTag(), "give_stars");

    star.onEventTag("other");
    world.frames(1);
    // The count carries over to the second scan, so the final 1 means the non-matching tag added
    // nothing and the matching one added exactly one grant.
    size_t grants = 0;
    for (const auto& [id, event] : world.store->getEvents())
        grants += dynamic_cast<const cRecieveStarsEventInfo*>(event) != nullptr;
    EXPECT_EQ(grants, 0u);

    star.onEventTag("give_stars");
    // Only the matching tag restarts the countdown, at 120 seconds.
    EXPECT_NEAR(star.getCountDown().getTimeLeft(), 120.0f, 0.01f);
    world.frames(1);
    for (const auto& [id, event] : world.store->getEvents()) {
        if (const auto* grant = dynamic_cast<const cRecieveStarsEventInfo*>(event)) {
            ++grants;
            EXPECT_EQ(grant->getStars(), 4);
        }
    }
    EXPECT_EQ(grants, 1u);
}

TEST_F(RemindersTest, MessagesUseOnlyTheCountedVariantsAndNoneWithoutVariants)
{
    cRemindersManager manager;
    auto& star = dynamic_cast<cReminder&>(*manager.getReminders()[0]);
    std::set<std::u16string> seen;
    // Sixty draws over three equally likely variants miss one of them with a chance of about
    // 3·(2/3)^60, so all three should appear.
    for (int i = 0; i < 60; ++i)
        seen.insert(star.getMessage());
    EXPECT_EQ(seen, (std::set<std::u16string>{u"variant 0", u"variant 1", u"variant 2"}));

    auto& winter = dynamic_cast<cWinter1014Reminder&>(*manager.getReminders()[1]);
    EXPECT_EQ(winter.getMessageCount(), 0);
    EXPECT_EQ(winter.getMessage(), u"");
}

// The cycles run on the wall clock: a message composed there would draw from
// the game's one random sequence and make a battle's draws depend on when a
// cycle happened to end. Nothing shows the messages, so the cycle composes none.
TEST_F(RemindersTest, ACycleLeavesTheGamesRandomSequenceAlone)
{
    g_gameState->setInt("count_win_in_world_winter_world", 0);
    cRemindersManager manager;
    auto& star = dynamic_cast<cReminder&>(*manager.getReminders()[0]);
    ASSERT_LE(star.getCountDown().getTimeLeft(), 0.0f) << "the first update starts a cycle";

    // The same seed is set before and after the update. The first draw after the update can equal
    // a fresh seed's first draw only if the cycle drew nothing from the sequence.
    Engine::randSeed(4242);
    manager.update(0.016f);
    const int afterCycle = Engine::randNext();
    Engine::randSeed(4242);
    EXPECT_EQ(afterCycle, Engine::randNext());
    EXPECT_NEAR(star.getCountDown().getTimeLeft(), 120.0f, 0.01f);
    EXPECT_TRUE(star.getLastMessage().empty());
}

TEST_F(RemindersTest, TheWinterReminderStopsOnceTheWorldIsWon)
{
    // One win of the two that app_settings asks for leaves the winter reminder active.
    g_gameState->setInt("count_win_in_world_winter_world", 1);
    {
        cRemindersManager manager;
        auto& winter = dynamic_cast<cWinter1014Reminder&>(*manager.getReminders()[1]);
        EXPECT_TRUE(winter.isActive());
        g_gameState->setInt("count_win_in_world_winter_world", 2);
        // The reminder notices the new win count only on an update.
        manager.update(0.016f);
        EXPECT_FALSE(winter.isActive());
    }
    // A new manager reads the stored count of two and starts inactive, so the stop outlasts the
    // manager.
    cRemindersManager again;
    EXPECT_FALSE(dynamic_cast<cWinter1014Reminder&>(*again.getReminders()[1]).isActive());
}

} // namespace
