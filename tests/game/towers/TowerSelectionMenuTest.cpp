// The buy-tower menu: its mission gates, choosing and confirming a kind with
// the pointer (presses act at once, not during the opening animation, and a
// kind the money does not cover leaves the check button where it was), the
// place bonus caption, the anchor held inside the screen and the range ellipse.
#include "support/ui/GuiTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "Profile.h"
#include "common/AppSettings.h"
#include "common/PointerInput.h"
#include "effects/FloatingTexts.h"
#include "game/level/TowerPlace.h"
#include "game/towers/BuyTowerButton.h"
#include "game/towers/PopupAnchor.h"
#include "game/towers/TowerDescriptionView.h"
#include "game/towers/TowerSelectionMenu.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/guiImage.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace widgetTest;

namespace
{

// Buttons 48 x 48 side by side from (0, 0) of the anchor; the check button
// starts far off so that a wrong move shows.
std::string buttonText(const char* name, int x)
{
    // The same "x 0" goes to both out sprites, so the button's two looks stand on the same spot, x
    // pixels along the row at the anchor's height; for example, buttonText("tower_flame", 50)
    // gives "50 0".
    const std::string at = std::to_string(x) + " 0";
    // Each slot is a 48 x 48 button with a second look under group 1, plus a caption; the tests
    // read caption 0 as the part that shows only on an open kind.
    return std::string("<") + name + "><button><out rect='0 0 48 48' position='" + at +
           "'/><group group_id='1'><out rect='0 0 48 48' position='" + at +
           "'/></group></button><caption font='fonts/block.fnt' texture='fonts/block.png'"
           " localized='0'/></" +
           name + ">";
}

// The default glow colour has three numbers; the tests pass an empty or one-number value to check
// that a bad colour still builds the menu.
std::string menuText(const std::string& slotsAttributes = "tower_glow_color='1 0.5 0.25'")
{
    // The three text_ captions are the templates that formatBonus fills. border_delta mixes a
    // comma and spaces; the anchor test reads it as left 40, right 50, top 60, bottom 70. The
    // kinds sit at x 0, 50, 100 and 150, and the check button starts at 500.
    return "<menu text_speed='Speed +%d%' text_range='Range +%d%' text_damage='Damage +%d%'"
           " border_delta='40,50 60 70'>"
           "<bonus_text font='fonts/block.fnt' texture='fonts/block.png' localized='0' position='5 "
           "100'/>"
           "<range texture='ui/range.png' rect='0 0 64 64' hotspot='32 32'/>"
           "<slots " +
           slotsAttributes + ">" + buttonText("tower_archer", 0) + buttonText("tower_flame", 50) +
           buttonText("tower_balista", 100) + buttonText("tower_mage", 150) +
           buttonText("check", 500) + "</slots></menu>";
}

// Only the archer has a tip layout, so the flame's choice and kinds 1, -1 and 4 in the description
// test find none; offset_to_right 30 and offset_to_left 300 give the expected 530 and 500.
const char* kDescriptions =
    "<d><archer right_border='200' offset_to_right='30' offset_to_left='300'"
    " position='0 0'><image tag='portrait' rect='0 0 10 10'/></archer></d>";

// Price and range for each kind in the order archer, flame, balista, mage. The tests expect a
// price of 100 and a range of 50 for the archer, 150 and 60 for the flame, and a range of 80 for
// the mage. Money of 120 covers only the archer.
const tTowerOffers kOffers = {{{100, 50.0f}, {150, 60.0f}, {200, 70.0f}, {250, 80.0f}}};

class TowerSelectionMenuTest : public ::testing::Test
{
  protected:
    TowerSelectionMenuTest()
    {
        // Flames open after 2 missions, balistas after 4 and mages after 6, and the mission named
        // m_mage offers mages regardless; the gate test walks through these thresholds.
        m_world.addFile("common/app_settings.xml",
                        "<s mission_to_open_flames='2' mission_to_open_balistas='4'"
                        " mission_to_open_mages='6' mission_name_to_open_mages='m_mage'/>");
        // The 64 x 64 range picture; its width of 64 is what the range test sets to zero.
        m_world.addFile("ui/range.png", pngBytes(64, 64, 255, 255, 255, 128));
        // The world starts only after its files are added.
        m_world.start();
        guiImage::registerElements();
        // The settings map is cleared so that values from an earlier test do not linger; the
        // empty-key test clears it again after replacing the file.
        appSettingsMap.clear();
        // An empty mission list is loaded.
        const char* missions = "<d><missions/></d>";
        const Engine::cXML list(missions, std::strlen(missions));
        loadMissionList(&list);
        // A fresh global state each test; 1000 covers every price in kOffers, the highest being
        // 250.
        g_gameState = new cGameState();
        g_gameState->setGameMoney(1000);
        pointerStateCache.clear();
    }
    ~TowerSelectionMenuTest() override
    {
        // The pointer is nulled after delete, so nothing later sees a dangling game state.
        delete g_gameState;
        g_gameState = nullptr;
        Engine::cProfile::clearValues();
        loadMissionList(nullptr);
        appSettingsMap.clear();
        pointerStateCache.clear();
    }

    std::unique_ptr<cTowerSelectionMenu> makeMenu(const std::string& text = menuText())
    {
        // The parsed layouts live in members because the menu is handed raw pointers to them and
        // must find them after makeMenu returns.
        m_layout = parseXml(text);
        m_descriptions = parseXml(kDescriptions);
        return std::make_unique<cTowerSelectionMenu>(kOffers, m_layout.get(), m_descriptions.get());
    }
    // A place at that field position with the bonus kind.
    std::unique_ptr<cTowerPlace> makePlace(float x, float y, int bonus = 0)
    {
        // Only pos and bonus are read from the XML. No bonus factor is given, so the captions read
        // +0%.
        auto place = std::make_unique<cTowerPlace>(0, nullptr);
        const std::string text = "<place pos='" + std::to_string(x) + " " + std::to_string(y) +
                                 "' bonus='" + std::to_string(bonus) + "'/>";
        place->loadBonus(*parseXml(text));
        return place;
    }
    // One frame of the menu as the towers manager runs it.
    int frame(cTowerSelectionMenu& menu, float dt = 1.0f / 60.0f)
    {
        // Each frame opens a new input frame before update; the consumed flag is dropped here.
        beginInputFrame();
        bool consumed = false;
        return menu.update(dt, consumed);
    }
    // Opens the menu over a place and lets the opening animation end.
    void open(cTowerSelectionMenu& menu, cTowerPlace& place)
    {
        menu.show(true, &place, place.getPosition().x, place.getPosition().y);
        // One frame is still inside the opening animation, where presses do nothing; the 20 more
        // frames that follow bring the animation to its end.
        frame(menu);
        for (int i = 0; i < 20; ++i)
            frame(menu);
    }
    // Presses and releases the pointer at a screen point; the press's result.
    int tap(cTowerSelectionMenu& menu, float x, float y)
    {
        // The result is taken from the press frame, because choosing and confirming happen on the
        // press. The release frame leaves the pointer up for the next tap.
        m_pointer.press(x, y);
        const int result = frame(menu);
        m_pointer.release();
        frame(menu);
        return result;
    }
    // The middle of button id on screen.
    static Engine::cVector2 centreOf(cTowerSelectionMenu& menu, int id)
    {
        cBuyTowerButton* button = menu.getButton(id);
        // 24 is half of the 48-pixel button.
        return button->getScreenPosition() + Engine::cVector2(24, 24);
    }

    cWidgetWorld m_world;
    cPointer m_pointer;
    std::unique_ptr<Engine::cXML> m_layout;
    std::unique_ptr<Engine::cXML> m_descriptions;
};

} // namespace

// Each slot is filled with 9 first, so a value the parser never wrote would show. "5,x,7,8" stops
// at the x and zeroes the rest. "7;8" shows that a semicolon also works as a separator. Numbers
// past the fourth are dropped.
TEST(FloatArrayTest, ReadsFourNumbersSkippingOneSeparatorAndZeroesTheRest)
{
    struct sCase {
        const char16_t* text;
        float expected[4];
    };
    const sCase cases[] = {
        {u"1 2 3 4", {1, 2, 3, 4}},      {u"10,20,30,40", {10, 20, 30, 40}},
        {u"1.5 -2 3", {1.5f, -2, 3, 0}}, {u"", {0, 0, 0, 0}},
        {u"5,x,7,8", {5, 0, 0, 0}},      {u"1 2 3 4 5 6", {1, 2, 3, 4}},
        {u"7;8", {7, 8, 0, 0}},
    };
    for (const sCase& c : cases) {
        cArray<float, 4> values;
        values.fill(9.0f);
        arrayFromString(values, c.text);
        // The message widens each char16_t to a char, which holds for these ASCII cases.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(values[static_cast<long long>(i)], c.expected[i])
                << "text '"
                << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text))
                << "' value " << i;
    }
}

TEST_F(TowerSelectionMenuTest, MissionGatesLockKindsAndALockedButtonStaysDisabledWhenReopened)
{
    struct sCase {
        int missionsOpened;
        const char* mission;
        bool flame, balista, mage;
    };
    const sCase cases[] = {
        {0, "m1", false, false, false},
        {2, "m1", true, false, false},
        {4, "m1", true, true, false},
        {6, "m9", true, true, true},
        // The mission that introduces mages offers them before they are opened.
        {0, "m_mage", false, false, true},
    };
    for (const sCase& c : cases) {
        // The count of main missions opened is what the flame, balista and mage gates compare
        // against.
        g_gameState->setInt(getStateKey(kMainMissionOpened), c.missionsOpened);
        ASSERT_TRUE(g_gameState->setMissionName(c.mission));
        auto menu = makeMenu();
        auto place = makePlace(300, 300);
        // The archer has no gate, so it is always open.
        const bool expected[] = {true, c.flame, c.balista, c.mage};
        // There are two rounds, so a hide and reopen must not enable a locked button again.
        for (int round = 0; round < 2; ++round) {
            menu->show(true, place.get(), 300, 300);
            for (int id = 1; id <= 4; ++id) {
                cBuyTowerButton* button = menu->getButton(id);
                ASSERT_NE(button, nullptr);
                const bool open = expected[id - 1];
                EXPECT_EQ(button->isEnabled(), open) << c.mission << " button " << id;
                EXPECT_EQ(button->isLocked(), !open) << c.mission << " button " << id;
                EXPECT_EQ(button->getCaption(0)->isVisible(), open) << c.mission << " " << id;
                EXPECT_TRUE(button->isVisible()) << "opening shows every button";
            }
            menu->show(false, nullptr, 0, 0);
        }
    }
}

// The settings now lack mission_name_to_open_mages, and the state has no mission name. Both are
// empty, yet that must not open the mages, and flames stay locked with 0 missions opened.
TEST_F(TowerSelectionMenuTest, EmptyMissionKeyDoesNotOpenAKindInABattleWithoutAMissionName)
{
    m_world.addFile("common/app_settings.xml", "<s mission_to_open_flames='2'/>");
    appSettingsMap.clear();
    auto menu = makeMenu();
    EXPECT_TRUE(menu->getButton(2)->isLocked());
    EXPECT_TRUE(menu->getButton(4)->isLocked());
}

TEST_F(TowerSelectionMenuTest, PressesChooseOnThePressMoveTheCheckButtonAndConfirmTheKind)
{
    // With 9 missions opened, all four kinds are open.
    g_gameState->setInt(getStateKey(kMainMissionOpened), 9);
    auto menu = makeMenu();
    auto place = makePlace(400, 300);
    menu->show(true, place.get(), 400, 300);
    frame(*menu);
    // A place well inside the screen margins is used as the anchor unchanged.
    EXPECT_EQ(menu->getScreenAnchor(), Engine::cVector2(400, 300));

    // During the opening animation a press does nothing.
    const Engine::cVector2 archer = centreOf(*menu, 1);
    EXPECT_EQ(tap(*menu, archer.x, archer.y), -1);
    EXPECT_EQ(menu->getSelectedKind(), -1);
    for (int i = 0; i < 20; ++i)
        frame(*menu);

    // The archer is chosen by the press itself, before the release.
    m_pointer.press(archer.x, archer.y);
    // Choosing returns -1; only a press on the check button returns a kind.
    EXPECT_EQ(frame(*menu), -1);
    EXPECT_EQ(menu->getSelectedKind(), 0);
    m_pointer.release();
    frame(*menu);
    cBuyTowerButton* check = menu->getButton(cTowerSelectionMenu::kCheckButton);
    EXPECT_TRUE(check->isVisible());
    EXPECT_FALSE(menu->getButton(1)->isVisible());
    // The check button takes the chosen kind's slot and price, and the chosen button hides.
    EXPECT_EQ(check->getPosition(), menu->getButton(1)->getPosition());
    EXPECT_EQ(check->getPrice(), 100);
    EXPECT_FLOAT_EQ(menu->getRange(), 50.0f);
    ASSERT_NE(menu->getDescriptionView()->getDescription(), nullptr);
    // The archer's tip layout is built, giving one widget in the view.
    EXPECT_EQ(menu->getDescriptionView()->getDescription()->getManager()->getCount(), 1u);

    // The flame next: the check button moves to it with its price and range.
    const Engine::cVector2 flame = centreOf(*menu, 2);
    EXPECT_EQ(tap(*menu, flame.x, flame.y), -1);
    EXPECT_EQ(menu->getSelectedKind(), 1);
    EXPECT_TRUE(menu->getButton(1)->isVisible());
    EXPECT_FALSE(menu->getButton(2)->isVisible());
    EXPECT_EQ(check->getPosition(), menu->getButton(2)->getPosition());
    EXPECT_EQ(check->getPrice(), 150);
    EXPECT_FLOAT_EQ(menu->getRange(), 60.0f);
    ASSERT_NE(menu->getDescriptionView()->getDescription(), nullptr);
    EXPECT_EQ(menu->getDescriptionView()->getDescription()->getManager()->getCount(), 0u)
        << "the flame has no description layout: the archer's is gone, none replaces it";

    const Engine::cVector2 confirm = centreOf(*menu, cTowerSelectionMenu::kCheckButton);
    // Confirming returns the selected kind, here the flame's 1, and hides the check button.
    EXPECT_EQ(tap(*menu, confirm.x, confirm.y), 1);
    EXPECT_FALSE(check->isVisible());
    EXPECT_EQ(g_gameState->getGameMoney(), 1000) << "the towers manager pays, not the menu";

    // A press outside the buttons is not the menu's.
    beginInputFrame();
    m_pointer.press(900, 600);
    // consumed is preset to true, so the expectation shows that update writes false for a press
    // that misses every button.
    bool consumed = true;
    beginInputFrame();
    EXPECT_EQ(menu->update(1.0f / 60.0f, consumed), -1);
    EXPECT_FALSE(consumed);
    m_pointer.release();
}

TEST_F(TowerSelectionMenuTest, AnUnaffordableKindChangesTheChoiceButNotTheCheckButton)
{
    g_gameState->setInt(getStateKey(kMainMissionOpened), 9);
    g_gameState->setGameMoney(120);
    auto menu = makeMenu();
    auto place = makePlace(400, 300);
    open(*menu, *place);
    // Money of 120 is below the balista's 200, so its button is expected in state 1, while the
    // archer's price of 100 keeps state 0.
    EXPECT_EQ(menu->getButton(3)->getState(), 1) << "the balista shows it is too dear";
    EXPECT_EQ(menu->getButton(1)->getState(), 0);

    const Engine::cVector2 archer = centreOf(*menu, 1);
    tap(*menu, archer.x, archer.y);
    const Engine::cVector2 balista = centreOf(*menu, 3);
    tap(*menu, balista.x, balista.y);
    // The balista becomes the selected kind, yet the check button keeps the archer's slot, price
    // 100 and range 50.
    EXPECT_EQ(menu->getSelectedKind(), 2);
    cBuyTowerButton* check = menu->getButton(cTowerSelectionMenu::kCheckButton);
    EXPECT_EQ(check->getPosition(), menu->getButton(1)->getPosition());
    EXPECT_EQ(check->getPrice(), 100);
    EXPECT_FLOAT_EQ(menu->getRange(), 50.0f);
    const Engine::cVector2 confirm = centreOf(*menu, cTowerSelectionMenu::kCheckButton);
    // Confirm still returns the selected kind, 2, not the kind the check button shows.
    EXPECT_EQ(tap(*menu, confirm.x, confirm.y), 2) << "the towers manager then cannot pay";

    // Without any affordable choice the check button never shows.
    g_gameState->setGameMoney(0);
    menu->show(true, place.get(), 400, 300);
    for (int i = 0; i < 20; ++i)
        frame(*menu);
    tap(*menu, archer.x, archer.y);
    EXPECT_EQ(menu->getSelectedKind(), 0);
    EXPECT_FALSE(check->isVisible());
    EXPECT_FLOAT_EQ(menu->getRange(), 0.0f);
}

TEST_F(TowerSelectionMenuTest, BonusCaptionShowsThePercentageAndFloatsUpOnce)
{
    struct sCase {
        const char16_t* caption;
        float factor;
        const char16_t* expected;
    };
    // Only the first %d takes the percentage. A factor under 1 gives a signed negative number; a
    // caption without %d is unchanged; and other specifiers such as %s and %n stay as plain text.
    const sCase cases[] = {
        {u"Damage +%d%", 1.2f, u"Damage +20%"}, {u"Range +%d%", 1.5f, u"Range +50%"},
        {u"Speed +%d%", 1.1f, u"Speed +10%"},   {u"%d and %d", 1.25f, u"25 and %d"},
        {u"no number", 1.3f, u"no number"},     {u"Slower %d%", 0.9f, u"Slower -10%"},
        {u"%s%n%d", 2.0f, u"%s%n100"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(cTowerSelectionMenu::formatBonus(c.caption, c.factor), c.expected);

    auto menu = makeMenu();
    cFloatingTexts floating(nullptr);
    // The offset (0, -20) passed here is taken into the expected label position below.
    menu->setFloatingTexts(&floating, Engine::cVector2(0, -20));
    struct sPlaceCase {
        int bonus;
        const char16_t* text;
    };
    const sPlaceCase places[] = {
        {0, u""}, {1, u"Damage +0%"}, {2, u"Range +0%"}, {3, u"Speed +0%"}};
    for (const sPlaceCase& c : places) {
        auto place = makePlace(400, 300, c.bonus);
        menu->show(true, place.get(), 400, 300);
        EXPECT_EQ(menu->getBonusText(), c.text);
        EXPECT_EQ(menu->getBonusLabel()->isVisible(), c.bonus != 0);
        if (c.bonus != 0) {
            // The expected (405, 380) is the anchor (400, 300) plus the bonus_text position (5,
            // 100), raised by the offset of 20.
            EXPECT_EQ(menu->getBonusLabel()->getPosition(), Engine::cVector2(405, 380));
        }
        menu->show(false, nullptr, 0, 0);
        EXPECT_FALSE(menu->getBonusLabel()->isVisible());
    }

    auto damage = makePlace(400, 300, 1);
    menu->show(true, damage.get(), 400, 300);
    // The second call adds nothing: the first leaves one floating text and empties the bonus text.
    menu->floatBonusText();
    menu->floatBonusText();
    ASSERT_EQ(floating.getTexts().size(), 1u);
    EXPECT_EQ(floating.getTexts()[0].text, u"Damage +0%");
    EXPECT_TRUE(menu->getBonusText().empty());
}

TEST_F(TowerSelectionMenuTest, AnchorStaysInsideTheBorderMargins)
{
    // On a 960 x 640 screen the margins hold the anchor x within 40 to 910 and y within 60 to 570.
    // For example, 2000, 2000 becomes 960 - 50 and 640 - 70, which is 910, 570.
    zdtest::gui::cScopedScreen screen(960, 640);
    auto menu = makeMenu();
    struct sCase {
        float x, y;
        Engine::cVector2 expected;
    };
    // border_delta: left 40, right 50, top 60, bottom 70.
    const sCase cases[] = {
        {500, 300, {500, 300}}, {0, 0, {40, 60}},     {2000, 2000, {910, 570}},
        {10, 600, {40, 570}},   {955, 61, {910, 61}},
    };
    for (const sCase& c : cases) {
        auto place = makePlace(c.x, c.y);
        menu->show(true, place.get(), c.x, c.y);
        EXPECT_EQ(menu->getScreenAnchor(), c.expected) << c.x << "," << c.y;
        // The buttons' offset follows the clamped anchor, not the place.
        EXPECT_EQ(menu->getButton(1)->getOffset(), c.expected);
    }
}

TEST_F(TowerSelectionMenuTest, DescriptionGoesLeftNearTheRightBorder)
{
    zdtest::gui::cScopedScreen screen(960, 640);
    const auto descriptions = parseXml(kDescriptions);
    cTowerDescriptionView view(descriptions.get());
    // At x 500 the tip stands right, at 500 + 30 = 530. At x 800 it stands left, at 800 - 300 =
    // 500.
    view.show(0, Engine::cVector2(500, 200));
    ASSERT_NE(view.getDescription(), nullptr);
    EXPECT_EQ(view.getRightBorder(), 200);
    EXPECT_EQ(view.getDescription()->getOffset(), Engine::cVector2(530, 200));
    view.show(0, Engine::cVector2(800, 200));
    EXPECT_EQ(view.getDescription()->getOffset(), Engine::cVector2(500, 200));
    for (const int kind : {1, -1, 4}) {
        view.show(kind, Engine::cVector2(500, 200));
        EXPECT_EQ(view.getDescription()->getOffset(), Engine::cVector2(0, 0)) << kind;
    }
}

TEST_F(TowerSelectionMenuTest, RangeEllipseIsTwiceTheRangeWideAndFlattened)
{
    zdtest::gui::cScopedScreen screen(960, 640);
    g_gameState->setInt(getStateKey(kMainMissionOpened), 9);
    auto menu = makeMenu();
    auto place = makePlace(400, 300);
    open(*menu, *place);
    const Engine::cVector2 mage = centreOf(*menu, 4);
    tap(*menu, mage.x, mage.y);
    // The mage's range of 80 is expected to draw a quad 160 wide, twice the range, centred on the
    // place at 400, 300, and 112 high, which is 0.7 of its width.
    ASSERT_FLOAT_EQ(menu->getRange(), 80.0f);

    cDrawCapture capture(*m_world.renderer(), m_world.recorder());
    menu->draw();
    bool found = false;
    for (const sDrawnQuad& quad : capture.quads()) {
        if (std::abs(quad.x1 - quad.x0 - 160.0f) > 0.01f)
            continue;
        found = true;
        EXPECT_NEAR(std::abs(quad.y1 - quad.y0), 112.0f, 0.01f);
        EXPECT_NEAR((quad.x0 + quad.x1) / 2, 400.0f, 0.01f);
        EXPECT_NEAR((quad.y0 + quad.y1) / 2, 300.0f, 0.01f);
    }
    EXPECT_TRUE(found) << "no quad 160 wide: the range ellipse is missing";

    // A range picture of width 0 is skipped, never a division by zero.
    std::string flat = menuText();
    // 16 is the length of the replaced rect text. The picture becomes zero pixels wide, and every
    // drawn coordinate must stay finite.
    flat.replace(flat.find("rect='0 0 64 64'"), 16, "rect='0 0 0 64'");
    auto flatMenu = makeMenu(flat);
    open(*flatMenu, *place);
    tap(*flatMenu, mage.x, mage.y);
    cDrawCapture flatCapture(*m_world.renderer(), m_world.recorder());
    flatMenu->draw();
    for (const sDrawnQuad& quad : flatCapture.quads())
        EXPECT_TRUE(std::isfinite(quad.x0) && std::isfinite(quad.y1));
}

TEST_F(TowerSelectionMenuTest, MissingSlotsOrGlowColoursLeaveAWorkingMenu)
{
    // A menu with no slots has no buttons, yet opening, updating and drawing it must still work.
    auto bare = makeMenu("<menu border_delta='1 2 3 4'/>");
    auto place = makePlace(400, 300);
    open(*bare, *place);
    EXPECT_EQ(bare->getButtons()->getCount(), 0u);
    EXPECT_EQ(frame(*bare), -1);
    bare->draw();

    // An empty or one-number glow colour still yields all five buttons.
    auto noGlow = makeMenu(menuText("tower_glow_color=''"));
    EXPECT_EQ(noGlow->getButtons()->getCount(), 5u);
    auto oneValue = makeMenu(menuText("tower_glow_color='0.5'"));
    EXPECT_EQ(oneValue->getButtons()->getCount(), 5u);
}

TEST_F(TowerSelectionMenuTest, ABuyButtonClicksOnTheReleaseAfterChoosingOnThePress)
{
    cTrace trace;
    // The test counts plays of the default click sound.
    cSounds sounds({guiButton::kDefaultClickSound});
    // Without the money the pressed button stays, so its release can be heard.
    g_gameState->setGameMoney(0);
    auto menu = makeMenu();
    auto place = makePlace(400, 300);
    open(*menu, *place);
    const Engine::cVector2 archer = centreOf(*menu, 1);
    m_pointer.press(archer.x, archer.y);
    frame(*menu);
    EXPECT_EQ(menu->getSelectedKind(), 0);
    // The press chooses the archer in silence; the click sound comes only with the release over
    // the button.
    EXPECT_EQ(trace.count("sound", guiButton::kDefaultClickSound), 0u) << "no sound on the press";
    m_pointer.release();
    EXPECT_EQ(frame(*menu), -1);
    EXPECT_EQ(trace.count("sound", guiButton::kDefaultClickSound), 1u);
    // A release away from the button is no click.
    m_pointer.press(archer.x, archer.y);
    frame(*menu);
    // The pointer leaves the button before its release, so the count stays at 1.
    m_pointer.moveTo(900, 600);
    frame(*menu);
    m_pointer.release();
    frame(*menu);
    EXPECT_EQ(trace.count("sound", guiButton::kDefaultClickSound), 1u);
}
