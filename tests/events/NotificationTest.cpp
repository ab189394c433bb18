// The notifications: the pop-up slide at a fixed frame time and its place in
// a battle, the queue, the reward toasts' amount text, and achievement
// progress with its completion, "great_mage", rewards collected once and
// group visibility.
#include "events/EventsTestSupport.h"

#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/EventInfo.h"
#include "events/Notification.h"
#include "game/infobar/InfoPanel.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"

#include "ReportSystem.h"
#include "Trace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using eventsTest::cEventsWorld;
using cTraceCapture = widgetTest::cTrace;

// 1/32 s frames with a speed of 640 move a pop-up 20 pixels per frame.
constexpr float kNotificationDt = 0.03125f;

class NotificationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.setData(
            "common/notifications.xml",
            replace(eventsTest::defaultData()["common/notifications.xml"], "0,600", "0,640"));
        world.start();
        notification = g_gameState->getNotification();
        ASSERT_NE(notification, nullptr);
        Engine::g_reportSystem = &reports;
    }
    void TearDown() override { Engine::g_reportSystem = nullptr; }

    static std::string replace(std::string text, const std::string& from, const std::string& to)
    {
        text.replace(text.find(from), from.size(), to);
        return text;
    }
    cAchievementEventInfo* event(int id)
    {
        return dynamic_cast<cAchievementEventInfo*>(
            world.store->findByUniqueName(getAchievementName(id)));
    }
    void queueToast(int id, int amount)
    {
        sAchievementPopup toast;
        toast.id = id;
        toast.textCallback = fillAmountText;
        toast.amount = amount;
        notification->completeAchievement(toast);
    }
    std::u16string message()
    {
        auto* text = dynamic_cast<guiText*>(notification->getWidgets().find(3));
        return text != nullptr ? text->getText() : u"<none>";
    }
    // Frames until the state changes; the count of frames it took.
    int framesInState()
    {
        const int state = notification->getState();
        int frames = 0;
        while (notification->getState() == state && frames < 1000) {
            notification->update(kNotificationDt);
            ++frames;
        }
        return frames;
    }

    cEventsWorld world;
    cNotification* notification = nullptr;
    Engine::cReportSystem reports;
};

TEST_F(NotificationTest, APopupSlidesInStaysAndSlidesOutThenTheNextOneStarts)
{
    queueToast(kPopupReceiveCoins, 25);
    queueToast(kPopupReceiveStars, 3);
    EXPECT_FALSE(notification->isIdle());
    notification->update(kNotificationDt);
    ASSERT_EQ(notification->getState(), 1);
    EXPECT_EQ(notification->getCurrentId(), kPopupReceiveCoins);
    EXPECT_EQ(notification->getPosition(), Engine::cVector2(-150.0f, -100.0f))
        << "centred by the pop-up's own width";

    EXPECT_EQ(framesInState(), 6) << "120 pixels at 20 per frame";
    EXPECT_EQ(notification->getState(), 2);
    EXPECT_EQ(notification->getPosition().y, 20.0f);
    EXPECT_EQ(framesInState(), 32) << "idle_time 1 s";
    EXPECT_EQ(framesInState(), 6);
    EXPECT_EQ(notification->getState(), 0);
    EXPECT_EQ(notification->getPosition().y, -100.0f);

    notification->update(kNotificationDt);
    EXPECT_EQ(notification->getCurrentId(), kPopupReceiveStars);
    EXPECT_EQ(notification->getPosition().x, -200.0f) << "the default pop-up is 400 wide";
    EXPECT_EQ(notification->getState(), 1);
    while (!notification->isIdle())
        notification->update(kNotificationDt);
    notification->clearQueue();
    EXPECT_TRUE(notification->isIdle());
}

namespace
{

// The test layout with the speed of 640 and a battle place 80 pixels down.
std::string withBattleTarget(std::string layout)
{
    const std::string speed = "speed=\"0,600\"";
    const size_t at = layout.find(speed);
    return at == std::string::npos
               ? layout
               : layout.replace(at, speed.size(), "speed=\"0,640\" battle_target=\"0,80\"");
}

// The pop-ups with a battle place, the counters' panel shown; the game mode
// is the test's to set.
class NotificationInBattle : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.setData("common/notifications.xml",
                      withBattleTarget(eventsTest::defaultData()["common/notifications.xml"]));
        world.start();
        infoPanelHolder = std::make_unique<cInfoPanel>(nullptr);
        setInfoPanelVisible(true);
        notification = g_gameState->getNotification();
        ASSERT_NE(notification, nullptr);
    }
    void TearDown() override
    {
        g_gameMode = m_mode;
        infoPanelHolder.reset();
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            notification->update(kNotificationDt);
    }
    void toast()
    {
        sAchievementPopup popup;
        popup.id = kPopupReceiveStars;
        notification->completeAchievement(popup);
    }
    // The frames a pop-up just begun takes to come to rest.
    int slideIn()
    {
        frames(1);
        int sliding = 0;
        while (notification->getState() == 1 && sliding < 100) {
            notification->update(kNotificationDt);
            ++sliding;
        }
        return sliding;
    }
    void playOut()
    {
        while (!notification->isIdle())
            notification->update(kNotificationDt);
    }

    cEventsWorld world;
    cNotification* notification = nullptr;

  private:
    int m_mode = g_gameMode;
};

} // namespace

// In a battle a pop-up rests below the counters along the top of the screen
// ("battle_target"); one resting when the battle starts or ends moves to the
// new screen's place at its sliding speed, and keeps its time there.
TEST_F(NotificationInBattle, APopupRestsBelowTheBattlesCounters)
{
    g_gameMode = kGameModeMissionSelection;
    toast();
    frames(7);
    ASSERT_EQ(notification->getState(), 2);
    EXPECT_EQ(notification->getPosition().y, 20.0f) << "off the battle, at \"target\"";
    g_gameMode = kGameModeBattle;
    frames(2);
    EXPECT_EQ(notification->getPosition().y, 60.0f) << "20 pixels a frame";
    frames(1);
    EXPECT_EQ(notification->getPosition().y, 80.0f);
    frames(1);
    EXPECT_EQ(notification->getPosition().y, 80.0f) << "and there it stays";
    EXPECT_EQ(notification->getState(), 2);
    // idle_time 1 s from its arrival: 32 frames in all.
    frames(32 - 4);
    EXPECT_EQ(notification->getState(), 3);
    playOut();

    // Begun in a battle, it slides straight to its battle place; back on the
    // map it rises to "target".
    toast();
    EXPECT_EQ(slideIn(), 9) << "180 pixels at 20 per frame";
    EXPECT_EQ(notification->getPosition().y, 80.0f);
    g_gameMode = kGameModeMissionSelection;
    frames(3);
    EXPECT_EQ(notification->getPosition().y, 20.0f);
}

// The result hides the battle's counters and has its title at the top: the
// pop-ups it brings rest at "target", over its panel's edge, not on the
// title; one resting below the counters when they go rises there, and comes
// back down when they come back.
TEST_F(NotificationInBattle, APopupOverTheResultRestsAtTheDataPlace)
{
    g_gameMode = kGameModeBattle;
    toast();
    frames(11);
    ASSERT_EQ(notification->getState(), 2);
    EXPECT_EQ(notification->getPosition().y, 80.0f) << "below the counters";
    setInfoPanelVisible(false);
    frames(3);
    EXPECT_EQ(notification->getPosition().y, 20.0f) << "the result's place: \"target\"";
    setInfoPanelVisible(true);
    frames(3);
    EXPECT_EQ(notification->getPosition().y, 80.0f) << "the counters are back";
    playOut();

    // Brought by the result, it slides straight to "target" and stays there.
    setInfoPanelVisible(false);
    toast();
    EXPECT_EQ(slideIn(), 6) << "120 pixels at 20 per frame";
    frames(5);
    EXPECT_EQ(notification->getState(), 2);
    EXPECT_EQ(notification->getPosition().y, 20.0f);
}

TEST_F(NotificationTest, TheAmountTextIsTheSameOnEveryFrame)
{
    queueToast(kPopupReceiveCoins, 25);
    notification->update(kNotificationDt);
    EXPECT_EQ(message(), u"You got %d coins") << "the layout's text until the first slide step";
    notification->update(kNotificationDt);
    EXPECT_EQ(message(), u"You got 25 coins");
    notification->update(kNotificationDt);
    EXPECT_EQ(message(), u"You got 25 coins");

    auto layout = widgetTest::parseXml(
        R"(<p><m font="fonts/block.fnt" texture="fonts/block.png" string="%d stars"
               string_before="+" string_after="!"/></p>)");
    guiText text(1, layout.get(), "m");
    fillAmountText(&text, 7);
    EXPECT_EQ(text.getText(), u"+7 stars!");
    text.setText(u"reward");
    fillAmountText(&text, 7);
    EXPECT_EQ(text.getText(), u"+7!") << "a text without %d becomes the number";
}

TEST_F(NotificationTest, ProgressOnlyRisesAndCompletionSavesAndQueuesOnce)
{
    struct sStep {
        float percent;
        int stored;
    };
    for (const sStep& step : std::vector<sStep>{{40.0f, 40},
                                                {30.0f, 40},
                                                {40.0f, 40},
                                                {60.7f, 60},
                                                {NAN, 60},
                                                {INFINITY, 60},
                                                {-5.0f, 60}}) {
        notification->setAchievementProgress(0, step.percent);
        EXPECT_EQ(getAchievementProgress(0), step.stored) << step.percent;
        EXPECT_EQ(event(0)->getProgress(), static_cast<uint32_t>(step.stored));
    }
    EXPECT_TRUE(notification->isIdle());
    EXPECT_TRUE(event(0)->isOld());

    notification->setAchievementProgress(0, 100.0f);
    EXPECT_EQ(getAchievementProgress(0), 100);
    EXPECT_NE(world.profileFile().find("n=\"MoneyCant\" v=\"100\" t=\"UInt\""), std::string::npos)
        << "the game is saved with the completion";
    EXPECT_EQ(notification->getQueueSize(), 1u);
    EXPECT_FALSE(event(0)->isDone()) << "a reward waits to be collected";
    EXPECT_FALSE(event(0)->isOld());
    notification->setAchievementProgress(0, 120.0f);
    sAchievementPopup again;
    again.id = 0;
    notification->completeAchievement(again);
    EXPECT_EQ(notification->getQueueSize(), 1u);

    // Collected once: 50 coins and the coins toast.
    const int coins = g_gameState->getCoins();
    event(0)->complete(true);
    event(0)->complete(true);
    EXPECT_EQ(g_gameState->getCoins(), coins + 50);
    EXPECT_EQ(notification->getQueueSize(), 2u);
    world.frames(1);
    world.restart();
    EXPECT_TRUE(event(0)->isDone()) << "collected stays collected";
    event(0)->complete(true);
    EXPECT_EQ(g_gameState->getCoins(), coins + 50);
}

TEST_F(NotificationTest, AnAchievementWithoutRewardIsDoneAtOnceAndOnlyReportedUnlocked)
{
    cTraceCapture trace;
    notification->setAchievementProgress(1, 100.0f);
    EXPECT_TRUE(event(1)->isDone());
    EXPECT_EQ(trace.count("analytics", "unlock_award award_id=MoneyCant2"), 1u);
    EXPECT_EQ(trace.count("analytics", "use_get_free"), 0u);

    event(0)->complete(true);
    EXPECT_EQ(trace.count("analytics", "use_get_free item_id=MoneyCant"), 1u);
}

TEST_F(NotificationTest, GreatMageFollowsTheFourThirdSpellUpgrades)
{
    for (const int id : {52, 55, 58}) {
        sAchievementPopup popup;
        popup.id = id;
        notification->completeAchievement(popup);
    }
    EXPECT_EQ(getAchievementProgress(kGreatMageId), 75);
    EXPECT_FALSE(isAchievementComplete(kGreatMageId));
    sAchievementPopup last;
    last.id = 61;
    notification->completeAchievement(last);
    EXPECT_TRUE(isAchievementComplete(kGreatMageId));

    std::vector<int> shown;
    while (!notification->isIdle()) {
        notification->update(kNotificationDt);
        if (shown.empty() || shown.back() != notification->getCurrentId())
            shown.push_back(notification->getCurrentId());
    }
    EXPECT_EQ(shown, (std::vector<int>{52, 55, 58, 61, kGreatMageId}));

    const int stars = g_gameState->getStars();
    event(kGreatMageId)->complete(true);
    EXPECT_EQ(g_gameState->getStars(), stars + 5);
}

TEST_F(NotificationTest, AGroupShowsOneMemberAtATime)
{
    EXPECT_TRUE(event(17)->isVisible());
    EXPECT_FALSE(event(18)->isVisible());
    EXPECT_FALSE(event(19)->isVisible());
    notification->setAchievementProgress(17, 100.0f);
    world.frames(1);
    EXPECT_TRUE(event(18)->isVisible());
    EXPECT_FALSE(event(19)->isVisible());
    EXPECT_TRUE(event(0)->isVisible()) << "no group";
}

TEST_F(NotificationTest, LayoutsOfTheViewsComeFromTheItemOrTheDefault)
{
    const Engine::cXML* own = event(0)->getNotificationLayout("menu_notifications");
    const Engine::cXML* fallback = event(1)->getNotificationLayout("menu_notifications");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(own->getAttribute("kind"), u"own");
    EXPECT_EQ(fallback->getAttribute("kind"), u"default");
    EXPECT_EQ(event(0)->getNotificationLayout("uncollected_achievements"), nullptr);
}

TEST_F(NotificationTest, AnAchievementPopupPlaysTheJingleAndAToastDoesNot)
{
    // A table without the sound: each play names it in a warning.
    const std::string table = "<soundmanager><sounds/></soundmanager>";
    const Engine::cXML document(table.c_str(), table.size());
    cGameSoundManager sounds(document);
    g_gameSoundManager = &sounds;
    cTraceCapture trace;
    queueToast(kPopupReceiveCoins, 5);
    notification->setAchievementProgress(1, 100.0f);
    while (!notification->isIdle())
        notification->update(kNotificationDt);
    g_gameSoundManager = nullptr;
    EXPECT_EQ(trace.count("debug", achievementSoundName), 1u);
}

} // namespace
