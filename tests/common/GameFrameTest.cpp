// The game's frame driven by its callbacks as the engine drives it, without a
// window: the staged creation behind the splash, the mode switch with its
// precaching, music and unloading, the back requests and the pointer's
// consumed channels.
#include "common/FrameTestSupport.h"
#include "support/friends/SocialTestSupport.h"
#include "support/ui/GuiTestSupport.h"

#include "AchievementsSystem.h"
#include "ReportSystem.h"
#include "common/FrameCallbacks.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/PointerInput.h"
#include "events/AchievementNames.h"
#include "events/EventStorage.h"
#include "friends/Operations.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/infobar/InfoPanel.h"
#include "missionselector/Briefing.h"
#include "missionselector/MissionSelector.h"
#include "missionselector/SelectionManager.h"
#include "shop/TransactionsNotifier.h"
#include "system/GameHooks.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "system/Splash.h"
#include "ui/CheatsPanel.h"
#include "ui/Dialog.h"
#include "ui/DialogsManager.h"
#include "ui/ToolTip.h"

#include <gtest/gtest.h>

namespace
{

using zdtest::frame::cGameWorld;
using zdtest::frame::cTraceCapture;
using zdtest::gui::cScriptedPointer;

// One frame's time step, about a sixtieth of a second, passed to every onUpdate call in these
// tests.
constexpr float kDt = 0.016f;

// Each test starts the engine over a small data folder and shuts it down again; tests that need
// extra files stop the world, write them and start it again, because only files written before
// start() are found.
class GameFrameTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The main menu music set here is what getCurrentMusic must report whenever the game is in
        // mode 1, and also in mode 2.
        world.writeData("common/app_settings.xml", R"(<s mainmenu_music="music/menu.ogg"/>)");
        // Both the main_menu and missionselector lists name the same scene, so mode 1 and mode 2
        // each have something to precache behind their loading state.
        world.writeData("common/precached_pathes.xml",
                        R"(<l><main_menu><f path="mainmenu/menu.xml"/></main_menu>
                              <missionselector><f path="mainmenu/menu.xml"/></missionselector>
                           </l>)");
        // Two images, so after mode 1 has settled the main menu's loaded list holds exactly two
        // textures.
        world.writeData("mainmenu/menu.xml",
                        R"(<s><image texture="ui/a.png"/><image texture="ui/b.png"/></s>)");
        world.start();
        // Every engine callback in these tests takes a null argument; the frame keeps its state in
        // globals such as g_gameMode and g_modeSwitchState.
        onEngineStart(nullptr);
    }
    void TearDown() override
    {
        // The shutdown deletes every staged object but leaves the event store, so it is reset by
        // hand; otherwise the next test would start with an event storage already in place.
        onEngineShutdown(nullptr);
        g_eventStorage.reset();
    }

    // Runs updates until the current mode is loaded (at most a hundred).
    void settle()
    {
        // The bound keeps a load that never finishes from looping forever; callers then fail on
        // their own mode or loaded checks.
        for (int i = 0; i < 100 && g_modeSwitchState != kModeSwitchLoaded; ++i)
            onUpdate(kDt);
    }
    // Frames until the splash shows with its services still to come.
    void reachSplash()
    {
        // The first update brings up the splash in mode 0; the settle lets its load finish before
        // the staged creation is looked at.
        onUpdate(kDt);
        settle();
        ASSERT_EQ(g_gameMode, 0);
        ASSERT_NE(g_splash, nullptr);
        ASSERT_FALSE(areGameObjectsCreated());
    }
    // Press and release get a frame each, so the game sees a complete tap; in a settled main menu
    // this is what moves the game to mode 2.
    void tap()
    {
        pointer.press(100, 100);
        onUpdate(kDt);
        pointer.release();
        onUpdate(kDt);
    }
    // Every object the staged creation makes (the event store is kept apart).
    std::vector<const void*> objects() const
    {
        // The order is fixed because one test compares two of these lists element by element; the
        // eighteen pointers include the holders' raw pointers.
        return {g_dialogsManager,
                g_purchaseCatalog,
                g_mainMenu,
                g_imageLoader,
                g_serverScore,
                g_selectionManager,
                g_game,
                g_remindersManager,
                g_gameSoundManager,
                g_perks,
                g_toolTip,
                g_gameState,
                g_explodingManager,
                commandersStorageHolder.get(),
                battleCameraHolder.get(),
                infoPanelHolder.get(),
                optionsHolder.get(),
                towersHierarchyHolder.get()};
    }
    size_t created() const
    {
        size_t n = 0;
        // A pointer counts one when set, so created() equals objects().size() only once every
        // object exists.
        for (const void* object : objects())
            n += object != nullptr;
        return n;
    }

    cGameWorld world;
    // The scripted pointer's press and release set the pointer state that the next onUpdate reads.
    cScriptedPointer pointer;
};

TEST_F(GameFrameTest, WithoutATapTheSplashRunsOneStepPerFrameForSeventeenFrames)
{
    reachSplash();
    // After reachSplash the step is 0; each of these updates raises it by one, so after
    // kGameObjectSteps - 1 frames the creation is still unfinished and the mode is still 0.
    for (int frame = 0; frame < kGameObjectSteps - 1; ++frame) {
        onUpdate(kDt);
        EXPECT_EQ(getGameObjectsStep(), frame + 1);
        EXPECT_EQ(g_gameMode, 0) << frame;
    }
    EXPECT_FALSE(areGameObjectsCreated());
    // The last step finishes the creation, makes the event store, switches to mode 1 and drops the
    // splash, all in this one frame.
    onUpdate(kDt);
    EXPECT_TRUE(areGameObjectsCreated());
    EXPECT_EQ(created(), objects().size());
    EXPECT_NE(g_eventStorage, nullptr);
    EXPECT_EQ(g_gameMode, 1);
    EXPECT_EQ(g_splash, nullptr);
}

TEST_F(GameFrameTest, ATapOnTheFirstSplashFrameCreatesEverythingInThatFrame)
{
    reachSplash();
    // A press held during the first splash frame runs every remaining step in that single update,
    // not one step per frame.
    pointer.press(10, 10);
    onUpdate(kDt);
    EXPECT_TRUE(areGameObjectsCreated());
    EXPECT_EQ(created(), objects().size());
    EXPECT_EQ(g_gameMode, 1);
}

TEST_F(GameFrameTest, TheTutorialsAndNotificationsAreThePlayerStatesOwn)
{
    // Before the game state exists both accessors give null; afterwards they forward to the game
    // state's own objects.
    EXPECT_EQ(getTutorialManager(), nullptr);
    EXPECT_EQ(getNotification(), nullptr);
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    ASSERT_NE(g_gameState, nullptr);
    EXPECT_EQ(getTutorialManager(), g_gameState->getTutorialManager());
    EXPECT_EQ(getNotification(), g_gameState->getNotification());
    EXPECT_NE(getNotification(), nullptr);
}

TEST_F(GameFrameTest, TextMessagesAreTranslatedStringsOfTheirElement)
{
    world.stop();
    world.writeData("common/messages.xml", R"(<m><greeting string="Welcome back"/></m>)");
    world.start();
    cTraceCapture trace;
    // A key that is absent and a file that is absent both give an empty string, and each is logged
    // once with its file and key.
    EXPECT_EQ(loadTextMessage("common/messages.xml", "greeting"), u"Welcome back");
    EXPECT_EQ(loadTextMessage("common/messages.xml", "farewell"), u"");
    EXPECT_EQ(loadTextMessage("common/absent.xml", "greeting"), u"");
    EXPECT_EQ(trace.count("debug", "can't find text message common/messages.xml / farewell"), 1u);
    EXPECT_EQ(trace.count("debug", "can't find text message common/absent.xml / greeting"), 1u);
}

TEST_F(GameFrameTest, TheBackupIsRequestedWhenTheProgressChangedOrWhenForced)
{
    // With no game state the summary is empty.
    EXPECT_EQ(getBackupSummary(), "");
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    ASSERT_NE(g_gameState, nullptr);
    cTraceCapture trace;
    g_gameState->setInt("finish_missions_count", 3);
    EXPECT_EQ(getBackupSummary(), "Missions: 3, Score: 0");
    // An unforced backup logs only when the summary differs from the last one run, so the repeated
    // call with "Missions: 3, Score: 0" adds nothing.
    runBackup(false);
    runBackup(false);
    EXPECT_EQ(trace.count("debug", "runBackup Missions: 3, Score: 0"), 1u);
    // A forced backup runs even with an unchanged summary.
    runBackup(true);
    EXPECT_EQ(trace.count("debug", "runBackup Missions: 3, Score: 0"), 2u);
    setBackupEnabled(false);
    g_gameState->setInt("finish_missions_count", 4);
    // While backups are disabled even a forced one logs nothing.
    runBackup(true);
    EXPECT_EQ(trace.count("debug", "runBackup"), 2u);
    setBackupEnabled(true);
    // The change to four missions made while disabled is still logged by the first unforced backup
    // after re-enabling.
    runBackup(false);
    EXPECT_EQ(trace.count("debug", "runBackup Missions: 4, Score: 0"), 1u);
}

TEST_F(GameFrameTest, TheSecondStepRegistersEveryAchievementInIdOrder)
{
    Engine::cAchievementsSystem achievements;
    reachSplash();
    // The first update after the splash is step 1 and registers no achievements; the second does.
    onUpdate(kDt);
    EXPECT_TRUE(achievements.getAchievements().empty());
    onUpdate(kDt);
    std::vector<std::string> expected;
    // The expected order is the iteration order of getAchievementNames.
    for (const auto& [id, name] : getAchievementNames())
        expected.push_back(name);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(achievements.getAchievements(), expected);
    // Adding an already registered name does not grow the list.
    achievements.addAchievement(expected.front());
    EXPECT_EQ(achievements.getAchievements().size(), expected.size());
}

// A notifier that is always busy and counts its updates, to show that the frame keeps updating it
// while it holds the screens.
class cBusyNotifier : public cTransactionsNotifier
{
  public:
    void update(float) override { ++updates; }
    bool isBusy() const override { return true; }
    int updates = 0;
};

TEST_F(GameFrameTest, ABusyPurchaseHoldsTheScreensAndObserversAreQueuedOnce)
{
    iTransactionObserver first, second;
    // This observer is added before any notifier is installed; it still shows up first in the
    // notifier's list later.
    addTransactionObserver(&first);
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    settle();
    ASSERT_EQ(g_gameMode, 1);

    cBusyNotifier notifier;
    g_transactionsNotifier = &notifier;
    // While a purchase is busy the tap reaches no screen, so the main menu stays in mode 1, yet
    // the notifier is updated.
    tap();
    EXPECT_EQ(g_gameMode, 1);
    EXPECT_GT(notifier.updates, 0);
    for (iTransactionObserver* observer :
         {&first, &first, static_cast<iTransactionObserver*>(nullptr), &second})
        addTransactionObserver(observer);
    // The duplicate additions of first and the null are ignored, so each observer appears once, in
    // the order first added.
    EXPECT_EQ(notifier.observers(), (std::vector<iTransactionObserver*>{&first, &second}));
    removeTransactionObserver(&first);
    EXPECT_EQ(notifier.observers(), (std::vector<iTransactionObserver*>{&second}));

    // With no notifier the same tap switches to the mission selection.
    g_transactionsNotifier = nullptr;
    tap();
    EXPECT_EQ(g_gameMode, 2);
}

TEST_F(GameFrameTest, ACallAfterCompletionCreatesNothing)
{
    // Runs the staged creation to its end directly, without the engine callbacks or the splash.
    while (!createGameObjectsStep()) {
    }
    const std::vector<const void*> before = objects();
    cEventStorage* events = g_eventStorage.get();
    // A call after completion reports done again and leaves every object, and the event store's
    // pointer, untouched.
    EXPECT_TRUE(createGameObjectsStep());
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(g_eventStorage.get(), events);
    // The step counter is back to 0 once the creation is complete.
    EXPECT_EQ(getGameObjectsStep(), 0);
}

TEST_F(GameFrameTest, AnOpenSocialSessionLogsThePlayerInOnceTheToolTipIsMade)
{
    zdtest::cInstalledSocial social;
    social.delegate.setSessionState(FacebookDelegate::kSessionOpen);
    const auto logins = [&social] {
        int count = 0;
        for (const auto& call : social.delegate.calls)
            count += call.what == "login" ? 1 : 0;
        return count;
    };
    // Each step before the tool tip's must report unfinished, which proves the tool tip is not
    // made in the last step.
    while (g_toolTip == nullptr)
        ASSERT_FALSE(createGameObjectsStep()) << "the tool tip is made before the last step";
    EXPECT_EQ(getOperationQueue().size(), 1u) << "queued in the tool tip's step";
    // The login is only queued by the step; running the operations is what calls the delegate.
    runOperations(kDt);
    EXPECT_EQ(logins(), 1);
    clearOperations();
}

TEST_F(GameFrameTest, TheShutdownHookDeletesEveryObjectButTheEventStore)
{
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    ASSERT_EQ(created(), objects().size());
    // The shutdown clears every staged object, the splash and the game guide, and stops the music,
    // but keeps the event store.
    onEngineShutdown(nullptr);
    EXPECT_EQ(created(), 0u);
    EXPECT_EQ(g_splash, nullptr);
    EXPECT_EQ(g_gameGuide, nullptr);
    EXPECT_NE(g_eventStorage, nullptr);
    EXPECT_STREQ(getCurrentMusic(), "");
}

TEST_F(GameFrameTest, ACheatsPanelRunsItsHotKeysEachFrameAndGoesWithTheShutdown)
{
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    settle();
    // The cheat named "win" is bound to the key 'w' through the app settings.
    appSettingsMap["cheat_win"] = std::u16string(1, u'w');
    const auto layout = zdtest::gui::parseXml("<cheats><cheat_button/></cheats>");
    g_cheatsPanel = new cCheatsPanel(1, layout.get());
    int runs = 0;
    g_cheatsPanel->addCheat("win", [&runs] { ++runs; });
    // A key typed before an update runs its cheat in that update; the next update starts with no
    // typed keys, so the cheat does not run again.
    onKeyFilter('w', nullptr);
    onUpdate(kDt);
    EXPECT_EQ(runs, 1);
    onUpdate(kDt);
    EXPECT_EQ(runs, 1) << "typed keys last one frame";
    // The shutdown deletes the panel and clears the global.
    onEngineShutdown(nullptr);
    EXPECT_EQ(g_cheatsPanel, nullptr);
}

TEST_F(GameFrameTest, ModesZeroOneTwoThreeTwoOnePrecacheTheirScenesWithMenuMusicAndUnload)
{
    cTraceCapture trace;
    // Installs a report system for this test only; its destructor clears the global before the
    // member system is destroyed.
    struct sReports {
        sReports() { Engine::g_reportSystem = &system; }
        ~sReports() { Engine::g_reportSystem = nullptr; }
        Engine::cReportSystem system;
    } reports;
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    // Mode 1: the main menu precaches its two textures behind its bar.
    ASSERT_EQ(g_gameMode, 1);
    // Right after the switch the mode is still loading, yet the menu music has already started.
    EXPECT_EQ(g_modeSwitchState, kModeSwitchLoading);
    EXPECT_TRUE(g_mainMenu->isLoading());
    EXPECT_STREQ(getCurrentMusic(), "music/menu.ogg");
    settle();
    EXPECT_TRUE(g_mainMenu->isLoaded());
    EXPECT_EQ(g_mainMenu->getLoaded().size(), 2u);
    EXPECT_FALSE(infoPanelHolder->isVisible());

    // Leaving the main menu clears this flag and empties the menu's loaded textures.
    g_mainMenu->m_performanceChanged = true;
    tap();
    ASSERT_EQ(g_gameMode, 2);
    EXPECT_FALSE(g_mainMenu->m_performanceChanged);
    EXPECT_TRUE(g_mainMenu->getLoaded().empty());
    EXPECT_STREQ(getCurrentMusic(), "music/menu.ogg");
    EXPECT_TRUE(infoPanelHolder->isVisible());
    settle();
    EXPECT_TRUE(g_selectionManager->isLoaded());

    // The briefing's start leads from the world map into the battle.
    pointer.press(100, 100);
    // The pointer is held while the briefing starts, so the following update enters the battle,
    // mode 3, and unloads the selection.
    getMissionSelector()->getBriefing()->start();
    onUpdate(kDt);
    ASSERT_EQ(g_gameMode, 3);
    EXPECT_TRUE(g_selectionManager->getLoaded().empty());
    EXPECT_EQ(infoPanelHolder->getLogic()->getMode(), 3);
    // The go_to_batle analytics line, spelled as the code sends it, is expected only in a first
    // game session.
    EXPECT_EQ(trace.count("analytics", "go_to_batle"), isFirstGameSession() ? 1u : 0u);
    // This data holds no level for the mission: the battle's first frame
    // leaves for the mission selection again.
    pointer.release();
    // The battle cannot start with this data, so its first frame returns to mode 2 and records
    // mode 3 as the previous mode.
    onUpdate(kDt);
    ASSERT_EQ(g_gameMode, 2);
    EXPECT_EQ(g_previousGameMode, 3);
    EXPECT_EQ(trace.count("debug", "(EE) The battle cannot start"), 1u);
    settle();
    // Battle music is played here so the return to the main menu can be seen to restart the menu
    // music.
    playMusic("music/battle.ogg");

    onKeyFilter(27, nullptr);
    onUpdate(kDt);
    ASSERT_EQ(g_gameMode, 1);
    EXPECT_EQ(g_previousGameMode, 2);
    EXPECT_STREQ(getCurrentMusic(), "music/menu.ogg");
    // The menu music is logged twice: on entering mode 1 the first time and on coming back now;
    // entering mode 2 does not log it again.
    EXPECT_EQ(trace.count("music", "music/menu.ogg"), 2u);
    // Six mode lines, one for each of the modes 0, 1, 2, 3, 2 and 1.
    EXPECT_EQ(trace.count("mode", ""), 6u);
    for (const char* line :
         {"Precaching resources for mode: 0", "Precaching resources for mode: 1",
          "Precaching resources for mode: 2", "Precaching resources for mode: 3"})
        EXPECT_GE(trace.count("debug", line), 1u) << line;
}

TEST_F(GameFrameTest, SwitchingToTheCurrentModeDoesNothing)
{
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    settle();
    // The music is stopped first, so a switch that did anything would start the menu music again.
    playMusic(nullptr);
    setGameMode(1, true);
    EXPECT_STREQ(getCurrentMusic(), "");
    EXPECT_EQ(g_modeSwitchState, kModeSwitchLoaded);
    EXPECT_TRUE(g_mainMenu->isLoaded());
}

TEST_F(GameFrameTest, BackRequestsFromCharactersFourteenAndTwentySeven)
{
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    settle();
    tap();
    settle();
    ASSERT_EQ(g_gameMode, 2);
    // Characters 14 and 27 both request back; in the mission selection the next update returns to
    // the main menu and clears the request.
    for (const uint16_t back : {uint16_t(14), uint16_t(27)}) {
        // In the mission selection the back request returns to the main menu...
        onKeyFilter(back, nullptr);
        EXPECT_TRUE(isBackRequested());
        onUpdate(kDt);
        EXPECT_EQ(g_gameMode, 1) << back;
        EXPECT_FALSE(isBackRequested());
        settle();
        tap();
        settle();
        ASSERT_EQ(g_gameMode, 2);
    }
    // ...and any other character typed after it in the same frame drops it.
    onKeyFilter(27, nullptr);
    // Any other character typed in the same frame after the back character drops the request,
    // though both stay in typedKeys until the update.
    onKeyFilter('a', nullptr);
    EXPECT_FALSE(isBackRequested());
    EXPECT_TRUE(typedKeys.contains(27) && typedKeys.contains('a'));
    onUpdate(kDt);
    EXPECT_EQ(g_gameMode, 2);
    // The update empties typedKeys, and with the request dropped the mode stays 2.
    EXPECT_TRUE(typedKeys.empty());
}

TEST_F(GameFrameTest, BackInTheMainMenuWithoutAnExitDialogEndsTheGame)
{
    cTraceCapture trace;
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    settle();
    // No confirmation_exit.xml exists in this data, so back in the main menu ends the game at once
    // and opens no dialog.
    onKeyFilter(27, nullptr);
    onUpdate(kDt);
    EXPECT_EQ(trace.count("debug", "the game ends without asking"), 1u);
    EXPECT_EQ(getExitConfirmation(), nullptr);
}

TEST_F(GameFrameTest, ConsumedFlagsAreKeptPerChannelUntilTheNextUpdate)
{
    reachSplash();
    pointer.press(10, 10);
    // Consuming channel 12 is expected to mark channels 9 through 15 as well, while consuming 3
    // marks only 3.
    consumeInput(3);
    consumeInput(12);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ(isInputConsumed(channel), channel == 3 || channel >= 9) << channel;
    EXPECT_FALSE(isInputDownUnconsumed(12, nullptr));
    // Channel 0 is pressed and not consumed, so it reads as down and unconsumed.
    EXPECT_TRUE(isInputDownUnconsumed(0, nullptr));
    pointer.release();
    // The flags outlive the release and are cleared only by the next update.
    EXPECT_TRUE(isInputConsumed(3));
    onUpdate(kDt);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_FALSE(isInputConsumed(channel)) << channel;
}

TEST_F(GameFrameTest, AChangeOfThePointerIsReportedFromTheUpdateAfterItsFirstQuestion)
{
    // Before any update no change is reported, whatever the channel.
    EXPECT_FALSE(hasInputChanged(5));
    pointer.press(10, 10);
    onUpdate(kDt);
    // The press is reported in the update that first sees it; the next update without any change
    // reports none, and the release is reported again.
    EXPECT_TRUE(hasInputChanged(0));
    onUpdate(kDt);
    EXPECT_FALSE(hasInputChanged(0));
    pointer.release();
    onUpdate(kDt);
    EXPECT_TRUE(hasInputChanged(0));
}

TEST_F(GameFrameTest, APauseForgetsThePointerAndIsRemembered)
{
    pointer.press(10, 10);
    onUpdate(kDt);
    ASSERT_FALSE(pointerStateCache.empty());
    // Pausing empties the pointer cache, so no press survives into the paused game.
    onPause(true);
    EXPECT_TRUE(isGamePaused());
    EXPECT_TRUE(pointerStateCache.empty());
    onPause(false);
    EXPECT_FALSE(isGamePaused());
}

} // namespace

namespace
{

// A screen that lets presses through only inside its one rectangle.
class cTestBlocker : public iBlockerScreen
{
  public:
    // Presses inside the rectangle built from 0, 0, 50, 50 pass; the tests press at 10, 10 inside
    // and at 100, 100 outside.
    void getAllowedRects(std::vector<Engine::cRect>& rects) override
    {
        rects.emplace_back(0.0f, 0.0f, 50.0f, 50.0f);
    }
    bool isBlockerActive() override { return m_active; }

    bool m_active = true;
};

TEST_F(GameFrameTest, APressOutsideAnActiveBlockerFreezesTheWholeUpdate)
{
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    settle();
    cTestBlocker blocker;
    getBlockerScreens().push_back(&blocker);

    onKeyFilter('x', nullptr);
    // With the blocker active a tap at 100, 100 is outside, so the whole update is frozen and the
    // mode stays 1.
    tap();
    EXPECT_EQ(g_gameMode, 1);
    blocker.m_active = false;
    // With the blocker inactive the same tap switches to mode 2.
    tap();
    EXPECT_EQ(g_gameMode, 2);
    settle();
    blocker.m_active = true;
    pointer.press(100, 100);
    onKeyFilter('y', nullptr);
    // A frozen update does not clear typed keys either, so 'y' is still held afterwards.
    onUpdate(kDt);
    EXPECT_TRUE(typedKeys.contains('y'));
    pointer.release();
    // The release is not a press outside, so this update runs in full and empties the typed keys.
    onUpdate(kDt);
    EXPECT_FALSE(typedKeys.contains('y'));
    // Inside the rectangle the press goes through: the whole update runs.
    onKeyFilter('z', nullptr);
    pointer.press(10, 10);
    onUpdate(kDt);
    EXPECT_FALSE(typedKeys.contains('z'));
    // The update runs, yet a press without its release leaves the mission selection in place.
    EXPECT_EQ(g_gameMode, 2);
    pointer.release();
    // The blocker list is shared by the frame, so the local blocker must be removed before it goes
    // out of scope.
    getBlockerScreens().clear();
}

TEST_F(GameFrameTest, TheExitConfirmationFreezesTheScreensAndTheBackKeyDeclinesIt)
{
    world.stop();
    // Adding the exit confirmation's layout makes back in the main menu ask instead of ending the
    // game.
    world.writeData("mainmenu/confirmation_exit.xml",
                    R"(<d><btnleft pos="0 0"/><btnright pos="20 0"/></d>)");
    world.start();
    cTraceCapture trace;
    reachSplash();
    pointer.press(10, 10);
    onUpdate(kDt);
    pointer.release();
    settle();

    onKeyFilter(27, nullptr);
    onUpdate(kDt);
    ASSERT_NE(getExitConfirmation(), nullptr);
    // The dialog's layout is loaded once.
    EXPECT_EQ(trace.count("dialog", "mainmenu/confirmation_exit.xml"), 1u);
    // While it is open the main menu gets no tap.
    tap();
    EXPECT_EQ(g_gameMode, 1);
    EXPECT_NE(getExitConfirmation(), nullptr);
    // A second request opens no second dialog.
    cDialog* open = getExitConfirmation();
    // Showing it again while it is open returns the dialog already open.
    showExitConfirmation();
    EXPECT_EQ(getExitConfirmation(), open);

    // Back while the dialog is open declines it: the dialog closes and the game stays in the main
    // menu, which then takes taps again.
    onKeyFilter(27, nullptr);
    onUpdate(kDt);
    EXPECT_EQ(getExitConfirmation(), nullptr);
    EXPECT_EQ(g_gameMode, 1);
    tap();
    EXPECT_EQ(g_gameMode, 2);
}

} // namespace
