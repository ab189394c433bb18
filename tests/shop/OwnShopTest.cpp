// The stars shop's dialog: it always opens on the towers tab and rebuilds its
// content on every opening, the castle tab stays locked (with its hint)
// until the castle or magic shop is reached, the guide's arrow at the castle
// tab, the info panel's commands in a battle only, "continue" and "close",
// and a missing layout that opens nothing.
#include "shop/OwnShop.h"

#include "TowersShopFixture.h"

#include "Profile.h"
#include "ReportSystem.h"
#include "game/towers/TowersHierarchy.h"
#include "system/GameState.h"

#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "game/infobar/InfoPanel.h"
#include "help/GameGuide.h"
#include "shop/CastleAndMagicShop.h"
#include "shop/PageTower.h"
#include "shop/TowersShop.h"
#include "ui/DialogsManager.h"
#include "ui/TabGroup.h"
#include "ui/ToolTip.h"
#include "ui/ToolTipBack.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Builds a widget tagged with the given tag around a button whose "out" picture and its group copy
// share a 40 by 20 rect at (x, 10); for x = 200 the castle tab covers 200..240 by 10..30, and
// click() presses at its middle, (220, 20).
std::string tabButton(const std::string& tag, int x)
{
    const std::string place = "rect='0 0 40 20' position='" + std::to_string(x) + " 10'";
    return "<button tag='" + tag + "'><button><out texture='ui/a.png' " + place +
           "/><group group_id='1'><out texture='ui/a.png' " + place +
           "/></group></button></button>";
}

std::string shopLayout()
{
    std::string towers = towershoptest::shopText();
    // replace() overwrites the first twelve characters whatever they are, so this needs shopText()
    // to begin with exactly "<tower_shop>"; the trigger attributes tie the towers shop to the
    // "towers" tab and the castle page to "castle", as the first test checks through getPageName.
    towers.replace(0, std::string("<tower_shop>").size(), "<tower_shop trigger='towers'>");
    return "<own_shop>" + tabButton("towers", 100) + tabButton("castle", 200) +
           tabButton("lock_castle_btn", 300) + tabButton("close", 400) +
           tabButton("continue", 500) + towers + "<castle_page trigger='castle'/></own_shop>";
}

// 21 hints, so that hint 20 exists.
std::string tooltipFile()
{
    std::string text = "<tooltip><background/><tips>";
    // The bound is inclusive, so there are kCastleLockHint + 1 tips and index kCastleLockHint
    // exists, which the locked-tab test asserts through tipCount().
    for (int i = 0; i <= cOwnShop::kCastleLockHint; ++i)
        text += "<tip text='hint " + std::to_string(i) + "'/>";
    return text + "</tips></tooltip>";
}

// The game guide's four arrows, for a guide that points at the shop's tabs.
std::unique_ptr<Engine::cXML> guideArrowsLayout()
{
    std::string arrows = "<g><arrows>";
    for (const char* name :
         {"left_top_arrow", "right_top_arrow", "left_bottom_arrow", "right_bottom_arrow"})
        arrows += std::string("<image tag='") + name + "' texture='ui/a.png' rect='0 0 8 8'/>";
    // Every arrow uses the one 8 by 8 picture that cOwnShopWorld registers as ui/a.png.
    return widgetTest::parseXml(arrows + "</arrows></g>");
}

// The towers shop's world with the shop's layout (when asked) and 21 hints.
class cOwnShopWorld
{
  public:
    // All files are registered before widgets.start(), and the shop's layout only when withLayout
    // is true; OwnShopWithoutLayout relies on this to get a world with no layout.
    explicit cOwnShopWorld(bool withLayout)
    {
        m_constants.strings["game/profiles"] = "profiles";
        widgets.addFile("ui/a.png", widgetTest::pngBytes(8, 8, 200, 200, 200, 255));
        widgets.addFile(cTowersHierarchy::kPath, towershoptest::hierarchyText());
        widgets.addFile("common/tooltip.xml", tooltipFile());
        if (withLayout)
            widgets.addFile(cOwnShop::kLayoutPath, shopLayout());
        widgets.start();
        registerGuiWidgets();
        // A report system is made only when none is installed yet, and m_reports records that, so
        // the destructor clears the global only when this world set it.
        if (Engine::g_reportSystem == nullptr) {
            m_reports = std::make_unique<Engine::cReportSystem>();
            Engine::g_reportSystem = m_reports.get();
        }
        g_gameState = new cGameState();
        g_gameState->ensureProfile();
        loadTowersHierarchy();
    }
    // Teardown runs in reverse: the hierarchy is released, then the game state and the profile
    // instance are deleted.
    ~cOwnShopWorld()
    {
        releaseTowersHierarchy();
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        if (m_reports) {
            Engine::g_reportSystem = nullptr;
            m_reports.reset();
        }
    }
    // The world deletes global objects in its destructor, so a copy would delete them a second
    // time.
    cOwnShopWorld(const cOwnShopWorld&) = delete;
    cOwnShopWorld& operator=(const cOwnShopWorld&) = delete;

    // Declared before widgets, so it is built first and destroyed last; OwnShopWithoutLayout reads
    // the shop's debug message from it.
    widgetTest::cTrace trace;
    widgetTest::cWidgetWorld widgets;

  private:
    profileTest::cConstantsStub m_constants;
    std::unique_ptr<Engine::cReportSystem> m_reports;
};

class OwnShop : public ::testing::Test
{
  protected:
    // Game mode 2 is what the info panel test treats as outside a battle; the old mode is saved so
    // TearDown can put it back.
    void SetUp() override
    {
        // The castle shop opens at mission 3.
        appSettingsMap["mission_to_open_castle_shop"] = u"3";
        m_oldMode = g_gameMode;
        g_gameMode = 2;
        m_dialogs = std::make_unique<cDialogsManager>();
    }
    void TearDown() override
    {
        // The dialogs manager goes first, then the guide, the info panel and the settings that the
        // tests may have set.
        m_dialogs.reset();
        delete g_gameGuide;
        g_gameGuide = nullptr;
        infoPanelHolder.reset();
        appSettingsMap.clear();
        g_gameMode = m_oldMode;
    }

    // Only main_mission_opened is set; with SetUp's threshold of 3, mission 1 or 2 keeps the
    // castle tab locked and 3 opens it.
    void reachMission(int mission) { g_gameState->setInt("main_mission_opened", mission); }
    // A press and release over the middle of the child.
    int click(cOwnShop& shop, const std::string& name)
    {
        // A missing child fails the expectation and returns 0 without pressing anything.
        guiObject* child = shop.getChild(name);
        EXPECT_NE(child, nullptr) << name;
        if (child == nullptr)
            return 0;
        const Engine::cVector2 at = child->getScreenPosition();
        m_pointer.press(at.x + 20, at.y + 10);
        // The press frame's and the release frame's results are summed, so a click that reports
        // the shop's id on one frame and 0 on the other compares equal to getId().
        int clicked = shop.update(0.016f);
        m_pointer.release();
        clicked += shop.update(0.016f);
        return clicked;
    }
    static bool isPageActive(cOwnShop& shop, const char* page)
    {
        guiObject* child = shop.getChild(page);
        // A page counts as active only when it exists and is both visible and enabled; isShown
        // below applies the same test to tabs.
        return child != nullptr && child->isVisible() && child->isEnabled();
    }
    static bool isShown(cOwnShop& shop, const char* name)
    {
        guiObject* child = shop.getChild(name);
        return child != nullptr && child->isVisible() && child->isEnabled();
    }

    // As a member, the world with the layout is built before SetUp and destroyed after TearDown,
    // so every test starts from it.
    cOwnShopWorld m_world{true};
    widgetTest::cPointer m_pointer;
    std::unique_ptr<cDialogsManager> m_dialogs;
    int m_oldMode = 0;
};

TEST_F(OwnShop, AlwaysOpensOnTheTowersTabWithFreshContent)
{
    // Mission 3 meets SetUp's threshold, so the castle tab can be pressed.
    reachMission(3);
    cOwnShop shop;
    shop.show();
    ASSERT_TRUE(shop.isVisible());
    ASSERT_NE(dynamic_cast<cTowersShop*>(shop.getChild("tower_shop")), nullptr);
    ASSERT_NE(dynamic_cast<cCastleAndMagicShop*>(shop.getChild("castle_page")), nullptr);
    EXPECT_TRUE(isPageActive(shop, "tower_shop"));
    EXPECT_FALSE(isPageActive(shop, "castle_page"));
    EXPECT_EQ(shop.getTabs().getPageName("castle"), "castle_page");

    EXPECT_EQ(click(shop, "castle"), shop.getId());
    EXPECT_TRUE(isPageActive(shop, "castle_page"));
    EXPECT_FALSE(isPageActive(shop, "tower_shop"));
    // Hidden by hand here, so the next show() can prove that the close button is built anew.
    shop.getChild("close")->setVisible(false);

    shop.hide();
    EXPECT_FALSE(shop.hasChild("tower_shop")) << "hiding deletes the content";
    EXPECT_FALSE(m_dialogs->contains(&shop));
    shop.show();
    EXPECT_TRUE(isPageActive(shop, "tower_shop"));
    EXPECT_FALSE(isPageActive(shop, "castle_page"));
    EXPECT_TRUE(shop.getChild("close")->isVisible()) << "every widget is built anew";

    shop.openPage("castle_page");
    EXPECT_TRUE(isPageActive(shop, "castle_page"));
    shop.hide();
    // The shop is hidden at this point, and openPage alone must bring it back.
    shop.openPage("castle_page");
    EXPECT_TRUE(shop.isVisible()) << "opening a page shows a hidden shop";
    EXPECT_TRUE(isPageActive(shop, "castle_page"));
}

TEST_F(OwnShop, CastleTabWaitsForTheCastleOrMagicShop)
{
    // Each row gives the setting set to 3, the mission reached and whether the castle tab should
    // be open; the last row sets neither setting, and mission 50 still leaves the tab locked.
    const struct {
        const char* setting;
        int reached;
        bool open;
    } cases[] = {
        {"mission_to_open_castle_shop", 2, false},
        {"mission_to_open_castle_shop", 3, true},
        {"mission_to_open_magic_shop", 3, true},
        {"mission_to_open_magic_shop", 2, false},
        {nullptr, 50, false},
    };
    for (const auto& c : cases) {
        // Clearing drops SetUp's castle threshold, so only this row's setting applies.
        appSettingsMap.clear();
        if (c.setting != nullptr)
            appSettingsMap[c.setting] = u"3";
        reachMission(c.reached);
        cOwnShop shop;
        shop.show();
        const std::string label =
            std::string(c.setting ? c.setting : "none") + " at " + std::to_string(c.reached);
        EXPECT_EQ(isShown(shop, "castle"), c.open) << label;
        EXPECT_EQ(isShown(shop, "lock_castle_btn"), !c.open) << label;
        EXPECT_EQ(cOwnShop::isCastleTabOpen(), c.open) << label;
        shop.hide();
    }
}

TEST_F(OwnShop, LockedCastleTabShowsItsHintAndNothingElse)
{
    // Mission 1 stays below SetUp's threshold of 3, so the castle tab is locked.
    reachMission(1);
    cToolTip tips;
    ASSERT_GT(tips.tipCount(), size_t(cOwnShop::kCastleLockHint));
    // The hint is marked as seen beforehand, so a queued hint can only come from the forced show.
    g_gameState->setInt(cToolTip::shownKey(cOwnShop::kCastleLockHint).c_str(), 1);
    // The towers tab's buy nudge is over, so its hint joins no queue.
    g_gameState->setInt("show_glow_upgrade_tower_bay", 1);
    tips.loadShownTips();
    cOwnShop shop;
    shop.show();
    EXPECT_EQ(click(shop, "lock_castle_btn"), shop.getId());
    EXPECT_EQ(tips.queuedCount(), 1u) << "hint 20 is forced even when seen before";
    EXPECT_TRUE(shop.isVisible());
    EXPECT_TRUE(isPageActive(shop, "tower_shop"));
    EXPECT_FALSE(isShown(shop, "castle"));
    EXPECT_TRUE(isShown(shop, "lock_castle_btn"));
}

// The tool tip drops its queue whenever a dialog arrives, and hears that event
// before or after the towers page as their addresses fall: the page asks for
// its buy hint at its next update, so the hint stands either way.
TEST_F(OwnShop, TowersTabShowsItsBuyHintWhicheverListenerHearsTheShopFirst)
{
    reachMission(1);
    g_gameState->setStars(10);
    cToolTip tips;
    cOwnShop shop;
    shop.show();
    // Here the tool tip hears the shop's arrival after the page.
    tips.onEvent(cShowDialogEvent(true, &shop));
    // The dialog event emptied the queue, and the page has not updated yet.
    EXPECT_EQ(tips.queuedCount(), 0u);
    shop.update(0.016f);
    EXPECT_EQ(tips.queuedCount(), 1u);
    tips.update(0.016f);
    ASSERT_TRUE(tips.isVisible());
    EXPECT_EQ(tips.getBubble()->getTipIndex(), cPageTower::kBuyHint);
    shop.update(0.016f);
    EXPECT_EQ(tips.queuedCount(), 0u) << "asked for once per arrival";
}

TEST_F(OwnShop, GuideArrowPointsAtTheCastleTabUntilItWasOpened)
{
    const char* const hint = "own_shop_castle_and_magic_tab";
    const auto guideLayout = guideArrowsLayout();
    g_gameGuide = new cGameGuide(guideLayout.get());
    reachMission(3);
    {
        cOwnShop shop;
        shop.show();
        EXPECT_EQ(g_gameGuide->getHint(), hint);
        EXPECT_NE(g_gameGuide->getArrow().getShownArrow(), nullptr);
        shop.hide();
        EXPECT_EQ(g_gameGuide->getArrow().getShownArrow(), nullptr) << "hiding the shop hides it";
    }
    // The arrow is hidden and the guide is rebuilt after the flag is set, so nothing shown earlier
    // carries over.
    g_gameGuide->hideArrow();
    g_gameState->setInt("was_castle_and_magic_tab_open", 1);
    delete g_gameGuide;
    g_gameGuide = new cGameGuide(guideLayout.get());
    cOwnShop shop;
    shop.show();
    EXPECT_NE(g_gameGuide->getHint(), hint);
    shop.hide();

    // With the flag cleared but mission 1 reached, only the lock can keep the arrow away.
    g_gameState->setInt("was_castle_and_magic_tab_open", 0);
    reachMission(1);
    shop.show();
    EXPECT_NE(g_gameGuide->getHint(), hint) << "no arrow at a locked tab";
}

// The towers tab's buy button asks for its first press (glowing, with its
// hint, swallowing presses elsewhere): the arrow waits for that press before
// it points at the castle tab, so the hint it would silence shows.
TEST_F(OwnShop, GuideArrowWaitsForTheBuyLessonBeforePointingAtTheCastleTab)
{
    const char* const hint = "own_shop_castle_and_magic_tab";
    const auto guideLayout = guideArrowsLayout();
    g_gameGuide = new cGameGuide(guideLayout.get());
    reachMission(3);
    g_gameState->setStars(10);
    cToolTip tips;
    cOwnShop shop;
    shop.show();
    tips.onEvent(cShowDialogEvent(true, &shop));
    // One update and one draw let the page queue its buy hint and the guide choose what to show.
    shop.update(0.016f);
    shop.draw();
    EXPECT_NE(g_gameGuide->getHint(), hint);
    EXPECT_EQ(g_gameGuide->getArrow().getShownArrow(), nullptr);
    tips.update(0.016f);
    ASSERT_TRUE(tips.isVisible()) << "the buy hint is not silenced by the arrow";
    EXPECT_EQ(tips.getBubble()->getTipIndex(), cPageTower::kBuyHint);

    // The buy button (at 380, 480 to 420, 520) pressed: the arrow moves on.
    m_pointer.press(400, 500);
    shop.update(0.016f);
    m_pointer.release();
    shop.update(0.016f);
    // Ten stars minus the level's price leave 5.
    ASSERT_EQ(g_gameState->getStars(), 5) << "the press bought a level";
    shop.draw();
    EXPECT_EQ(g_gameGuide->getHint(), hint);
    EXPECT_NE(g_gameGuide->getArrow().getShownArrow(), nullptr);
}

TEST_F(OwnShop, InfoPanelSwapsLivesForStarsOnlyInABattle)
{
    const char* const panel = "<panel><text tag='lives'/><text tag='waves'/>"
                              "<button tag='add_stars'><button><out rect='0 0 8 8'/></button>"
                              "</button></panel>";
    const auto layout = widgetTest::parseXml(panel);
    for (const int mode : {2, 3}) {
        // A new panel for each mode, built before the mode is set, so each pass starts from its
        // own widgets.
        infoPanelHolder = std::make_unique<cInfoPanel>(layout.get());
        g_gameMode = mode;
        guiObject* lives = infoPanelHolder->getChild("lives");
        guiObject* stars = infoPanelHolder->getChild("add_stars");
        ASSERT_NE(lives, nullptr);
        lives->setVisible(true);
        cOwnShop shop;
        shop.show();
        EXPECT_TRUE(stars->isVisible()) << "mode " << mode;
        EXPECT_EQ(lives->isVisible(), mode != 3) << "mode " << mode;
        // Outside a battle the lives are hidden here, so a visible result after hide() would mean
        // the shop touched them; in mode 3 the shop's own hiding stays.
        lives->setVisible(mode != 3 ? false : lives->isVisible());
        shop.hide();
        EXPECT_FALSE(stars->isVisible()) << "mode " << mode;
        EXPECT_EQ(lives->isVisible(), mode == 3) << "outside a battle the lives are left alone";
    }
}

TEST_F(OwnShop, ContinueAndCloseLeaveTheShop)
{
    reachMission(3);
    cOwnShop shop;
    shop.show();
    click(shop, "continue");
    EXPECT_FALSE(shop.isVisible()) << "continue closes at once";
    EXPECT_FALSE(m_dialogs->contains(&shop));

    shop.show();
    click(shop, "close");
    // Up to 60 updates of 0.05 s give the disappear effect three seconds before the check.
    for (int frame = 0; frame < 60 && m_dialogs->contains(&shop); ++frame)
        m_dialogs->update(0.05f);
    EXPECT_FALSE(m_dialogs->contains(&shop)) << "close runs the disappear effect, then leaves";
}

TEST_F(OwnShop, OpenedShopsDeleteThemselves)
{
    reachMission(3);
    ASSERT_TRUE(openOwnShop());
    ASSERT_EQ(m_dialogs->getStack().size(), 1u);
    auto* shop = dynamic_cast<cOwnShop*>(m_dialogs->getStack().back());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isDeleteOnClose());
    // One manager update after close(true) must leave both the stack and the deletion queue empty.
    shop->close(true);
    m_dialogs->update(0.016f);
    EXPECT_EQ(m_dialogs->queuedForDeletion(), 0u);
    EXPECT_TRUE(m_dialogs->getStack().empty());
}

TEST(OwnShopWithoutLayout, OpensNothing)
{
    // Built without the layout, and with its own dialogs manager because this test has no fixture.
    cOwnShopWorld world(false);
    cDialogsManager dialogs;
    EXPECT_FALSE(openOwnShop());
    EXPECT_TRUE(dialogs.getStack().empty());
    EXPECT_TRUE(world.trace.has("debug", "The shop cannot open"));
}

} // namespace
