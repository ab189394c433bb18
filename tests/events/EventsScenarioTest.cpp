// A run through the shipped content from a fresh profile: in-battle money
// earns "MoneyCant" through the player state, its pop-up slides in with the
// texts of game/achievements.xml, its reward is collected from its event once
// and stays collected after a restart, and the reward toast shows its amount.
#include "events/EventsTestSupport.h"
#include "support/BuildPaths.h"

#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/Notification.h"
#include "system/GameState.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

#if defined(ZD_HAVE_TOOLS)

namespace
{

constexpr float kScenarioDt = 1.0f / 60.0f;

std::string shippedEventsFile(const std::string& name)
{
    return fileTest::readBytes(std::string(zdtest::builtDataDir()) + "/" + name);
}

class EventsScenarioTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* name :
             {"game/achievements.xml", "game/default_events.xml", "bank/free_page.xml",
              "common/notifications.xml", "fonts/normal.fnt", "fonts/normal.png",
              "fonts/normal_outline.fnt", "fonts/normal_outline.png"})
            world.setData(name, shippedEventsFile(name));
        world.start();
        notification = g_gameState->getNotification();
    }

    cAchievementEventInfo* moneyCant()
    {
        return dynamic_cast<cAchievementEventInfo*>(world.store->findByUniqueName("MoneyCant"));
    }
    std::u16string text(int id)
    {
        auto* widget = dynamic_cast<guiText*>(notification->getWidgets().find(id));
        return widget != nullptr ? widget->getText() : u"<none>";
    }
    // Frames of the store and the pop-up until the pop-up is gone; the states seen.
    std::vector<int> playPopup()
    {
        std::vector<int> states;
        for (int frame = 0; frame < 2000 && (states.empty() || !notification->isIdle()); ++frame) {
            world.frames(1, kScenarioDt);
            notification->update(kScenarioDt);
            notification->draw();
            // The frame's present ends every batch before the next update.
            world.widgets.renderer()->flush();
            if (states.empty() || states.back() != notification->getState())
                states.push_back(notification->getState());
        }
        return states;
    }

    eventsTest::cEventsWorld world;
    cNotification* notification = nullptr;
};

TEST_F(EventsScenarioTest, MoneyEarnsAnAchievementThatPopsUpAndPaysOnce)
{
    ASSERT_NE(moneyCant(), nullptr);
    EXPECT_EQ(moneyCant()->getProgress(), 0u);
    g_gameState->setGameMoney(320);
    EXPECT_FALSE(isAchievementComplete(0));
    g_gameState->setGameMoney(640);
    EXPECT_TRUE(isAchievementComplete(0));
    EXPECT_FALSE(isAchievementComplete(1));

    world.frames(1, kScenarioDt);
    notification->update(kScenarioDt);
    EXPECT_EQ(notification->getCurrentId(), 0);
    EXPECT_EQ(text(2), u"Treasurer");
    EXPECT_EQ(text(3), u"Hold 500 gold in one battle.");
    EXPECT_EQ(playPopup(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_NE(world.storeFile().find("unique_name=\"MoneyCant\""), std::string::npos);

    const int coins = g_gameState->getCoins();
    ASSERT_FALSE(moneyCant()->isDone());
    moneyCant()->complete(true);
    moneyCant()->complete(true);
    EXPECT_EQ(g_gameState->getCoins(), coins + 20);
    world.frames(1, kScenarioDt);
    notification->update(kScenarioDt);
    EXPECT_EQ(notification->getCurrentId(), kPopupReceiveCoins);
    notification->update(kScenarioDt);
    EXPECT_EQ(text(3), u"You received 20 coins");
    notification->update(kScenarioDt);
    EXPECT_EQ(text(3), u"You received 20 coins");
    playPopup();

    world.restart();
    notification = g_gameState->getNotification();
    EXPECT_TRUE(moneyCant()->isDone());
    EXPECT_TRUE(isAchievementComplete(0));
    EXPECT_EQ(g_gameState->getCoins(), coins + 20);
    moneyCant()->complete(true);
    g_gameState->setGameMoney(700);
    EXPECT_EQ(g_gameState->getCoins(), coins + 20);
    EXPECT_EQ(notification->getQueueSize(), 0u) << "nothing is earned twice";
}

} // namespace

#endif
