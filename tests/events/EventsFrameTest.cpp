// The game frame drives the events: the staged creation loads the store and
// its defaults, every frame applies and writes the store, and an achievement
// earned through the player state pops up and leaves in the frame's own
// updates; its reward is collected once.
#include "common/FrameTestSupport.h"
#include "support/ui/GuiTestSupport.h"

#include "AchievementsSystem.h"
#include "common/FrameCallbacks.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "events/AchievementSettings.h"
#include "events/EventDocuments.h"
#include "events/EventInfo.h"
#include "events/EventStorage.h"
#include "events/Notification.h"
#include "system/GameHooks.h"
#include "system/GameState.h"

#include <gtest/gtest.h>

namespace
{

// One 16 ms step, passed to every onUpdate the tests run.
constexpr float kDt = 0.016f;

class EventsFrameTest : public ::testing::Test
{
  protected:
    // Writes the smallest data the frame needs: a menu with one image, the single achievement
    // MoneyCant with a target of 100 paying 50 coins, default events with tellafriend and
    // MoneyCant, and a pop-up layout. Documents and achievement settings are cleared before
    // onEngineStart so that they are read from these files.
    void SetUp() override
    {
        world.writeData("common/app_settings.xml", R"(<s mainmenu_music="music/menu.ogg"/>)");
        world.writeData("common/precached_pathes.xml",
                        R"(<l><main_menu><f path="mainmenu/menu.xml"/></main_menu></l>)");
        world.writeData("mainmenu/menu.xml", R"(<s><image texture="ui/a.png"/></s>)");
        world.writeData("game/achievements.xml",
                        R"(<a><MoneyCant key_value="100" amount="50" reward_type="coins"/></a>)");
        world.writeData("game/default_events.xml",
                        R"(<d><free_money><o name="tellafriend"/></free_money>
                           <achievements><a name="MoneyCant"/></achievements></d>)");
        world.writeData("common/notifications.xml",
                        R"(<n idle_time="0.1" speed="0,1200" start="0,-100" target="0,20">
                           <items><default><pop_up width="200"><image position="4 4"/>
                           </pop_up></default></items></n>)");
        world.start();
        clearEventDocuments();
        resetAchievementSettings();
        onEngineStart(nullptr);
    }
    // Shuts the engine down before dropping the global store and clearing documents and settings,
    // so the next SetUp reads its data afresh.
    void TearDown() override
    {
        onEngineShutdown(nullptr);
        g_eventStorage.reset();
        clearEventDocuments();
        resetAchievementSettings();
    }

    // Frames until the pop-ups are gone; the ids shown, in order.
    std::vector<int> popups()
    {
        // Runs at most 500 frames. An id is recorded whenever the notification's state is non-zero
        // and its id differs from the last one recorded. The loop stops once the notification is
        // idle after showing something, so an empty result means 500 frames passed without a
        // pop-up.
        std::vector<int> shown;
        for (int frame = 0; frame < 500; ++frame) {
            onUpdate(kDt);
            cNotification* notification = getNotification();
            if (notification->getState() != 0 &&
                (shown.empty() || shown.back() != notification->getCurrentId()))
                shown.push_back(notification->getCurrentId());
            if (notification->isIdle() && !shown.empty())
                break;
        }
        return shown;
    }

    zdtest::frame::cGameWorld world;
    zdtest::gui::cScriptedPointer pointer;
    Engine::cAchievementsSystem achievements;
};

TEST_F(EventsFrameTest, AnAchievementEarnedInPlayPopsUpInTheFramesAndPaysOnce)
{
    // Runs at most 100 frames, until g_modeSwitchState reaches kModeSwitchLoaded.
    const auto settle = [] {
        for (int i = 0; i < 100 && g_modeSwitchState != kModeSwitchLoaded; ++i)
            onUpdate(kDt);
    };
    onUpdate(kDt);
    settle();
    // A press and release on the menu's image, then a settle; the test requires game mode 1
    // afterwards.
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    settle();
    ASSERT_EQ(g_gameMode, 1);
    ASSERT_NE(g_eventStorage, nullptr);
    // A first start has no profile: the main menu makes one as it does.
    ASSERT_TRUE(g_gameState->checkProfileFile());
    g_gameState->resetProfile();
    g_gameState->loadProfile();
    onUpdate(kDt);
    cEventInfo* event = g_eventStorage->findByUniqueName("MoneyCant");
    ASSERT_NE(event, nullptr);
    // Being found by id shows that the frames applied the pending add, not just posted it.
    EXPECT_EQ(g_eventStorage->findById(event->getId()), event) << "applied by the frames";
    const std::string file = world.user + getEventStorageFileName();
    EXPECT_TRUE(fileTest::fileExists(file)) << file;

    // 150 passes the target of 100 from achievements.xml, so achievement 0 completes and the
    // pop-up with id 0 shows.
    g_gameState->setGameMoney(150);
    EXPECT_TRUE(isAchievementComplete(0));
    EXPECT_EQ(popups(), (std::vector<int>{0}));

    const int coins = g_gameState->getCoins();
    // Completed twice but paid once: coins grow by the 50 from the settings, and the payment shows
    // the receive-coins pop-up.
    event->complete(true);
    event->complete(true);
    EXPECT_EQ(g_gameState->getCoins(), coins + 50);
    EXPECT_EQ(popups(), (std::vector<int>{kPopupReceiveCoins}));
    // Money rising past the target again after completion queues no further pop-up.
    g_gameState->setGameMoney(200);
    EXPECT_EQ(getNotification()->getQueueSize(), 0u);
}

} // namespace
