// The tower pop-up: which upgrade buttons a tower gets from its place in the
// upgrade tree, its experience and the free-upgrade flag; the repair and sell
// prices as health changes; pressing repair and a free upgrade; the sale
// confirmation that sells the tower it was opened for and nothing else; and
// the pop-up held inside the screen.
#include "support/ui/GuiTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "Profile.h"
#include "common/AppSettings.h"
#include "common/PointerInput.h"
#include "game/commanders/Commander.h"
#include "game/commanders/CommandersStorage.h"
#include "game/level/TowerPlace.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerInfoPopup.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "game/towers/UpgradeButton.h"
#include "help/TutorialManager.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/PriceButton.h"
#include "ui/guiManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace widgetTest;

namespace
{

// Archer: three sub-levels (prices 100, 50, 60), two branches, the first
// with a branch of its own. The other kinds are single nodes.
const char* kHierarchy = R"(<d><towers sell_coefficient="0.5" repair_coefficient="0.4">
  <node tower_name="archer" price="100 50 60" experience="10 20 30" health="100 100 100"
        attack_radius="50 60 70">
    <node tower_name="archer_a" price="200 10 10" experience="40 50 60" health="200 200 200"
          attack_radius="80 80 80">
      <node tower_name="archer_a2" price="300 10 10" experience="70 80 90" health="300 300 300"/>
    </node>
    <node tower_name="archer_b" price="250 10 10" experience="40 50 60" health="200 200 200"/>
  </node>
  <node tower_name="flame" price="150 1 1" health="100 100 100"/>
  <node tower_name="balista" price="200 1 1" health="100 100 100"/>
  <node tower_name="mage" price="250 1 1" health="100 100 100"/>
  <node tower_name="castle" price="0 0 0" health="100 100 100"/>
</towers></d>)";

// Builds the layout of a price button named name: a 48 × 48 button at (x, y) with its price label.
std::string priceButton(const char* name, int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return std::string("<") + name + "><button><out rect='0 0 48 48' position='" + at +
           "'/></button><price font='fonts/block.fnt' texture='fonts/block.png' localized='0'/></" +
           name + ">";
}

// The commander's button, picture and list are in the layout, below the
// tower, as a layout made for a game with commanders has them.
std::string popupText()
{
    return "<towerinfo border_delta='100 100 100 80'>"
           "<range texture='ui/range.png' rect='0 0 64 64' hotspot='32 32'/><gui>" +
           priceButton("btnupgrade_l", -80, -60) + priceButton("btnupgrade_c", -24, -80) +
           priceButton("btnupgrade_r", 32, -60) +
           "<btncommander><button><out rect='0 0 48 48' position='-24 80'/></button>"
           "</btncommander><imgcommander rect='0 0 48 48' position='-24 80'/>"
           "<commanders_list position='-100 140'/>" +
           priceButton("btnrepair", -60, 20) + priceButton("btnsell", 12, 20) +
           "</gui></towerinfo>";
}

class TowerInfoPopupTest : public ::testing::Test
{
  protected:
    TowerInfoPopupTest()
    {
        m_world.addFile("ui/range.png", pngBytes(64, 64, 255, 255, 255, 128));
        // The close button spans x 10 to 20 and ok spans x 30 to 40, both at y 10 to 20.
        // clickDialog presses at y 15 with x 15 or 35.
        m_world.addFile("game/confirmation_sell.xml",
                        R"(<dialog><button tag="close" position="10 10" size="10 10"/>
                           <button tag="ok" position="30 10" size="10 10"/></dialog>)");
        m_world.start();
        appSettingsMap.clear();
        g_gameState = new cGameState();
        // The repair lesson's completion saves the profile: one must exist.
        g_gameState->ensureProfile();
        // Starting with 1000 makes each price paid or received easy to read in the balance.
        g_gameState->setGameMoney(1000);
        pointerStateCache.clear();
        const auto document = parseXml(kHierarchy);
        m_hierarchy = std::make_unique<cTowersHierarchy>(document.get(), "test hierarchy");
        m_layout = parseXml(popupText());
        m_info = std::make_unique<cTowerInfo>(&m_manager, m_layout.get());
    }
    ~TowerInfoPopupTest() override
    {
        // The pop-up is destroyed first, while the towers, nodes and game state it may point to
        // still exist. The globals are then reset for the next test.
        m_info.reset();
        m_manager.clear();
        m_hierarchy.reset();
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        Engine::cProfile::clearValues();
        appSettingsMap.clear();
        pointerStateCache.clear();
    }

    cNode* archer() const { return m_hierarchy->getRootNode(0); }
    cNode* node(const char* name) const { return archer()->findByName(name); }
    // Opens sub-levels of the archer's tree: root, branch a, its branch, branch b.
    void openLevels(int root, int a, int a2, int b)
    {
        // A value of -1 leaves a node with no sub-level bought, as the cases' "no branch bought"
        // shows.
        archer()->setOpenSubLevel(root);
        node("archer_a")->setOpenSubLevel(a);
        node("archer_a2")->setOpenSubLevel(a2);
        node("archer_b")->setOpenSubLevel(b);
    }
    // A tower of the node built on a new place at (x, y) and added to the manager.
    cTowerBase* build(cNode* at, float x = 480, float y = 320)
    {
        // Each tower gets its own place, indexed by how many places exist so far. m_places owns
        // the places and is declared before m_manager, so the places outlive the towers.
        auto place = std::make_unique<cTowerPlace>(static_cast<int>(m_places.size()), nullptr);
        const std::string text =
            "<p pos='" + std::to_string(x) + " " + std::to_string(y) + "' bonus='0'/>";
        place->loadBonus(*parseXml(text));
        auto tower = std::make_unique<cTowerBase>(nullptr, nullptr, 0, at, place.get());
        m_places.push_back(std::move(place));
        return m_manager.buildTower(std::move(tower));
    }
    // Names of the nodes buttons 1 to 3 offer; "" for a hidden button.
    std::vector<std::string> offered() const
    {
        std::vector<std::string> names;
        for (int id = 1; id <= 3; ++id) {
            cUpgradeButton* button = m_info->getUpgradeButton(id);
            // A button counts only when it is visible, enabled and bound to a node.
            names.push_back(button->isVisible() && button->isEnabled() && button->getNode()
                                ? button->getNode()->getName()
                                : "");
        }
        return names;
    }
    int frame(float dt = 1.0f / 60.0f)
    {
        beginInputFrame();
        bool consumed = false;
        // Returns the action code of a pressed pop-up button, or 0 for none.
        return m_info->update(dt, consumed);
    }
    // Clicks a widget of the pop-up (press, then release); the release's result.
    int click(guiObject* widget)
    {
        // (24, 24) is the centre of the 48 × 48 buttons.
        const Engine::cVector2 at = widget->getScreenPosition() + Engine::cVector2(24, 24);
        m_pointer.press(at.x, at.y);
        // The press and the release each get a frame. The action is reported on the release.
        frame();
        m_pointer.release();
        return frame();
    }
    void settleDialogs(cDialogsManager& dialogs)
    {
        // Advances the dialogs 0.2 s in ten steps of 0.02 s.
        for (int i = 0; i < 10; ++i)
            dialogs.update(0.02f);
    }
    void clickDialog(cDialogsManager& dialogs, float x)
    {
        // A press and a release at y 15, with one update each, then the settling steps.
        m_pointer.press(x, 15);
        dialogs.update(0.02f);
        m_pointer.release();
        dialogs.update(0.02f);
        settleDialogs(dialogs);
    }

    // Declared first, so it is destroyed last of the members.
    cWidgetWorld m_world;
    cPointer m_pointer;
    std::unique_ptr<cTowersHierarchy> m_hierarchy;
    std::vector<std::unique_ptr<cTowerPlace>> m_places;
    cTowersManager m_manager{nullptr};
    std::unique_ptr<Engine::cXML> m_layout;
    std::unique_ptr<cTowerInfo> m_info;
};

} // namespace

TEST_F(TowerInfoPopupTest, UpgradeButtonsFollowTheTreeTheExperienceAndTheFreeUpgrade)
{
    ASSERT_NE(archer(), nullptr);
    struct sCase {
        const char* name;
        int subLevel;
        bool experienced;
        bool free;
        int open[4]; // root, archer_a, archer_a2, archer_b
        std::vector<std::string> expected;
    };
    // Buttons 1 to 3 are left, centre and right. The centre offers the next sub-level of the
    // tower's own node or, when only one branch is bought, that branch. Left and right offer two
    // bought branches. Without a free upgrade, experience and a bought target are both needed. A
    // free upgrade needs no experience and offers the furthest bought node of each branch, so
    // archer_a2 is offered over archer_a.
    const sCase cases[] = {
        {"no experience", 0, false, false, {2, -1, -1, -1}, {"", "", ""}},
        {"next sub-level", 0, true, false, {2, -1, -1, -1}, {"", "archer", ""}},
        {"sub-level not bought", 0, true, false, {0, -1, -1, -1}, {"", "", ""}},
        {"both branches", 2, true, false, {2, 0, -1, 0}, {"archer_a", "", "archer_b"}},
        {"one branch", 2, true, false, {2, -1, -1, 0}, {"", "archer_b", ""}},
        {"no branch bought", 2, true, false, {2, -1, -1, -1}, {"", "", ""}},
        {"free: own sub-levels", 0, false, true, {1, 0, 0, 0}, {"", "archer", ""}},
        {"free: furthest of each branch",
         0,
         false,
         true,
         {2, 0, 0, 0},
         {"archer_a2", "", "archer_b"}},
        {"free: one branch", 2, false, true, {2, 0, -1, -1}, {"", "archer_a", ""}},
    };
    for (const sCase& c : cases) {
        openLevels(c.open[0], c.open[1], c.open[2], c.open[3]);
        cTowerBase* tower = build(archer());
        tower->setSubLevel(c.subLevel);
        if (c.experienced)
            tower->fillExperience();
        tower->setFreeUpgrade(c.free);
        m_info->show(tower);
        EXPECT_EQ(m_info->getTower(), tower) << c.name;
        EXPECT_EQ(offered(), c.expected) << c.name;
        // Closing the pop-up and selling the tower leave no tower behind for the next case.
        m_info->show(nullptr);
        m_manager.sellTower(tower);
    }
}

TEST_F(TowerInfoPopupTest, RepairAndSellPricesFollowHealthAndADestroyedTowerCloses)
{
    openLevels(2, -1, -1, -1);
    cTowerBase* tower = build(archer());
    m_info->show(tower);
    cPriceButton* repair = m_info->getRepairButton();
    cPriceButton* sell = m_info->getSellButton();
    struct sCase {
        float health;
        int repairCost; // 0.4 x 100 x missing fraction, rounded
        int sellPrice;  // 0.5 x 100 x fraction, rounded up
    };
    // At 99 health the repair 0.4 × 1 = 0.4 rounds to 0, so the button hides. At 1 health the sale
    // 0.5 rounds up to 1 and the repair 39.6 rounds to 40.
    const sCase cases[] = {{100, 0, 50}, {50, 20, 25}, {99, 0, 50}, {1, 40, 1}};
    for (const sCase& c : cases) {
        tower->setHealth(c.health);
        m_info->draw();
        EXPECT_EQ(repair->getPrice(), c.repairCost) << c.health;
        EXPECT_EQ(repair->isVisible(), c.repairCost > 0) << c.health;
        EXPECT_EQ(repair->isEnabled(), c.repairCost > 0) << c.health;
        EXPECT_EQ(sell->getPrice(), c.sellPrice) << c.health;
        EXPECT_TRUE(sell->isVisible());
    }

    tower->setHealth(0);
    // A tower at 0 health closes the pop-up on the next frame with no action.
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(m_info->getTower(), nullptr);
    m_info->show(tower);
    EXPECT_EQ(m_info->getTower(), nullptr) << "a tower without health gets no pop-up";
}

TEST_F(TowerInfoPopupTest, RepairPressPaysTheCostAndCompletesTheRepairLesson)
{
    openLevels(2, -1, -1, -1);
    cTowerBase* tower = build(archer());
    tower->setHealth(50);
    m_info->show(tower);
    m_info->draw();
    frame();
    // 0.4 × 100 × 0.5 = 20, which leaves 980 of the 1000.
    EXPECT_EQ(click(m_info->getRepairButton()), cTowerInfo::kRepair);
    EXPECT_EQ(g_gameState->getGameMoney(), 980);
    EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f);
    // The repair completes a tutorial lesson, which saves the profile made in the fixture.
    EXPECT_TRUE(g_gameState->getTutorialManager()->isTutorialComplete(7));
}

TEST_F(TowerInfoPopupTest, ExperienceFilledWhileOpenBringsTheUpgradeWithoutANewClick)
{
    openLevels(2, -1, -1, -1);
    cTowerBase* tower = build(archer());
    m_info->show(tower);
    frame();
    EXPECT_EQ(offered(), (std::vector<std::string>{"", "", ""}));
    // Experience is filled while the pop-up is open. The next frame brings the centre button
    // without the pop-up being shown again.
    tower->fillExperience();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(offered(), (std::vector<std::string>{"", "archer", ""}));
}

TEST_F(TowerInfoPopupTest, FreeUpgradePressUpgradesWithoutMoney)
{
    // The root's sub-level 1 and archer_a are open. The free upgrade takes the root's sub-level 1.
    openLevels(1, 0, -1, -1);
    cTowerBase* tower = build(archer());
    tower->setFreeUpgrade(true);
    m_info->show(tower);
    frame();
    EXPECT_EQ(click(m_info->getUpgradeButton(cTowerInfo::kUpgradeCentre)),
              cTowerInfo::kUpgradeCentre);
    EXPECT_EQ(tower->getSubLevel(), 1) << "the free upgrade goes to the open sub-level";
    EXPECT_EQ(g_gameState->getGameMoney(), 1000);
}

TEST_F(TowerInfoPopupTest, SaleConfirmationSellsTheTowerItWasOpenedForAndNothingElse)
{
    zdtest::gui::cScopedStandIns standIns;
    cDialogsManager dialogs(sDialogAppearTiming{0.1f, 1.2f, 100.0f});
    openLevels(2, -1, -1, -1);
    cTowerBase* first = build(archer(), 300, 300);
    cTowerBase* second = build(archer(), 600, 300);
    second->setHealth(50);

    // Opened for the first tower; the pop-up moves to the second meanwhile.
    m_info->show(first);
    m_info->draw();
    frame();
    // The sell button only asks: it opens one confirmation dialog and sells nothing yet.
    EXPECT_EQ(click(m_info->getSellButton()), cTowerInfo::kSell);
    EXPECT_EQ(dialogs.getStack().size(), 1u);
    // Moving the pop-up to the second tower does not change which tower the dialog sells.
    m_info->show(second);
    settleDialogs(dialogs);
    // x 35 is on the ok button.
    clickDialog(dialogs, 35);
    EXPECT_FALSE(m_manager.isTowerAlive(first, true));
    EXPECT_TRUE(m_manager.isTowerAlive(second, true));
    // 0.5 × 100 = 50 for the first tower at full health.
    EXPECT_EQ(g_gameState->getGameMoney(), 1050) << "the first tower's full-health price";
    EXPECT_EQ(m_info->getTower(), nullptr);

    // Opened for the second tower, which is sold another way before "ok".
    m_info->show(second);
    m_info->draw();
    frame();
    click(m_info->getSellButton());
    // Selling the second tower this way, at 50 health, brings 25, making 1075. The third tower
    // then takes the same spot.
    m_manager.sellTower(second);
    EXPECT_EQ(g_gameState->getGameMoney(), 1075);
    cTowerBase* third = build(archer(), 600, 300);
    m_info->show(third);
    settleDialogs(dialogs);
    clickDialog(dialogs, 35);
    EXPECT_TRUE(m_manager.isTowerAlive(third, true)) << "only the tower the dialog was for";
    EXPECT_EQ(g_gameState->getGameMoney(), 1075);

    // Cancelled: nothing sold.
    m_info->show(third);
    m_info->draw();
    frame();
    click(m_info->getSellButton());
    settleDialogs(dialogs);
    // x 15 is on the close button.
    clickDialog(dialogs, 15);
    EXPECT_TRUE(m_manager.isTowerAlive(third, true));

    // The pop-up goes (the battle ends) while the question is open.
    m_info->show(third);
    m_info->draw();
    frame();
    click(m_info->getSellButton());
    // The pop-up is destroyed while the question is open. Pressing ok afterwards sells nothing.
    m_info.reset();
    settleDialogs(dialogs);
    clickDialog(dialogs, 35);
    EXPECT_TRUE(m_manager.isTowerAlive(third, true));
    EXPECT_EQ(g_gameState->getGameMoney(), 1075);
}

TEST_F(TowerInfoPopupTest, PopupStaysInsideTheBorderMargins)
{
    zdtest::gui::cScopedScreen screen(960, 640);
    struct sCase {
        float x, y;
        Engine::cVector2 expected;
    };
    // border_delta: left 100, right 100, top 100, bottom 80.
    const sCase cases[] = {{480, 320, {480, 320}},
                           {10, 10, {100, 100}},
                           {950, 630, {860, 560}},
                           {500, 600, {500, 560}}};
    for (const sCase& c : cases) {
        cTowerBase* tower = build(archer(), c.x, c.y);
        m_info->show(tower);
        m_info->draw();
        EXPECT_EQ(m_info->getAnchor(), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(m_info->getSellButton()->getOffset(), c.expected);
        m_manager.sellTower(tower);
    }
    m_info->show(nullptr);
    // With no tower, the anchor returns to (0, 0).
    EXPECT_EQ(m_info->getAnchor(), Engine::cVector2(0, 0));
}

TEST_F(TowerInfoPopupTest, WithoutACommandersStorageTheCommanderButtonIsNeitherShownNorClickable)
{
    // This fixture sets up no commanders storage.
    ASSERT_EQ(Commanders::getCommandersStorage(), nullptr);
    // Commanders unlocked, and a tower with a commander and one without: with
    // the storage the button or the picture would show.
    appSettingsMap["mission_to_open_commanders"] = std::u16string(1, u'0');
    openLevels(2, -1, -1, -1);
    cTowerBase* withCommander = build(archer(), 300, 300);
    withCommander->setCommander(std::make_shared<Commanders::cCommander>(sSocialUser{}));
    cTowerBase* without = build(archer(), 600, 300);
    for (cTowerBase* tower : {withCommander, without}) {
        m_info->show(tower);
        m_info->draw();
        // None of the ids 6 to 8 is among the pop-up's widgets. Only the five price buttons are
        // kept.
        for (const int id : {6, 7, 8})
            EXPECT_EQ(m_info->getWidgets()->find(id), nullptr) << id;
        EXPECT_EQ(m_info->getWidgets()->getCount(), 5u) << "upgrades, repair and sell only";

        frame();
        // In the layout, (0, 104) from the anchor is the commander button's centre: (-24, 80) plus
        // half of 48 × 48.
        const Engine::cVector2 at = m_info->getAnchor() + Engine::cVector2(0, 104);
        m_pointer.press(at.x, at.y);
        bool consumed = false;
        beginInputFrame();
        // The update returns 0 and leaves the press unconsumed.
        EXPECT_EQ(m_info->update(1.0f / 60.0f, consumed), 0);
        EXPECT_FALSE(consumed) << "nothing of the pop-up there takes the press";
        m_pointer.release();
        EXPECT_EQ(frame(), 0);
        EXPECT_EQ(m_info->getTower(), tower) << "the pop-up stays on its tower";
    }
}
