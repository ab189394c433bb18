// The completed set and its profile text, the tutorial factory, the per-frame
// drop of finished tutorials, and the deployment tutorial holding a battle.
#include "support/game/BattleTestSupport.h"

#include "ReportSystem.h"
#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GlobalAccessors.h"
#include "game/level/World.h"
#include "game/magic/MagicPanelLogic.h"
#include "help/GameGuide.h"
#include "help/Tutorial.h"
#include "help/TutorialKinds.h"
#include "help/TutorialManager.h"
#include "system/GameStateKeys.h"
#include "ui/guiButton.h"
#include "ui/guiManager.h"
#include "ui/guiObject.h"
#include "ui/guiWidgets.h"

#include "Profile.h"

#include <gtest/gtest.h>

#include <bitset>
#include <string>

namespace
{

using tBits = std::bitset<cTutorialManager::tutorialCount>;

TEST(TutorialCompletionText, TextHoldsIdThirtyFirstAndIdZeroLast)
{
    struct sCase {
        const char* what;
        tBits bits;
        std::string text;
    };
    const sCase cases[] = {
        {"fresh", tBits(), std::string(31, '0')},
        {"id 0", tBits().set(0), std::string(30, '0') + "1"},
        {"id 30", tBits().set(30), "1" + std::string(30, '0')},
        {"ids 3 and 21", tBits().set(3).set(21),
         std::string(9, '0') + "1" + std::string(17, '0') + "1" + "000"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cTutorialManager::toText(c.bits), c.text);
        bool damaged = true;
        EXPECT_EQ(cTutorialManager::fromText(c.text, &damaged), c.bits);
        EXPECT_FALSE(damaged);
    }
}

TEST(TutorialCompletionText, OddTextsAreReadWithoutThrowing)
{
    struct sCase {
        const char* what;
        std::string text;
        tBits bits;
        bool damaged;
    };
    const sCase cases[] = {
        // Only the first 31 characters count, the 31st being id 0.
        {"too long", std::string(30, '0') + "10", tBits().set(0), false},
        {"too long, damage past the end", "1" + std::string(30, '0') + "x", tBits().set(30), false},
        // A short text ends with id 0 like a full one.
        {"short", "10", tBits().set(1), false},
        {"letters", std::string(29, '0') + "x1", tBits().set(0), true},
        {"bytes", std::string(30, '\xff') + "1", tBits().set(0), true},
        {"empty", "", tBits(), false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool damaged = !c.damaged;
        EXPECT_EQ(cTutorialManager::fromText(c.text, &damaged), c.bits);
        EXPECT_EQ(damaged, c.damaged);
    }
}

TEST(TutorialIds, ConversionsAndConfirmHints)
{
    const int deploy[][2] = {{0, 0}, {3, 3}, {4, -1}, {-1, -1}};
    for (const auto& c : deploy)
        EXPECT_EQ(cTutorialManager::getDeploymentTutorialId(c[0]), c[1]) << c[0];
    const int shop[][2] = {{0, 22}, {3, 25}, {4, -1}, {-1, -1}};
    for (const auto& c : shop)
        EXPECT_EQ(cTutorialManager::getUpgradeShopTutorialId(c[0]), c[1]) << c[0];
    // Only the low byte of a unit id counts.
    const int enemy[][2] = {{0, 12}, {8, 20}, {9, -1}, {256 + 2, 14}, {-1, -1}};
    for (const auto& c : enemy)
        EXPECT_EQ(cTutorialManager::getEnemyTutorialId(c[0]), c[1]) << c[0];
    EXPECT_EQ(cTutorialManager::getConfirmStepName(2), "confirm_balista");
    EXPECT_EQ(cTutorialManager::getConfirmStepName(4), "");
    EXPECT_EQ(cEnemyTutorial::nameFor(10), "tutorial_fast_upgrade");
    EXPECT_EQ(cEnemyTutorial::nameFor(20), "tutorial_dragon");
    EXPECT_EQ(cEnemyTutorial::nameFor(21), "");
    EXPECT_EQ(cMagicTutorial::nameFor(27), "tutorial_resurrection");
    EXPECT_EQ(cUpgradeTowerShopTutorial::nameFor(24), "tutorial_upgrade_balista_shop");
    EXPECT_STREQ(cUpgradeTowerShopTutorial::unlockSettingFor(25), "mission_to_open_mage_shop");
}

// A battle on mission m1 with the tutorial file given and an analytics
// report system whose events reach the trace.
class TutorialsInBattle : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (Engine::g_reportSystem == nullptr) {
            m_reports = std::make_unique<Engine::cReportSystem>();
            Engine::g_reportSystem = m_reports.get();
        }
        world.files.writeData("game/tutorial.xml", tutorialFile());
        world.start();
        manager = getTutorialManager();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        world.stop();
        delete g_gameGuide;
        g_gameGuide = nullptr;
        if (m_reports) {
            Engine::g_reportSystem = nullptr;
            m_reports.reset();
        }
    }

    virtual std::string tutorialFile() const
    {
        return "<tutorial><deploy_archer cell_pos='0' mission='m1' next_mission='m2'/>"
               "<deploy_flame cell_pos='0' mission='m2' next_mission='m3'/></tutorial>";
    }
    int saves() const { return world.debugLinesWith("--- SaveGame ---"); }
    int stepEvents(const std::string& name) const
    {
        return static_cast<int>(world.trace.count("analytics", "tutorial_step name=" + name));
    }

    battletest::cBattleWorld world;
    cTutorialManager* manager = nullptr;

  private:
    std::unique_ptr<Engine::cReportSystem> m_reports;
};

TEST_F(TutorialsInBattle, ProfileKeepsCompletionsAndSavesOnlyTheFirstTime)
{
    const int before = saves();
    manager->completeTutorial(3, false);
    manager->completeTutorial(3, false);
    EXPECT_EQ(saves(), before + 1);
    EXPECT_EQ(g_gameState->getString("tutorial_complited", ""), std::string(27, '0') + "1" + "000");

    // Ids outside the set are refused with a warning, never a throw.
    EXPECT_NO_THROW(manager->completeTutorial(31, true));
    EXPECT_NO_THROW(manager->completeTutorial(-1, true));
    EXPECT_FALSE(manager->isTutorialComplete(31));
    EXPECT_EQ(manager->getTutorial(99), nullptr);
    EXPECT_EQ(saves(), before + 1);

    g_gameState->setString(getStateKey(kTutorialCompleted), "1" + std::string(29, '0') + "?");
    EXPECT_NO_THROW(g_gameState->loadProfile());
    g_gameState->setString(getStateKey(kTutorialCompleted), "1" + std::string(29, '0') + "?");
    manager->load();
    EXPECT_TRUE(manager->isTutorialComplete(30));
    EXPECT_FALSE(manager->isTutorialComplete(0));
    EXPECT_FALSE(manager->isTutorialComplete(3));
    ASSERT_NE(Engine::cProfile::instance(), nullptr);
    EXPECT_EQ(world.debugLinesWith("(WW) " + Engine::cProfile::instance()->getFilePath() +
                                   ", key \"tutorial_complited\": characters other than '0' and "
                                   "'1' count as not completed."),
              2)
        << "the profile's load and the manager's";
}

TEST_F(TutorialsInBattle, FactoryBuildsTheKnownIdsOnly)
{
    const int before = saves();
    // Id 8 is a completion flag: asking completes and saves it, once.
    EXPECT_EQ(manager->getTutorial(8), nullptr);
    EXPECT_TRUE(manager->isTutorialComplete(8));
    EXPECT_EQ(manager->getTutorial(8), nullptr);
    EXPECT_EQ(saves(), before + 1);
    // Id 21 has no tutorial and stays open.
    EXPECT_EQ(manager->getTutorial(21), nullptr);
    EXPECT_FALSE(manager->isTutorialComplete(21));

    struct sCase {
        int id;
        const char* name;
        int complete;
        int final;
        size_t steps;
    };
    const sCase cases[] = {
        {4, "unpause_game", 0, 1, 2},
        {6, "tower_upgrade", 3, 3, 4},
        {7, "repair_tower", 3, 3, 4},
        {9, "next_wave_tutorial", 0, 1, 2},
        {12, "tutorial_goblin", 0, 1, 2},
        {20, "tutorial_dragon", 0, 1, 2},
        {23, "tutorial_upgrade_flame_shop", 2, 2, 3},
        {28, "tutorial_freezing", 0, 2, 3},
        {30, "commander_shop", 1, 1, 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tutorial = manager->getTutorial(c.id);
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->getName(), c.name);
        EXPECT_EQ(tutorial->getCompleteStep(), c.complete);
        EXPECT_EQ(tutorial->getFinalStep(), c.final);
        EXPECT_EQ(tutorial->getSteps().size(), c.steps);
        EXPECT_EQ(manager->getTutorial(c.id), tutorial) << "a live tutorial is not built again";
    }
}

// Counts the builds the factory makes.
class cCountingManager : public cTutorialManager
{
  public:
    int builds = 0;

  protected:
    std::shared_ptr<cTutorial> createTutorial(int id) override
    {
        ++builds;
        return cTutorialManager::createTutorial(id);
    }
};

TEST_F(TutorialsInBattle, CompleteIdsAreNeverBuiltAndReleasedOnesStartAgain)
{
    cCountingManager counting;
    counting.completeTutorial(6, false);
    EXPECT_EQ(counting.getTutorial(6), nullptr);
    EXPECT_EQ(counting.builds, 0);

    auto tutorial = counting.getTutorial(7);
    ASSERT_NE(tutorial, nullptr);
    tutorial->setStep(2);
    counting.releaseTutorials();
    EXPECT_FALSE(counting.isTutorialLive(7));
    EXPECT_EQ(tutorial->getStep(), 2) << "a caller's copy outlives the release";
    const auto again = counting.getTutorial(7);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, tutorial);
    EXPECT_EQ(again->getStep(), 0);
    EXPECT_EQ(counting.builds, 2);
}

TEST_F(TutorialsInBattle, StepsReportOnceAndFinishedTutorialsDropAtTheFrameEnd)
{
    const auto tutorial = manager->getTutorial(6);
    ASSERT_NE(tutorial, nullptr);
    tutorial->setStep(0);
    EXPECT_EQ(stepEvents("tower_upgrade"), 0) << "the same step reports nothing";
    tutorial->setStep(1);
    tutorial->setStep(2);
    EXPECT_FALSE(manager->isTutorialComplete(6));
    tutorial->setStep(3);
    EXPECT_EQ(stepEvents("tower_upgrade"), 3);
    EXPECT_TRUE(world.trace.has("analytics", "step_name=complited"));
    EXPECT_TRUE(manager->isTutorialComplete(6));
    EXPECT_TRUE(manager->isTutorialLive(6)) << "dropped by the frame, not by the step";
    manager->updateTutorials(0.016f);
    EXPECT_FALSE(manager->isTutorialLive(6));
    EXPECT_EQ(manager->getTutorial(6), nullptr);

    // Finishing a live tutorial moves it to its final step at once.
    const auto unpause = manager->getTutorial(4);
    ASSERT_NE(unpause, nullptr);
    manager->completeTutorial(4, true);
    EXPECT_EQ(unpause->getStep(), 1);
    manager->updateTutorials(0.016f);
    EXPECT_FALSE(manager->isTutorialLive(4));
}

TEST_F(TutorialsInBattle, ArcherDeploymentHoldsTheBattleUntilItsTowerStands)
{
    cWorld* level = world.game->getWorld();
    ASSERT_NE(level, nullptr);
    auto tutorial = manager->getTutorial(0);
    ASSERT_NE(tutorial, nullptr);
    auto deploy = manager->getActiveDeploymentTutorial();
    ASSERT_EQ(deploy, tutorial);
    EXPECT_TRUE(deploy->canStart());
    EXPECT_EQ(level->getPlaceFilter(), 0);
    EXPECT_TRUE(level->isCellGlowOn());
    ASSERT_NE(g_gameGuide, nullptr);
    EXPECT_EQ(g_gameGuide->getHint(), "tap_to_deploy");
    const Engine::cVector2 place =
        battleCameraHolder->worldToScreen(level->getCellPositions().at(0));
    EXPECT_EQ(deploy->getArrowPosition().x, place.x);
    EXPECT_EQ(deploy->getArrowPosition().y, place.y);

    // The menu opens on the place, a tower is bought: complete at step 2,
    // still live until the next wave has started and the place is tapped again.
    deploy->setStep(1);
    deploy->setStep(2);
    EXPECT_TRUE(manager->isTutorialComplete(0));
    manager->updateTutorials(0.016f);
    EXPECT_TRUE(manager->isTutorialLive(0));
    deploy->setStep(3);
    manager->completeTutorial(0, true);
    manager->updateTutorials(0.016f);
    EXPECT_FALSE(manager->isTutorialLive(0));
    EXPECT_EQ(stepEvents("deploy_archer"), 4);
    EXPECT_EQ(g_gameGuide->getHint(), "tap_to_deploy") << "held here, the tutorial lives on";
    tutorial.reset();
    deploy.reset();
    EXPECT_NE(g_gameGuide->getHint(), "tap_to_deploy") << "the guide closes with the tutorial";
    EXPECT_EQ(manager->getTutorial(0), nullptr) << "never shown again";

    // Saved: a restarted player state still knows it.
    g_gameState->SaveGame();
    g_gameState->loadProfile();
    EXPECT_TRUE(getTutorialManager()->isTutorialComplete(0));
}

TEST_F(TutorialsInBattle, DeploymentOutsideItsMissionOrAfterItShowsNothing)
{
    // deploy_flame belongs to mission m2: it cannot start in m1.
    const auto flame = manager->getTutorial(1);
    ASSERT_NE(flame, nullptr);
    auto* deploy = dynamic_cast<cTowerDeploymentTutorial*>(flame.get());
    ASSERT_NE(deploy, nullptr);
    EXPECT_FALSE(deploy->canStart());
    manager->releaseTutorial(1);

    // A player whose next mission is already played needs no archer lesson
    // (the one the mission start built is dropped first).
    manager->releaseTutorial(0);
    world.game->getWorld()->allowAllPlaces();
    delete g_gameGuide;
    g_gameGuide = nullptr;
    g_gameState->setInt(formatStateKeyString(kMissionState, "m2").c_str(), 2);
    const auto archer = manager->getTutorial(0);
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->getStep(), archer->getFinalStep());
    EXPECT_TRUE(manager->isTutorialComplete(0));
    EXPECT_EQ(world.game->getWorld()->getPlaceFilter(), -1);
    EXPECT_TRUE(g_gameGuide == nullptr || g_gameGuide->getHint().empty());
    manager->updateTutorials(0.016f);
    EXPECT_FALSE(manager->isTutorialLive(0));
}

} // namespace

namespace
{

TEST_F(TutorialsInBattle, MissionAndWaveStartsAskForTheirLessons)
{
    // The test battle's first wave holds goblins (unit 0); the next wave can
    // be called early from the first mission.
    EXPECT_TRUE(manager->isTutorialLive(0));
    EXPECT_TRUE(manager->isTutorialLive(12));
    EXPECT_FALSE(manager->isTutorialLive(13));
    EXPECT_TRUE(manager->isTutorialLive(9));
}

TEST_F(TutorialsInBattle, APurchaseReleasesTheHoldThroughThePlayButton)
{
    cWorld* level = world.game->getWorld();
    guiManager* controls = world.game->getButtons();
    ASSERT_NE(controls, nullptr);
    guiObject* play = controls->find(cGame::kPlay);
    guiObject* pause = controls->find(cGame::kPause);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(pause, nullptr);
    const auto deploy = manager->getActiveDeploymentTutorial();
    ASSERT_NE(deploy, nullptr);
    EXPECT_FALSE(play->isEnabled()) << "held: the controls are off";

    // The menu opens on the place: the buy step; closing it goes back.
    const Engine::cVector2 button{300.0f, 200.0f};
    manager->onSelectionMenuShown(true, &button);
    EXPECT_EQ(deploy->getStep(), 1);
    EXPECT_EQ(g_gameGuide->getHint(), "build_archer");
    manager->onSelectionMenuShown(false, nullptr);
    EXPECT_EQ(deploy->getStep(), 0);
    EXPECT_EQ(g_gameGuide->getHint(), "tap_to_deploy");
    manager->onSelectionMenuShown(true, &button);

    // The purchase: the guide points at the play button, the only control,
    // and no place takes taps until the battle runs.
    manager->onTowerPurchased();
    EXPECT_EQ(deploy->getStep(), 2);
    EXPECT_TRUE(manager->isTutorialComplete(0));
    EXPECT_EQ(g_gameGuide->getHint(), "on_play");
    EXPECT_TRUE(play->isEnabled());
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_EQ(level->getPlaceFilter(), -2);

    world.game->setPaused(false);
    EXPECT_TRUE(manager->isTutorialComplete(4));
    EXPECT_EQ(level->getPlaceFilter(), -1);
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_TRUE(g_gameGuide->getHint().empty());

    // The next wave: the archer lesson waits for the second tower.
    ASSERT_TRUE(world.game->startWave(1, false));
    EXPECT_EQ(deploy->getStep(), 3);
    manager->onSelectionMenuShown(true, &button);
    manager->updateTutorials(0.016f);
    EXPECT_FALSE(manager->isTutorialLive(0));
}

// The player leaves the held pause by the play button itself, as the guide
// asks: the lesson is complete and every battle control answers again.
TEST_F(TutorialsInBattle, ThePlayButtonItselfGivesBackTheHeldControls)
{
    guiManager* controls = world.game->getButtons();
    ASSERT_NE(controls, nullptr);
    const Engine::cVector2 button{300.0f, 200.0f};
    manager->onSelectionMenuShown(true, &button);
    manager->onTowerPurchased();
    ASSERT_EQ(g_gameGuide->getHint(), "on_play");
    ASSERT_FALSE(controls->find(cGame::kSpeedUp)->isEnabled());
    g_gameState->setPaused(true);

    world.game->togglePause();
    EXPECT_TRUE(manager->isTutorialComplete(4));
    EXPECT_FALSE(g_gameState->isPaused());
    EXPECT_TRUE(g_gameGuide->getHint().empty());
    EXPECT_EQ(world.game->getWorld()->getPlaceFilter(), -1);
    for (const int id : {cGame::kPlay, cGame::kPause, cGame::kSpeedUp})
        EXPECT_TRUE(controls->find(id)->isEnabled()) << "control " << id;
}

// The play box's disabled look stands elsewhere than its usual one; the guide
// has its four arrows.
class PlayButtonGuide : public TutorialsInBattle
{
  protected:
    void SetUp() override
    {
        world.files.writeData(
            "game/game.xml",
            "<game><btnplay><button><out texture='ui/a.png' rect='0 0 8 8' position='0 0'/>"
            "<disabled texture='ui/a.png' rect='0 0 8 8' position='200 300'/>"
            "</button></btnplay>"
            "<btnpause><button><out texture='ui/a.png' rect='0 0 8 8' position='10 0'/>"
            "</button></btnpause></game>");
        std::string arrows;
        for (const char* name :
             {"left_top_arrow", "right_top_arrow", "left_bottom_arrow", "right_bottom_arrow"})
            arrows += std::string("<image tag='") + name +
                      "' texture='ui/a.png' rect='0 0 10 10' visible='0' enable='0'/>";
        world.files.writeData(cGameGuide::kLayoutPath,
                              "<guide><arrows>" + arrows + "</arrows><assistant/></guide>");
        // The arrows are images: the layout makes them only once the
        // widget kinds are known, whatever ran before in this process.
        registerGuiWidgets();
        TutorialsInBattle::SetUp();
    }
};

TEST_F(PlayButtonGuide, TheArrowPointsAtThePictureTheBoxShows)
{
    guiManager* controls = world.game->getButtons();
    ASSERT_NE(controls, nullptr);
    auto* play = dynamic_cast<guiButton*>(controls->find(cGame::kPlay));
    ASSERT_NE(play, nullptr);
    // Held by a lesson, the box shows its disabled look when the guide comes.
    play->setEnable(false);
    world.game->guideToPlayButton();
    ASSERT_NE(g_gameGuide, nullptr);
    EXPECT_EQ(g_gameGuide->getHint(), "on_play");
    guiObject* arrow = g_gameGuide->getArrow().getShownArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), Engine::cVector2(200.0f, 300.0f));
    EXPECT_TRUE(play->isEnabled());
    EXPECT_FALSE(controls->find(cGame::kPause)->isEnabled());
}

} // namespace

namespace
{

TEST_F(TutorialsInBattle, SpellAndShopLessonsStartOnlyOnceTheirFeatureIsOpen)
{
    const auto meteor = manager->getTutorial(26);
    ASSERT_NE(meteor, nullptr);
    const int mode = g_gameMode;
    // Without the magic catalogue's answer no spell counts as open.
    g_gameMode = 3;
    EXPECT_FALSE(meteor->canStart());
    cMagicTutorial::setSpellUnlockedQuery([](int spell) { return spell == 0; });
    EXPECT_TRUE(meteor->canStart());
    EXPECT_FALSE(manager->getTutorial(27)->canStart()) << "resurrection is spell 1";
    g_gameMode = 2;
    EXPECT_FALSE(meteor->canStart()) << "outside a battle";
    g_gameMode = mode;
    cMagicTutorial::setSpellUnlockedQuery(nullptr);

    // The test settings name no shop mission: the page is not open.
    const auto shop = manager->getTutorial(22);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->canStart());
    shop->setStep(shop->getFinalStep());
    EXPECT_FALSE(shop->canStart());
}

} // namespace

namespace
{

TEST_F(TutorialsInBattle, SpellLessonsStartInTheFirstMissionWhereTheirSpellIsOpen)
{
    const int mode = g_gameMode;
    g_gameMode = 3;
    appSettingsMap["mission_to_open_meteor"] = u"2";
    appSettingsMap["mission_to_open_resurrection"] = u"3";
    appSettingsMap["mission_to_open_freeze"] = u"4";
    appSettingsMap["mission_to_open_repair"] = u"5";
    struct sCase {
        int missionsOpened;
        // Lessons 26 meteor, 27 resurrection, 28 freezing, 29 repair.
        std::bitset<4> live;
    };
    const sCase cases[] = {{1, 0b0000}, {2, 0b0001}, {4, 0b0111}, {9, 0b1111}};
    for (const sCase& c : cases) {
        g_gameState->setInt(getStateKey(kMainMissionOpened), c.missionsOpened);
        world.game->initMission();
        for (int spell = 0; spell < 4; ++spell)
            EXPECT_EQ(manager->isTutorialLive(26 + spell), c.live[size_t(spell)])
                << c.missionsOpened << " missions, spell " << spell;
    }
    // Each lesson started once, while it ran on from mission to mission; the
    // freezing lesson is asked for before the meteor's.
    const std::string trace = world.trace.text();
    for (const char* name : {"meteor", "resurrection", "freezing", "repair"})
        EXPECT_EQ(world.trace.count("tutorial", std::string("start tutorial_") + name), 1u) << name;
    EXPECT_LT(trace.find("start tutorial_freezing"), trace.find("start tutorial_resurrection"));

    // A closed spell's lesson is not kept at all: a new profile's first
    // mission drops it again without completing it.
    manager->releaseTutorials();
    g_gameState->setInt(getStateKey(kMainMissionOpened), 1);
    cMagicPanelLogic::requestMagicTutorials();
    for (int id = 26; id <= 29; ++id) {
        EXPECT_FALSE(manager->isTutorialLive(id)) << id;
        EXPECT_FALSE(manager->isTutorialComplete(id)) << id;
    }
    g_gameMode = mode;
    cMagicTutorial::setSpellUnlockedQuery(nullptr);
}

} // namespace
