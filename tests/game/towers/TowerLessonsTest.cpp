// The towers' upgrade and repair lessons in a small battle: which hit or
// which experience starts them (below half health, the tower high enough on
// screen, the money for the repair or for two of the next prices, the lesson
// not yet learnt), that they start once, what their first step does to the
// battle (paused at normal speed, the camera back on the whole field, the
// guide on the tower, the tower glowing), the pop-up's second step (the
// button glows, the guide points at it) and the press that completes them;
// and a guide that never follows a tower that is gone.
#include "support/game/BattleTestSupport.h"

#include "common/GlobalAccessors.h"
#include "common/PointerInput.h"
#include "effects/Glow.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerInfoPopup.h"
#include "game/towers/TowerLessons.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "game/towers/UpgradeButton.h"
#include "help/GameGuide.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "ui/PriceButton.h"
#include "ui/guiInput.h"

#include "support/ui/ScriptedPointer.h"

#include <gtest/gtest.h>

namespace
{

std::string buttonText(const char* name, int x, int y)
{
    return std::string("<") + name +
           "><button><out texture='ui/a.png' rect='0 0 48 48' position='" + std::to_string(x) +
           " " + std::to_string(y) + "'/></button></" + name + ">";
}

// The pop-up: upgrade buttons above the tower, repair and sell below it.
std::string lessonPopupText()
{
    return "<towerinfo border_delta='0 0 0 0'><range texture='ui/a.png' rect='0 0 64 64'/><gui>" +
           buttonText("btnupgrade_l", -80, -100) + buttonText("btnupgrade_c", -24, -116) +
           buttonText("btnupgrade_r", 32, -100) + buttonText("btnrepair", -64, 24) +
           buttonText("btnsell", 16, 24) + "</gui></towerinfo>";
}

// Places 0 and 1 high on the field, place 2 low and furthest right.
const char* const kPlaces = "<t pos='150 180'/><t pos='400 180'/><t pos='700 560'/>";

class TowerLessonsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        battle.files.writeData(
            "game/worlds/m1.xml",
            "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
            "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
            "<b pos='300 300'/></p></pathes><tower_places>" +
                std::string(kPlaces) + "</tower_places></background><waves>" +
                battletest::waveText(battletest::groupText("goblin", 1)) + "</waves></level>");
        battle.files.writeData("game/towerinfo.xml", lessonPopupText());
        battle.start();
        // The upper half of the 640 high screen.
        appSettingsMap["repair_and_upgrade_height_coef"] = u"0.5";
        zdtest::gui::scriptedPointer = {};
        setPointerSource(zdtest::gui::readScriptedPointer);
        setInputEnabled(true);
        pointerStateCache.clear();
        g_gameState->setGameMoney(1000);
        g_gameState->setPaused(false);
        // Every sub-level of the archer is bought.
        getTowersHierarchy()->getRootNode(0)->setOpenSubLevel(2);
        fittedScale = battleCameraHolder->getScale();
        frame(false);
    }
    void TearDown() override
    {
        setPointerSource(nullptr);
        pointerStateCache.clear();
        delete g_gameGuide;
        g_gameGuide = nullptr;
    }

    cTowersManager& towers() { return *battle.game->getTowersManager(); }
    cTowerInfo& popup() { return *dynamic_cast<cTowerInfo*>(towers().getTowerInfo()); }
    cTutorialManager& lessons() { return *getTutorialManager(); }
    cTowerPlace* place(int index) { return battle.game->getWorld()->getPlaceById(index); }
    cTowerBase* build(int index)
    {
        EXPECT_TRUE(towers().requestBuild(0, place(index)));
        return place(index)->getTower();
    }
    // The lesson's step; -1 while it is not live.
    int step(int id)
    {
        const std::shared_ptr<cTutorial> lesson = lessons().findTutorial(id);
        return lesson ? lesson->getStep() : -1;
    }
    // One frame of the towers with the pointer down (or up) at a screen point.
    void frame(bool down, Engine::cVector2 screen = {})
    {
        zdtest::gui::scriptedPointer = {down, screen};
        beginInputFrame();
        hasInputChanged(0);
        towers().update(1.0f / 60.0f);
        endInputFrame();
    }
    void click(Engine::cVector2 screen)
    {
        frame(true, screen);
        frame(false, screen);
    }
    void clickTower(cTowerBase& tower) { click(tower.getScreenPosition()); }
    void clickButton(guiObject* button)
    {
        ASSERT_NE(button, nullptr);
        click(button->getScreenPosition() + Engine::cVector2(24.0f, 24.0f));
    }
    // The battle running at fast speed with the camera zoomed in, as the
    // lessons find it.
    void playFastAndZoomed()
    {
        g_gameState->setPaused(false);
        g_gameState->setFastSpeed(true);
        battleCameraHolder->setScale(fittedScale * 1.4f);
    }
    // A hit that the hit delay lets through.
    void hitAfterDelay(cTowerBase& tower, float damage)
    {
        tower.update(1.0f, true);
        tower.hit(damage);
    }
    // What a started first step shows of the battle, pointing at the tower.
    void expectTowerStep(int id, cTowerBase& tower, const char* hint)
    {
        EXPECT_EQ(step(id), towerlessons::kGlowTowerStep);
        EXPECT_TRUE(g_gameState->isPaused());
        EXPECT_FALSE(g_gameState->isFastSpeed());
        EXPECT_FLOAT_EQ(battleCameraHolder->getScale(), fittedScale) << "the zoom resets";
        ASSERT_NE(g_gameGuide, nullptr);
        EXPECT_EQ(g_gameGuide->getHint(), hint);
        EXPECT_EQ(g_gameGuide->getArrow().getTarget(), &tower);
        EXPECT_TRUE(tower.getGlow()->isEnabled());
    }
    void expectNothingStarted(int id, const std::string& name)
    {
        EXPECT_EQ(step(id), -1) << name;
        EXPECT_FALSE(g_gameState->isPaused()) << name;
        EXPECT_TRUE(g_gameState->isFastSpeed()) << name;
        EXPECT_FLOAT_EQ(battleCameraHolder->getScale(), fittedScale * 1.4f) << name;
        EXPECT_TRUE(g_gameGuide == nullptr || g_gameGuide->getHint().empty()) << name;
    }

    battletest::cBattleWorld battle;
    float fittedScale = 1.0f;
};

} // namespace

TEST_F(TowerLessonsTest, TheLessonAreaIsTheUpperShareOfTheScreen)
{
    cTowerBase* high = build(0);
    cTowerBase* low = build(2);
    ASSERT_LT(high->getScreenPosition().y, 320.0f);
    ASSERT_GT(low->getScreenPosition().y, 320.0f);
    EXPECT_TRUE(towerlessons::isInLessonArea(*high));
    EXPECT_FALSE(towerlessons::isInLessonArea(*low));
    appSettingsMap.erase("repair_and_upgrade_height_coef");
    EXPECT_FALSE(towerlessons::isInLessonArea(*high)) << "without the setting no tower qualifies";
}

TEST_F(TowerLessonsTest, TheRepairLessonStartsOnAHitBelowHalfHealthThatThePlayerCanRepair)
{
    // The archer's first sub-level: health 100, repair price 5 (0.5 x 10),
    // so 40 health left costs 3 to repair.
    struct sCase {
        const char* name;
        int place;
        float damage;
        int money;
        bool started;
    };
    const sCase cases[] = {
        {"half health left", 0, 50.0f, 1000, false},
        {"low on the screen", 2, 60.0f, 1000, false},
        {"too little money", 0, 60.0f, 2, false},
        {"destroyed", 0, 150.0f, 1000, false},
        {"below half, high, affordable", 1, 60.0f, 3, true},
    };
    for (const sCase& c : cases) {
        cTowerBase* tower = build(c.place);
        ASSERT_NE(tower, nullptr) << c.name;
        g_gameState->setGameMoney(c.money);
        playFastAndZoomed();
        hitAfterDelay(*tower, c.damage);
        if (c.started)
            expectTowerStep(towerlessons::kRepairLesson, *tower, "repair_tower");
        else
            expectNothingStarted(towerlessons::kRepairLesson, c.name);
        // A destroyed tower leaves a ruin, which the next build replaces.
        frame(false);
        towers().sellTower(tower);
        g_gameState->setGameMoney(1000);
    }
    EXPECT_EQ(battle.trace.count("tutorial", "repair_tower glow_tower"), 1u);
}

TEST_F(TowerLessonsTest, TheRepairLessonStartsOnceAndNotWhenLearnt)
{
    cTowerBase* first = build(0);
    cTowerBase* second = build(1);
    playFastAndZoomed();
    hitAfterDelay(*first, 60.0f);
    expectTowerStep(towerlessons::kRepairLesson, *first, "repair_tower");

    // The player plays on; more hits, also on another tower, start nothing.
    playFastAndZoomed();
    hitAfterDelay(*first, 10.0f);
    hitAfterDelay(*second, 70.0f);
    EXPECT_FALSE(g_gameState->isPaused());
    EXPECT_EQ(g_gameGuide->getArrow().getTarget(), first);
    EXPECT_FALSE(second->getGlow()->isEnabled());
    EXPECT_EQ(battle.trace.count("tutorial", "repair_tower glow_tower"), 1u);

    // Learnt (and dropped with the mission's lessons), it never comes back.
    lessons().completeTutorial(towerlessons::kRepairLesson, true);
    lessons().releaseTutorials();
    g_gameGuide->close();
    cTowerBase* third = build(2);
    third->setPosition(Engine::cVector2(600.0f, 180.0f));
    ASSERT_TRUE(towerlessons::isInLessonArea(*third));
    playFastAndZoomed();
    hitAfterDelay(*third, 60.0f);
    expectNothingStarted(towerlessons::kRepairLesson, "learnt");
}

TEST_F(TowerLessonsTest, TheUpgradeLessonPointsAtTheReadyTowerFurthestRightInTheArea)
{
    cTowerBase* left = build(0);
    cTowerBase* right = build(1);
    cTowerBase* low = build(2);
    // Ready without a lesson: filled, not earned.
    right->fillExperience();
    low->fillExperience();

    // Not started: experience short of the threshold, the tower that gains
    // it low on screen, or money short of two second prices (2 x 20).
    playFastAndZoomed();
    left->addExperience(1.0f);
    ASSERT_FALSE(left->isReadyForUpgrade());
    expectNothingStarted(towerlessons::kUpgradeLesson, "not ready");
    low->addExperience(1.0f);
    expectNothingStarted(towerlessons::kUpgradeLesson, "low on the screen");
    g_gameState->setGameMoney(39);
    left->addExperience(1000.0f);
    ASSERT_TRUE(left->isReadyForUpgrade());
    expectNothingStarted(towerlessons::kUpgradeLesson, "money short");

    g_gameState->setGameMoney(40);
    left->addExperience(1.0f);
    expectTowerStep(towerlessons::kUpgradeLesson, *right, "upgrade_tower");
    EXPECT_FALSE(left->getGlow()->isEnabled());
    EXPECT_FALSE(low->getGlow()->isEnabled());

    // More experience asks again and is told the lesson runs.
    playFastAndZoomed();
    right->addExperience(5.0f);
    EXPECT_FALSE(g_gameState->isPaused());
    EXPECT_EQ(battle.trace.count("tutorial", "tower_upgrade glow_tower"), 1u);

    // Learnt (and dropped with the mission's lessons), it never comes back.
    lessons().completeTutorial(towerlessons::kUpgradeLesson, true);
    lessons().releaseTutorials();
    g_gameGuide->close();
    playFastAndZoomed();
    left->addExperience(5.0f);
    expectNothingStarted(towerlessons::kUpgradeLesson, "learnt");
}

TEST_F(TowerLessonsTest, TheRepairButtonGlowsUnderTheGuideAndItsPressEndsTheLesson)
{
    cTowerBase* healthy = build(0);
    cTowerBase* hurt = build(1);
    hitAfterDelay(*hurt, 60.0f);
    ASSERT_EQ(step(towerlessons::kRepairLesson), towerlessons::kGlowTowerStep);

    // A healthy tower's pop-up is not the lesson's.
    clickTower(*healthy);
    ASSERT_EQ(popup().getTower(), healthy);
    EXPECT_EQ(step(towerlessons::kRepairLesson), towerlessons::kGlowTowerStep);
    EXPECT_FALSE(popup().getRepairButton()->isGlowing());
    EXPECT_EQ(g_gameGuide->getHint(), "repair_tower");

    clickTower(*hurt);
    ASSERT_EQ(popup().getTower(), hurt);
    EXPECT_EQ(step(towerlessons::kRepairLesson), towerlessons::kGlowButtonStep);
    EXPECT_TRUE(popup().getRepairButton()->isGlowing());
    EXPECT_EQ(g_gameGuide->getHint(), "repair_tower_btn");
    EXPECT_EQ(g_gameGuide->getArrow().getTarget(), &popup());
    EXPECT_EQ(popup().getArrowPosition(),
              popup().getAnchor() + popup().getRepairButton()->getPosition());
    frame(false);
    EXPECT_FALSE(hurt->getGlow()->isEnabled()) << "the tower's glow ends with its step";

    const int money = g_gameState->getGameMoney();
    clickButton(popup().getRepairButton());
    EXPECT_EQ(g_gameState->getGameMoney(), money - 3);
    EXPECT_EQ(hurt->getHealthPercent(), 100);
    EXPECT_TRUE(lessons().isTutorialComplete(towerlessons::kRepairLesson));
    EXPECT_EQ(step(towerlessons::kRepairLesson), 3);
    EXPECT_EQ(popup().getTower(), nullptr);
    EXPECT_TRUE(g_gameGuide->getHint().empty()) << "the guide leaves with the lesson";
    EXPECT_FALSE(popup().getRepairButton()->isGlowing());
    EXPECT_EQ(battle.trace.count("tutorial", "repair_tower complited"), 1u);
}

TEST_F(TowerLessonsTest, TheUpgradeButtonsGlowUnderTheGuideAndTheUpgradeEndsTheLesson)
{
    cTowerBase* tower = build(0);
    tower->addExperience(1000.0f);
    ASSERT_EQ(step(towerlessons::kUpgradeLesson), towerlessons::kGlowTowerStep);

    clickTower(*tower);
    ASSERT_EQ(popup().getTower(), tower);
    EXPECT_EQ(step(towerlessons::kUpgradeLesson), towerlessons::kGlowButtonStep);
    cUpgradeButton* centre = popup().getUpgradeButton(cTowerInfo::kUpgradeCentre);
    for (int id = cTowerInfo::kUpgradeLeft; id <= cTowerInfo::kUpgradeRight; ++id)
        EXPECT_TRUE(popup().getUpgradeButton(id)->isGlowing()) << id;
    EXPECT_EQ(g_gameGuide->getHint(), "upgrade_tower_btn");
    EXPECT_EQ(popup().getArrowWidget(), centre);

    clickButton(centre);
    EXPECT_EQ(tower->getSubLevel(), 1);
    EXPECT_TRUE(lessons().isTutorialComplete(towerlessons::kUpgradeLesson));
    EXPECT_TRUE(lessons().isTutorialLive(10)) << "the fast-upgrade lesson follows";
    EXPECT_TRUE(g_gameGuide->getHint().empty());
    for (int id = cTowerInfo::kUpgradeLeft; id <= cTowerInfo::kUpgradeRight; ++id)
        EXPECT_FALSE(popup().getUpgradeButton(id)->isGlowing()) << id;
    EXPECT_EQ(battle.trace.count("tutorial", "tower_upgrade complited"), 1u);
}

TEST_F(TowerLessonsTest, TheGuideStopsFollowingATowerThatIsGone)
{
    cTowerBase* tower = build(0);
    hitAfterDelay(*tower, 60.0f);
    ASSERT_EQ(g_gameGuide->getArrow().getTarget(), tower);
    ASSERT_TRUE(towers().sellTower(tower));
    EXPECT_EQ(g_gameGuide->getArrow().getTarget(), nullptr);
    EXPECT_TRUE(g_gameGuide->getHint().empty());
    g_gameGuide->update(1.0f / 60.0f);
}
