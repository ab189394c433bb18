// The towers shop: prices and levels of a purchase, the unlock of a node's
// branches, what a short price list, a locked node and too few stars get,
// the buy button's nudge and its blocker, the tabs with their lesson locks,
// and a bought level reaching the next battle through the saved profile.
#include "shop/TowersShopFixture.h"

#include "common/AppSettings.h"
#include "common/PointerInput.h"
#include "effects/Glow.h"
#include "game/towers/TowerBase.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "shop/PageTower.h"
#include "shop/PageTowerSub.h"
#include "shop/TowerLevelButton.h"
#include "shop/TowersShop.h"
#include "system/GameStateKeys.h"
#include "ui/DialogsManager.h"
#include "ui/PriceButton.h"
#include "ui/TemplateDialog.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace towershoptest;

namespace
{

// Reads the level stored in the game state for node `index` of kind `kind`. The default of -99
// separates a missing key from the real levels -1 and 0.
int storedLevel(int kind, int index)
{
    return g_gameState->getInt(formatStateKeyIntInt(kTowerLevelSublevel, kind, index).c_str(), -99);
}

class TowersShopTest : public ::testing::Test
{
  protected:
    // Subclasses pass their own hierarchy text to change the price lists.
    explicit TowersShopTest(const std::string& hierarchy = hierarchyText()) : world(hierarchy) {}

    std::unique_ptr<cTowersShop> openShop(const std::string& text = shopText())
    {
        // The parsed layout is kept in the fixture, so it lives for the rest of the test.
        layout = widgetTest::parseXml(text);
        auto shop = std::make_unique<cTowersShop>(5);
        shop->load(layout.get());
        return shop;
    }

    cShopWorld world;
    std::unique_ptr<Engine::cXML> layout;
};

TEST_F(TowersShopTest, PurchasesFollowThePriceListAndUnlockBothBranches)
{
    g_gameState->setStars(200);
    auto shop = openShop();
    cPageTower* page = shop->getPage();
    ASSERT_NE(page, nullptr);
    cPageTowerSub* archers = page->getSubPage(0);
    ASSERT_EQ(archers->getButtonCount(), 3);
    // Buttons follow pre-order: root first, then branch 0, then branch 1.
    EXPECT_EQ(archers->getButton(1)->getNode(), world.node(0, 0)) << "pre-order: branch 0 first";
    EXPECT_EQ(archers->getButton(2)->getNode(), world.node(0, 1));

    // (selected button, price shown and paid, level after, stored key index)
    const struct {
        int selected;
        int price;
        int level;
    } steps[] = {{0, 5, 1}, {0, 10, 2}, {1, 15, 0}, {1, 20, 1}, {1, 25, 2}};
    int stars = 200;
    size_t saves = world.saves();
    for (const auto& step : steps) {
        ASSERT_EQ(archers->getSelectedIndex(), step.selected);
        page->refreshInfo();
        EXPECT_EQ(page->getBuyButton()->getPrice(), step.price);
        ASSERT_TRUE(archers->buySelected());
        stars -= step.price;
        EXPECT_EQ(g_gameState->getStars(), stars);
        EXPECT_EQ(archers->getButton(step.selected)->getNode()->getOpenSubLevel(), step.level);
        EXPECT_EQ(storedLevel(0, step.selected), step.level);
        EXPECT_EQ(world.saves(), ++saves) << "one save per purchase";
        // Reaching level 2 completes the three-level root, which unlocks both branches.
        if (step.selected == 0 && step.level == 2) {
            EXPECT_EQ(archers->getSelectedIndex(), 1) << "the first branch takes the selection";
            EXPECT_TRUE(archers->getButton(1)->isSelected());
            EXPECT_FALSE(archers->getButton(0)->isSelected());
            for (int b : {1, 2}) {
                EXPECT_FALSE(archers->getButton(b)->isLocked());
                // An unlocked branch has bought none of its three levels yet.
                EXPECT_EQ(archers->getButton(b)->getCaption(0)->getText(), u"0/3");
            }
            EXPECT_EQ(world.sounds("unlock"), 2u) << "both branches unlock";
        }
    }
    EXPECT_EQ(world.sounds("money_din"), 5u);
    EXPECT_EQ(world.sounds("level_up"), 4u) << "levels 1 and 2 of the root and of the branch";
    EXPECT_FALSE(archers->buySelected()) << "the node is complete";
    EXPECT_EQ(g_gameState->getStars(), stars);
    // upgrades_count grows by one for each of the five purchases.
    EXPECT_EQ(g_gameState->getInt("upgrades_count", 0), 5);
    page->refreshInfo();
    EXPECT_FALSE(page->getBuyButton()->isVisible()) << "nothing left to buy on the node";
}

TEST_F(TowersShopTest, TooFewStarsAndLockedNodesBuyNothing)
{
    // Four stars is one short of the root's price of 5.
    g_gameState->setStars(4);
    auto shop = openShop();
    cPageTower* page = shop->getPage();
    cPageTowerSub* archers = page->getSubPage(0);
    const size_t saves = world.saves();

    EXPECT_FALSE(archers->buySelected());
    EXPECT_EQ(g_gameState->getStars(), 4);
    EXPECT_EQ(world.node(0)->getOpenSubLevel(), 0);
    EXPECT_TRUE(page->getBuyButton()->isVisible());
    EXPECT_FALSE(page->getBuyButton()->isEnabled()) << "visibly disabled";

    g_gameState->setStars(500);
    // Button 2 is branch 1, still locked because the root stands at level 0.
    archers->select(2);
    page->refreshInfo();
    EXPECT_FALSE(archers->buySelected()) << "the parent is not complete";
    EXPECT_EQ(world.node(0, 1)->getOpenSubLevel(), -1);
    EXPECT_FALSE(page->getBuyButton()->isVisible());
    EXPECT_TRUE(page->getInfoUnavailable()->isVisible());
    EXPECT_EQ(page->getInfoTitle()->getText(), u"T archer_b");
    EXPECT_EQ(page->getInfoDescription()->getText(), u"D0 archer_b");
    EXPECT_EQ(world.saves(), saves);
    EXPECT_EQ(world.sounds("money_din"), 0u);
}

class ShortPriceListTest : public TowersShopTest
{
  protected:
    // Each override tests one rule. Flame's "" and mage's "x 5" give no number at all. mage_a's "4
    // 6 x" has a non-number after its prices. archer_a's "15 20 " is shorter than three levels,
    // and balista's "7" has a single price.
    ShortPriceListTest()
        : TowersShopTest(hierarchyText({{"flame", ""},
                                        {"mage", "x 5"},
                                        {"archer_a", "15 20 "},
                                        {"balista", "7"},
                                        {"mage_a", "4 6 x"}}))
    {
    }
};

// A list shorter than the levels starts again from its first price; a list
// that gives no number, or holds something that is not a number after its
// prices ("4 6 x"), is refused: its third level is neither free nor the first
// price again.
TEST_F(ShortPriceListTest, ShortListsWrapAndListsWithoutANumberAreNotSold)
{
    g_gameState->setStars(500);
    // Completing the archer and mage roots unlocks their branches, so only the price list decides
    // whether archer_a and mage_a sell.
    world.node(0)->setOpenSubLevel(2);
    world.node(3)->setOpenSubLevel(2);
    auto shop = openShop();
    cPageTower* page = shop->getPage();
    // The three refused nodes are flame's root, mage's root and mage_a.
    for (const auto& [kind, branch] : {std::pair{1, -1}, {3, -1}, {3, 0}}) {
        const std::string name = world.node(kind, branch)->getName();
        SCOPED_TRACE(name);
        EXPECT_TRUE(world.trace.has("debug", "(EE) Tower upgrade '" + name + "' is not sold"))
            << "refused when the page is built";
        EXPECT_EQ(cPageTowerSub::priceOfNextLevel(*world.node(kind, branch)), -1);
        page->selectSubPage(static_cast<unsigned>(kind), true);
        // `branch + 1` turns a branch index into a button index; -1, the root, becomes button 0.
        page->getSubPage(static_cast<unsigned>(kind))->select(branch + 1);
        page->refreshInfo();
        EXPECT_FALSE(page->getBuyButton()->isVisible());
        EXPECT_TRUE(page->getInfoUnavailable()->isVisible());
        EXPECT_FALSE(page->getSubPage(static_cast<unsigned>(kind))->buySelected());
    }
    EXPECT_EQ(g_gameState->getStars(), 500);

    struct sCase {
        int kind;
        int branch;
        std::vector<int> prices; // of the levels 0, 1 and 2 bought in turn
    };
    // archer_a pays 15 and 20, then wraps to 15 for level 2. Balista's root opens at 0 and buys
    // levels 1 and 2, each at the single price 7.
    for (const sCase& c : {sCase{0, 0, {15, 20, 15}}, sCase{2, -1, {7, 7}}}) {
        const std::string name = world.node(c.kind, c.branch)->getName();
        SCOPED_TRACE(name);
        EXPECT_FALSE(world.trace.has("debug", "(EE) Tower upgrade '" + name + "' is not sold"));
        page->selectSubPage(static_cast<unsigned>(c.kind), true);
        cPageTowerSub* sub = page->getSubPage(static_cast<unsigned>(c.kind));
        sub->select(c.branch + 1);
        for (const int price : c.prices) {
            page->refreshInfo();
            EXPECT_TRUE(page->getBuyButton()->isVisible());
            const int stars = g_gameState->getStars();
            EXPECT_EQ(cPageTowerSub::priceOfNextLevel(*world.node(c.kind, c.branch)), price);
            ASSERT_TRUE(sub->buySelected());
            EXPECT_EQ(g_gameState->getStars(), stars - price);
            // A root's last level selects its first branch: back to the root.
            sub->select(c.branch + 1);
        }
    }
    // archer_b was not overridden and still charges 15 for its level 0.
    EXPECT_EQ(cPageTowerSub::priceOfNextLevel(*world.node(0, 1)), 15) << "full lists sell as given";
}

TEST_F(TowersShopTest, BoughtLevelReachesTheNextBattleThroughTheSavedProfile)
{
    g_gameState->setStars(50);
    auto shop = openShop();
    // Sub page 2 is the balista root: its level 1 costs 5, so 50 stars drop to 45.
    ASSERT_TRUE(shop->getPage()->getSubPage(2)->buySelected());
    shop.reset();
    // A new battle reads the hierarchy again from the profile on disk.
    g_gameState->loadProfile();
    ASSERT_NE(getTowersHierarchy(), nullptr);
    EXPECT_EQ(getTowersHierarchy()->getRootNode(2)->getOpenSubLevel(), 1);
    // Flame's root was not bought, so reloading the profile must leave it at level 0.
    EXPECT_EQ(getTowersHierarchy()->getRootNode(1)->getOpenSubLevel(), 0);
    EXPECT_EQ(g_gameState->getStars(), 45);
}

TEST_F(TowersShopTest, BoughtLevelsOpenTheBattleTowersUpgrades)
{
    g_gameState->setStars(100);
    auto shop = openShop();
    cPageTowerSub* archers = shop->getPage()->getSubPage(0);
    // Each tower reads the archer root node directly, so levels bought in the shop change
    // hasOpenUpgrade at once. An upgrade is open when the node has a bought level above the
    // tower's own sub level.
    cTowerBase tower(nullptr, nullptr, 0, world.node(0), nullptr);
    EXPECT_FALSE(tower.hasOpenUpgrade()) << "nothing bought beyond the first level";
    ASSERT_TRUE(archers->buySelected());
    EXPECT_TRUE(tower.hasOpenUpgrade()) << "level 1 bought";
    tower.setSubLevel(1);
    EXPECT_FALSE(tower.hasOpenUpgrade());
    ASSERT_TRUE(archers->buySelected());
    tower.setSubLevel(2);
    EXPECT_FALSE(tower.hasOpenUpgrade()) << "the branches are open but not bought";
    // After the root's last level the selection is on branch 0, so this press buys that branch's
    // level 0.
    ASSERT_TRUE(archers->buySelected()) << "the first branch's level 0";
    EXPECT_TRUE(tower.hasOpenUpgrade()) << "the tower may turn into the first branch";
}

class TowersShopBlockerTest : public TowersShopTest
{
  protected:
    // Sending a show-dialog event makes the page register itself as a blocker screen.
    void announceShop()
    {
        cShowDialogEvent event(true, nullptr);
        event.send();
    }
    widgetTest::cPointer pointer;
};

TEST_F(TowersShopBlockerTest, BlocksOutsideTheBuyButtonOnlyWhileItCanBePressed)
{
    auto shop = openShop();
    cPageTower* page = shop->getPage();
    const struct {
        int stars;
        bool blocking;
    } cases[] = {{0, false}, {4, false}, {5, true}};
    for (const auto& c : cases) {
        g_gameState->setStars(c.stars);
        page->refreshInfo();
        announceShop();
        EXPECT_TRUE(page->isRegistered());
        EXPECT_TRUE(page->getBuyButton()->getGlow()->isEnabled()) << c.stars << " stars";
        EXPECT_EQ(page->isBlockerActive(), c.blocking) << c.stars << " stars";
        // (10, 10) is far from the buy button, so the press counts as outside the blockers only
        // while the page blocks.
        pointer.press(10, 10);
        beginInputFrame();
        EXPECT_EQ(isPressOutsideBlockers(), c.blocking) << c.stars << " stars";
        endInputFrame();
        pointer.release();
    }
    // Announcing the shop once per case still registers the page a single time.
    EXPECT_EQ(getBlockerScreens().size(), 1u) << "registered once";

    std::vector<Engine::cRect> rects;
    page->getAllowedRects(rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].minX, 380.0f);
    EXPECT_FLOAT_EQ(rects[0].minY, 480.0f);
    EXPECT_FLOAT_EQ(rects[0].maxX, 420.0f);
    EXPECT_FLOAT_EQ(rects[0].maxY, 520.0f);

    // Deactivating the shop stops the block without removing the page from the registry.
    shop->setActive(false);
    EXPECT_FALSE(page->isBlockerActive()) << "the tab is not on screen";
    shop->setActive(true);
    EXPECT_TRUE(page->isBlockerActive());
}

TEST_F(TowersShopBlockerTest, PressingBuyEndsTheNudgeForGood)
{
    g_gameState->setStars(20);
    auto shop = openShop();
    cPageTower* page = shop->getPage();
    announceShop();
    ASSERT_TRUE(page->isBlockerActive());
    // Press and release at the buy button's centre, with an update inside each input frame; the
    // release completes the purchase.
    for (bool down : {true, false}) {
        if (down)
            pointer.press(400, 500);
        else
            pointer.release();
        beginInputFrame();
        EXPECT_FALSE(isPressOutsideBlockers());
        shop->update(0.016f);
        endInputFrame();
    }
    EXPECT_EQ(g_gameState->getStars(), 15) << "the press bought the level";
    EXPECT_FALSE(page->isRegistered());
    EXPECT_FALSE(page->isBlockerActive());
    // The pressed nudge is remembered in the profile, so later announcements neither glow nor
    // register.
    EXPECT_EQ(g_gameState->getInt("show_glow_upgrade_tower_bay", 0), 1);
    EXPECT_TRUE(getBlockerScreens().empty());
    announceShop();
    EXPECT_FALSE(page->getBuyButton()->getGlow()->isEnabled()) << "no glow once pressed";
    EXPECT_FALSE(page->isRegistered());
}

TEST_F(TowersShopBlockerTest, AnotherDialogAboveTheShopIsNeverBlocked)
{
    g_gameState->setStars(20);
    cDialogsManager dialogs;
    cTemplateDialog shopDialog;
    cTemplateDialog above;
    auto shop = openShop();
    cPageTower* page = shop->getPage();
    // The first push alone registers the page, without announceShop.
    dialogs.push(&shopDialog);
    ASSERT_TRUE(page->isRegistered());
    EXPECT_TRUE(page->isBlockerActive());
    dialogs.push(&above);
    EXPECT_FALSE(page->isBlockerActive()) << "the dialog on top takes every press";
    dialogs.remove(&above);
    EXPECT_TRUE(page->isBlockerActive());
    dialogs.removeAll();
    EXPECT_FALSE(page->isBlockerActive()) << "the shop is closed";
}

TEST_F(TowersShopBlockerTest, DestroyedPageLeavesTheRegistry)
{
    g_gameState->setStars(20);
    auto shop = openShop();
    announceShop();
    ASSERT_EQ(getBlockerScreens().size(), 1u);
    // Destroying the shop must take its page out of the blocker registry.
    shop.reset();
    EXPECT_TRUE(getBlockerScreens().empty());
}

TEST_F(TowersShopTest, OpensTheSavedTabAndRefusesTabsBeyondThePages)
{
    // The saved index 2 opens the balista page.
    g_gameState->setInt("shop_last_opened_tower_upgrade", 2);
    auto shop = openShop();
    cPageTower* page = shop->getPage();
    EXPECT_EQ(page->getSelectedSubPage(), 2u);
    EXPECT_EQ(g_gameState->getInt("shop_last_opened_tower_upgrade", -1), 2);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(page->getSubPage(i)->isActive(), i == 2) << "page " << i;
        // Every page's root stands at the same place: only the shown one may
        // be drawn or pressed.
        EXPECT_EQ(page->getSubPage(i)->getButton(0)->isVisible(), i == 2) << "page " << i;
        EXPECT_EQ(page->getSubPage(i)->getButton(0)->isEnabled(), i == 2) << "page " << i;
    }
    // Opening the shop marks tab 0 as seen even though tab 2 is the one shown.
    EXPECT_EQ(g_gameState->getInt("show_glow_upgrade_tower_tab_0", 0), 1)
        << "the archers' tab needs no attention";

    // Index 4 is past the four pages: the selection stays and an error is logged.
    page->selectSubPage(4, true);
    EXPECT_EQ(page->getSelectedSubPage(), 2u);
    EXPECT_TRUE(world.trace.has("debug", "(EE) The towers shop has no tower page 4"));

    // An index of 9 falls back to page 0.
    g_gameState->setInt("shop_last_opened_tower_upgrade", 9);
    auto reopened = openShop();
    EXPECT_EQ(reopened->getPage()->getSelectedSubPage(), 0u) << "a damaged index opens the first";
}

TEST_F(TowersShopTest, TabClickOpensThatKindAndClearsItsAttention)
{
    // With every threshold at 1 and main mission 1 reached, all four tabs are open.
    for (const char* key : {"mission_to_open_archer_shop", "mission_to_open_flame_shop",
                            "mission_to_open_balista_shop", "mission_to_open_mage_shop"})
        appSettingsMap[key] = u"1";
    g_gameState->setInt("main_mission_opened", 1);
    auto shop = openShop();
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(shop->getPage()->getSubPage(i)->getGlow()->isEnabled(), i != 0)
            << "tabs not yet opened glow, page " << i;
    const size_t saves = world.saves();
    widgetTest::cPointer pointer;
    // (115, 15) hits tab 2. The press frame's update returns 0 and the release frame's returns 5.
    for (bool down : {true, false}) {
        if (down)
            pointer.press(115, 15);
        else
            pointer.release();
        beginInputFrame();
        EXPECT_EQ(shop->update(0.016f), down ? 0 : 5);
        endInputFrame();
    }
    EXPECT_EQ(shop->getPage()->getSelectedSubPage(), 2u);
    EXPECT_EQ(g_gameState->getInt("shop_last_opened_tower_upgrade", -1), 2);
    // Only the clicked tab's attention flag is set; tab 1 still glows.
    EXPECT_EQ(g_gameState->getInt("show_glow_upgrade_tower_tab_2", 0), 1);
    EXPECT_EQ(g_gameState->getInt("show_glow_upgrade_tower_tab_1", 0), 0);
    EXPECT_FALSE(shop->getPage()->getSubPage(2)->getGlow()->isEnabled());
    EXPECT_TRUE(shop->getPage()->getSubPage(1)->getGlow()->isEnabled());
    EXPECT_EQ(world.saves(), saves + 1) << "the opened tab is remembered at once";
    // Clears the thresholds so later tests see none.
    appSettingsMap.clear();
}

TEST_F(TowersShopBlockerTest, EachTowerLessonWaitsForItsPageAndAPurchaseThere)
{
    for (const char* key : {"mission_to_open_archer_shop", "mission_to_open_flame_shop",
                            "mission_to_open_balista_shop", "mission_to_open_mage_shop"})
        appSettingsMap[key] = u"1";
    g_gameState->setInt("main_mission_opened", 1);
    g_gameState->setStars(100);
    auto shop = openShop();
    cTutorialManager* tutorials = getTutorialManager();
    auto tap = [&](float x, float y) {
        for (bool down : {true, false}) {
            if (down)
                pointer.press(x, y);
            else
                pointer.release();
            beginInputFrame();
            shop->update(0.016f);
            endInputFrame();
        }
    };
    // Lesson steps after each thing the player does: -1 complete.
    auto steps = [&] {
        std::vector<int> out;
        // Lessons 22 through 25 belong to the four kinds in order. A value of -1 means complete,
        // -2 means the lesson is not found, and any other value is its current step.
        for (int id = 22; id <= 25; ++id) {
            const std::shared_ptr<cTutorial> lesson = tutorials->findTutorial(id);
            out.push_back(tutorials->isTutorialComplete(id) ? -1 : lesson ? lesson->getStep() : -2);
        }
        return out;
    };
    EXPECT_EQ(steps(), (std::vector<int>{1, 0, 0, 0})) << "the archers' page is on screen";
    tap(400, 500);
    EXPECT_EQ(g_gameState->getStars(), 95) << "the press bought an archer level";
    EXPECT_EQ(steps(), (std::vector<int>{-1, 0, 0, 0}));
    // The tab click opens the balista page, which moves lesson 24 to step 1.
    tap(115, 15);
    ASSERT_EQ(shop->getPage()->getSelectedSubPage(), 2u);
    EXPECT_EQ(steps(), (std::vector<int>{-1, 0, 1, 0})) << "the balistas' page is open";
    tap(400, 500);
    EXPECT_EQ(steps(), (std::vector<int>{-1, 0, -1, 0}));

    appSettingsMap.clear();
}

TEST_F(TowersShopTest, PendingLessonLocksTheLaterTabs)
{
    // The archer tab opens at mission 1 and the others at 5. With main mission 1, tabs 1 to 3 show
    // their lock and their buttons are disabled, while lesson 22 stays pending.
    appSettingsMap["mission_to_open_archer_shop"] = u"1";
    for (const char* key : {"mission_to_open_flame_shop", "mission_to_open_balista_shop",
                            "mission_to_open_mage_shop"})
        appSettingsMap[key] = u"5";
    g_gameState->setInt("main_mission_opened", 1);
    auto shop = openShop();
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(shop->getPage()->getSubPage(i)->getLock()->isVisible(), i >= 1) << i;
        EXPECT_EQ(shop->getChild(cTowersShop::kTabNames[i])->isEnabled(), i == 0) << i;
    }
    cTutorialManager* tutorials = getTutorialManager();
    EXPECT_FALSE(tutorials->isTutorialComplete(22));

    // Every shop open: no lesson pending, all four are completed, no lock.
    g_gameState->setInt("main_mission_opened", 9);
    for (int id = 22; id <= 25; ++id)
        tutorials->completeTutorial(id, true);
    // With the main mission past every threshold and every lesson complete, no page shows a lock.
    auto open = openShop();
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_FALSE(open->getPage()->getSubPage(i)->getLock()->isVisible()) << i;
    appSettingsMap.clear();
}

} // namespace
