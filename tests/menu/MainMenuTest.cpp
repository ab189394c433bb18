// The main menu: Play's three ways (the first battle of a new profile, the
// saved battle offered, the world map), the analytics of its buttons, the
// measurement of the drawing rate, and a menu without its layout.
#include "support/BuildPaths.h"
#include "support/menu/MenuTestSupport.h"
#include "support/tournament/TournamentTestSupport.h"

#include "Profile.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/GameModes.h"
#include "game/BattleSave.h"
#include "game/Game.h"
#include "interfaces/IFile.h"
#include "interfaces/IFileManager.h"
#include "interfaces/ISettings.h"
#include "logic/Settings.h"
#include "menu/MoreGames.h"
#include "missionselector/MissionList.h"
#include "missionselector/SelectionManager.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "system/PerformanceLevel.h"
#include "system/Splash.h"
#include "tournament/TournamentManager.h"
#include "ui/DialogsManager.h"
#include "ui/MailButton.h"
#include "ui/ToolTip.h"
#include "ui/ToolTipBack.h"
#include "ui/guiButton.h"
#include "ui/guiButtonEx.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"
#include "xml/XML.h"

namespace
{

using zdtest::frame::cTraceCapture;
using zdtest::menu::cMenuWorld;
using zdtest::menu::kDt;

constexpr float kPlayX = 480, kPlayY = 302;
constexpr float kOptionsX = 360, kOptionsY = 382;

struct sMainMenuReports {
    sMainMenuReports() { Engine::g_reportSystem = &system; }
    ~sMainMenuReports() { Engine::g_reportSystem = nullptr; }
    Engine::cReportSystem system;
};

class MainMenuTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        loadMissionList(nullptr);
        menu.start();
        // A profile exists, so the menu opens no creation dialog.
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
        enterMenu();
    }
    void enterMenu()
    {
        g_gameMode = 1;
        g_mainMenu->startLoading();
        while (!g_mainMenu->prepare()) {
        }
    }
    void clickMenu(float x, float y)
    {
        menu.click(x, y, [] { EXPECT_EQ(g_mainMenu->update(kDt), 0); });
    }

    cMenuWorld menu;
};

TEST_F(MainMenuTest, TheFirstPlayOfAProfileGoesStraightIntoTheFirstBattle)
{
    ASSERT_EQ(g_gameState->getInt("first_time_game_started", 1), 1);
    clickMenu(kPlayX, kPlayY);
    EXPECT_EQ(g_gameMode, 3);
    EXPECT_EQ(g_gameState->getInt("first_time_game_started", 1), 0);
    EXPECT_EQ(g_gameState->getMissionName(), "forest_1");
    EXPECT_EQ(g_gameState->getWorldName(), "dangerousForest");
}

TEST_F(MainMenuTest, LaterPlaysOpenTheWorldMapOrOfferTheSavedBattle)
{
    g_gameState->setInt("first_time_game_started", 0);
    clickMenu(kPlayX, kPlayY);
    EXPECT_EQ(g_gameMode, 2);

    // With a saved battle on disk nothing happens before the player answers.
    {
        std::unique_ptr<Engine::iFile> save =
            Engine::iFileManager::instance()->openCryptFile(getBattleSavePath(), true);
        ASSERT_NE(save, nullptr);
        ASSERT_EQ(save->write("saved", 5), 5);
        save->close();
    }
    ASSERT_TRUE(battleSaveExists());
    enterMenu();
    g_gameMode = 1;
    clickMenu(kPlayX, kPlayY);
    EXPECT_EQ(g_gameMode, 1);
    ASSERT_TRUE(g_dialogsManager->hasVisibleDialog());
    EXPECT_TRUE(battleSaveExists());
}

struct sResumeCase {
    const char* name;
    float x, y;
    int mode;
};

class ResumeSavedBattleTest : public MainMenuTest, public ::testing::WithParamInterface<sResumeCase>
{
};

// The answer to the saved battle's question picks the mode; neither deletes
// the saved battle (the battle reads it when it resumes).
TEST_P(ResumeSavedBattleTest, TheAnswerChoosesTheBattleOrTheWorldMap)
{
    g_gameState->setInt("first_time_game_started", 0);
    {
        std::unique_ptr<Engine::iFile> save =
            Engine::iFileManager::instance()->openCryptFile(getBattleSavePath(), true);
        ASSERT_NE(save, nullptr);
        ASSERT_EQ(save->write("saved", 5), 5);
        save->close();
    }
    clickMenu(kPlayX, kPlayY);
    ASSERT_TRUE(g_dialogsManager->hasVisibleDialog());
    for (int frame = 0; frame < 50; ++frame)
        g_dialogsManager->update(kDt);
    EXPECT_EQ(g_gameMode, 1);
    menu.click(GetParam().x, GetParam().y, [] { g_dialogsManager->update(kDt); });
    EXPECT_EQ(g_gameMode, GetParam().mode);
    EXPECT_TRUE(battleSaveExists());
    for (int frame = 0; frame < 50; ++frame)
        g_dialogsManager->update(kDt);
    EXPECT_FALSE(g_dialogsManager->hasVisibleDialog());
}

INSTANTIATE_TEST_SUITE_P(Answers, ResumeSavedBattleTest,
                         ::testing::Values(sResumeCase{"Resume", 380, 394, 3},
                                           sResumeCase{"WorldMap", 580, 394, 2}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MainMenuTest, EveryButtonButPlayReportsItsName)
{
    cTraceCapture trace;
    sMainMenuReports reports;
    clickMenu(kOptionsX, kOptionsY);
    EXPECT_EQ(trace.count("analytics", "tap_button location=mainmenu button=options"), 1u);
    EXPECT_EQ(trace.count("analytics", "show_options"), 1u);
    g_gameState->setInt("first_time_game_started", 0);
    if (g_dialogsManager != nullptr)
        g_dialogsManager->removeAll();
    clickMenu(kPlayX, kPlayY);
    EXPECT_EQ(trace.count("analytics", "tap_button"), 1u);
    for (int id = 1; id <= 12; ++id)
        EXPECT_STRNE(cMainMenu::getButtonName(id), "") << id;
    EXPECT_STREQ(cMainMenu::getButtonName(0), "");
    EXPECT_STREQ(cMainMenu::getButtonName(13), "");
}

TEST_F(MainMenuTest, TheAchievementsButtonReportsShowAwards)
{
    cTraceCapture trace;
    sMainMenuReports reports;
    clickMenu(600, 462);
    EXPECT_EQ(trace.count("analytics", "show_awards"), 1u);
    EXPECT_EQ(trace.count("analytics", "tap_button location=mainmenu button=achievements"), 1u);
}

// Of the menu's own dialogs only one is served per frame: the more-games
// overlay before the profile creation and the achievements.
TEST_F(MainMenuTest, TheMoreGamesOverlayIsServedBeforeTheProfileCreation)
{
    clickMenu(904, 584);
    ASSERT_TRUE(g_mainMenu->getMoreGames()->isShown());
    // Without a profile the menu asks for one while the overlay is shown.
    delete Engine::cProfile::instance();
    g_mainMenu->update(kDt);
    ASSERT_NE(g_mainMenu->getCreateProfile(), nullptr);
    // The overlay's back button (shipped layout) still ends it.
    clickMenu(816, 86);
    EXPECT_FALSE(g_mainMenu->getMoreGames()->isShown());
    EXPECT_NE(g_mainMenu->getCreateProfile(), nullptr);
}

// Every scene finds its entry of the shipped list of what it loads behind
// its loading bar under its loader name.
TEST_F(MainMenuTest, EverySceneFindsItsEntryInTheShippedPrecacheList)
{
    EXPECT_EQ(g_mainMenu->getName(), "main_menu");
    const std::string text =
        fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/common/precached_pathes.xml");
    const Engine::cXML list(text.c_str(), text.size());
    const cSplash splash;
    for (const cResourceLoader* scene : std::initializer_list<const cResourceLoader*>{
             &splash, g_mainMenu, g_selectionManager, g_game}) {
        ASSERT_NE(scene, nullptr);
        const Engine::cXML* entry = nullptr;
        EXPECT_TRUE(list.getChild(scene->getName(), entry)) << scene->getName();
    }
}

// The profiles dialog's last word: a profile that loads stays; one whose file
// is gone gives way to one profile under the default name, the old object
// replaced rather than doubled, and the player state follows the new one.
TEST_F(MainMenuTest, TheDefaultProfileReplacesOnlyAProfileThatCannotBeLoaded)
{
    g_gameState->setStars(7);
    g_gameState->SaveGame();
    g_mainMenu->ensureDefaultProfile();
    ASSERT_NE(Engine::cProfile::instance(), nullptr);
    EXPECT_EQ(Engine::cProfile::instance()->getName(), "Ada");
    EXPECT_EQ(g_gameState->getStars(), 7);

    const std::string adaFile = Engine::cProfile::instance()->getFilePath();
    ASSERT_TRUE(Engine::iFileManager::instance()->removeFile(adaFile));
    g_mainMenu->ensureDefaultProfile();
    ASSERT_NE(Engine::cProfile::instance(), nullptr);
    // The layout's name, through the string table when one is loaded.
    const std::u16string defaultName = g_mainMenu->getDefaultProfileName();
    EXPECT_EQ(Engine::cProfile::instance()->getName(), wideToUtf8(defaultName));
    EXPECT_NE(Engine::cProfile::instance()->getFilePath(), adaFile);
    EXPECT_EQ(g_gameState->getStars(), 0);
    // The profile button names the new profile.
    auto* button = dynamic_cast<guiButton*>(g_mainMenu->getWidgets()->find(cMainMenu::kProfiles));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getCaption(0), nullptr);
    EXPECT_EQ(button->getCaption(0)->getText(), defaultName);
}

// The shipped menu's tournament button stands there only while a tournament
// manager does: without the service (as shipped) no tournament ever opens,
// so the menu shows no button and a tap on its place does nothing. With a
// manager while the campaign has not opened the tournaments yet, its click
// points the hint that says so at the button, in the menu's own mode.
class MainMenuHintTest : public MainMenuTest
{
  protected:
    void SetUp() override
    {
        menu.world.writeData(
            "common/tooltip.xml",
            fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/common/tooltip.xml"));
        MainMenuTest::SetUp();
    }

    zdtest::tournament::cRecordingRequests requests;
    zdtest::tournament::cSettableLogin login;
};

TEST_F(MainMenuHintTest, WithoutATournamentServiceThereIsNoTournamentButtonAndNoHint)
{
    cTraceCapture trace;
    sMainMenuReports reports;
    cToolTip* tips = getToolTip();
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(getTournamentManager(), nullptr);
    EXPECT_EQ(g_mainMenu->update(kDt), 0);
    guiObject* button = g_mainMenu->getWidgets()->find(cMainMenu::kTournament);
    ASSERT_NE(button, nullptr) << "the shipped main menu has no tournament button";
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());
    g_mainMenu->setButtonsVisible(false);
    g_mainMenu->setButtonsVisible(true);
    EXPECT_FALSE(button->isVisible()) << "showing the menu's buttons again leaves it out";
    // The round button's place, 36..108 x 500..572.
    clickMenu(72, 536);
    g_mainMenu->openTournament();
    EXPECT_EQ(trace.count("analytics", "tap_button location=mainmenu button=tournament"), 0u);
    EXPECT_EQ(g_gameMode, 1);
    EXPECT_EQ(tips->queuedCount(), 0u);
    tips->update(kDt);
    EXPECT_FALSE(tips->isVisible());
}

TEST_F(MainMenuHintTest, WithAServiceTheButtonShowsAndTellsThatTournamentsOpenLater)
{
    cTraceCapture trace;
    sMainMenuReports reports;
    cToolTip* tips = getToolTip();
    ASSERT_NE(tips, nullptr);
    ASSERT_GT(tips->tipCount(), std::size_t(cMainMenu::kTournamentHint));
    new cTournamentManager(&requests, &login);
    ASSERT_FALSE(isTournamentOpen());
    EXPECT_EQ(g_mainMenu->update(kDt), 0);
    guiObject* button = g_mainMenu->getWidgets()->find(cMainMenu::kTournament);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    g_mainMenu->setButtonsVisible(false);
    EXPECT_FALSE(button->isVisible()) << "hidden under the tournament dialogs";
    g_mainMenu->setButtonsVisible(true);
    EXPECT_TRUE(button->isVisible());
    clickMenu(72, 536);
    EXPECT_EQ(trace.count("analytics", "tap_button location=mainmenu button=tournament"), 1u);
    EXPECT_EQ(g_gameMode, 1);
    ASSERT_EQ(tips->queuedCount(), 1u);
    tips->update(kDt);
    ASSERT_TRUE(tips->isVisible());
    EXPECT_EQ(tips->getBubble()->getTipIndex(), cMainMenu::kTournamentHint);
}

// A menu whose layout has the mail button: it is the subscribe button, opens
// its page itself, and the menu reports the tap.
class MainMenuSubscribeTest : public MainMenuTest
{
  protected:
    static bool openUrl(const std::string& url)
    {
        opened.push_back(url);
        return true;
    }
    void SetUp() override
    {
        std::string layout =
            fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/mainmenu/mainmenu.xml");
        const size_t end = layout.rfind("</mainmenu>");
        ASSERT_NE(end, std::string::npos);
        layout.insert(end, R"(<btnsubscribe><button>
            <out texture="ui/btn_plus_out.png" rect="0 0 72 72" position="20 548"/>
          </button><message message_file="subscribe" url="https://example.org/news"/>
          </btnsubscribe>)");
        menu.world.writeData("mainmenu/mainmenu.xml", layout);
        opened.clear();
        cMailButton::setUrlOpener(openUrl);
        MainMenuTest::SetUp();
    }
    void TearDown() override { cMailButton::setUrlOpener(nullptr); }
    static inline std::vector<std::string> opened;
};

TEST_F(MainMenuSubscribeTest, TheMailButtonOpensItsPageAndTheTapIsReported)
{
    cTraceCapture trace;
    sMainMenuReports reports;
    auto* button =
        dynamic_cast<cMailButton*>(g_mainMenu->getWidgets()->find(cMainMenu::kSubscribe));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getMessageFile(), "subscribe");
    clickMenu(56, 584);
    EXPECT_EQ(trace.count("analytics", "tap_button location=mainmenu button=subscribe"), 1u);
    EXPECT_EQ(g_gameMode, 1);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/news"});
}

// The fake clock: the first read gives 0, the second the interval.
int64_t s_interval = 0;
int s_reads = 0;
int64_t fakeCounter()
{
    return s_reads++ == 0 ? 0 : s_interval;
}

struct sRateCase {
    const char* name;
    int64_t microseconds;
    int level;
    bool stored;
};

class PerformanceMeasurementTest : public MainMenuTest,
                                   public ::testing::WithParamInterface<sRateCase>
{
  protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    }
    void TearDown() override
    {
        cMainMenu::setPerformanceCounter(nullptr, 0);
        settings.reset();
    }
    std::unique_ptr<Engine::cSettings> settings;
};

// Two frames from the 15th to the 17th drawn frame: 2 frames in 125 ms is
// 16 per second.
TEST_P(PerformanceMeasurementTest, TheRateBetweenFramesFifteenAndSeventeenChoosesTheLevel)
{
    settings->setInt("device", "performance", -1);
    s_interval = GetParam().microseconds;
    s_reads = 0;
    cMainMenu::setPerformanceCounter(fakeCounter, 1000000);
    setPerformanceLevel(PERFOMANCE_NORMAL);
    cMainMenu measured;
    measured.startLoading();
    while (!measured.prepare()) {
    }
    for (int frame = 0; frame < 40; ++frame)
        measured.draw();
    EXPECT_EQ(s_reads, 2);
    EXPECT_EQ(performanceLevel, GetParam().level);
    int stored = -5;
    settings->getInt("device", "performance", stored);
    EXPECT_EQ(stored, GetParam().stored ? GetParam().level : -1);
    EXPECT_LT(measured.getFrameCounter(), 0);

    // A stored level is taken as it is: nothing is measured again.
    if (GetParam().stored) {
        s_reads = 0;
        cMainMenu next;
        EXPECT_EQ(next.getFrameCounter(), -1);
        next.startLoading();
        while (!next.prepare()) {
        }
        for (int frame = 0; frame < 40; ++frame)
            next.draw();
        EXPECT_EQ(s_reads, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PerformanceMeasurementTest,
    ::testing::Values(sRateCase{"Below16", 125079, PERFOMANCE_LOW, true},
                      sRateCase{"Exactly16", 125000, PERFOMANCE_NORMAL, true},
                      sRateCase{"Below25", 80001, PERFOMANCE_NORMAL, true},
                      sRateCase{"Exactly25", 80000, PERFOMANCE_MAX, true},
                      sRateCase{"Fast", 1000, PERFOMANCE_MAX, true},
                      // A clock that did not move keeps the level and stores nothing.
                      sRateCase{"NoTimePassed", 0, PERFOMANCE_NORMAL, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PerfIntervalTest, MicrosecondsOfLongIntervalsAndOddFrequencies)
{
    EXPECT_EQ(sPerfInterval::getMicroseconds(0, 1000000000, 1000000000), 1000000);
    EXPECT_EQ(sPerfInterval::getMicroseconds(5, 5 + 3, 3), 1000000);
    EXPECT_EQ(sPerfInterval::getMicroseconds(0, INT64_C(9000000000000000000), 1000000000),
              INT64_C(9000000000000000));
    EXPECT_EQ(sPerfInterval::getMicroseconds(0, 100, 0), 0);
}

class MainMenuWithoutLayoutTest : public ::testing::Test
{
  protected:
    cMenuWorld menu;
};

TEST_F(MainMenuWithoutLayoutTest, ATapOpensTheWorldMapAndAProfileIsMadeWithoutItsDialog)
{
    menu.world.writeData("mainmenu/mainmenu.xml", "");
    menu.world.writeData("mainmenu/profile_create.xml", "");
    menu.start();
    g_gameMode = 1;
    g_mainMenu->startLoading();
    while (!g_mainMenu->prepare()) {
    }
    g_mainMenu->draw();
    g_mainMenu->update(kDt);
    ASSERT_NE(Engine::cProfile::instance(), nullptr);
    EXPECT_EQ(Engine::cProfile::instance()->getName(), "Player");
    EXPECT_EQ(g_gameMode, 1);
    menu.click(100, 100, [] { g_mainMenu->update(kDt); });
    EXPECT_EQ(g_gameMode, 2);
}

} // namespace
