// Clicks on the battle field through the towers manager: a free place or a
// ruin opens the buy menu, a purchase builds and closes it, a tower opens
// the pop-up (the nearer of two), a press elsewhere closes both. With the
// real menu and pop-up, a purchase beside a tower leaves that tower alone, a
// press on the menu while it appears is the menu's alone, and no tap that the
// menus, the places or the towers take counts toward the camera's double click.
#include "support/game/BattleTestSupport.h"

#include "common/PointerInput.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/towers/BuyTowerButton.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerSelectionMenu.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "ui/DialogsManager.h"
#include "ui/guiInput.h"

#include "support/ui/ScriptedPointer.h"

#include <gtest/gtest.h>

namespace
{

class cFakeInfo : public iTowerInfo
{
  public:
    void show(cTowerBase* t) override { tower = t; }
    cTowerBase* getTower() const override { return tower; }
    int update(float, bool& consumed) override
    {
        consumed = pressesOnButtons;
        return 0;
    }
    void drawRange() override {}
    void draw() override {}
    cTowerBase* tower = nullptr;
    bool pressesOnButtons = false;
};

class cFakeMenu : public iBuyMenu
{
  public:
    void show(cTowerPlace* p, const Engine::cVector2&) override
    {
        place = p;
        open = true;
    }
    void close() override { open = false; }
    bool isOpen() const override { return open; }
    cTowerPlace* getPlace() const override { return place; }
    int update(float, bool& consumed) override
    {
        // A press on one of the menu's buttons is the menu's own.
        consumed = choice != -1 || pressesOnButtons;
        const int chosen = choice;
        choice = -1;
        return chosen;
    }
    void floatBonusText() override { ++bonusTexts; }
    void draw() override {}
    cTowerPlace* place = nullptr;
    bool open = false;
    int choice = -1;
    int bonusTexts = 0;
    bool pressesOnButtons = false;
};

class TowersManagerClicksTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        battle.files.writeData(
            "game/worlds/m1.xml",
            "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
            "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
            "<b pos='300 300'/></p></pathes>"
            "<tower_places><t pos='150 200'/><t pos='400 200'/></tower_places></background>"
            "<waves>" +
                battletest::waveText(battletest::groupText("goblin", 1)) + "</waves></level>");
        battle.start();
        zdtest::gui::scriptedPointer = {};
        setPointerSource(zdtest::gui::readScriptedPointer);
        setInputEnabled(true);
        pointerStateCache.clear();
        auto ownedInfo = std::make_unique<cFakeInfo>();
        auto ownedMenu = std::make_unique<cFakeMenu>();
        info = ownedInfo.get();
        menu = ownedMenu.get();
        towers().setTowerInfo(std::move(ownedInfo));
        towers().setBuyMenu(std::move(ownedMenu));
        g_gameState->setGameMoney(1000);
        // The pointer is first seen up, so the next press is a change.
        frame(false);
    }
    void TearDown() override
    {
        setPointerSource(nullptr);
        pointerStateCache.clear();
    }
    cTowersManager& towers() { return *battle.game->getTowersManager(); }
    cTowerPlace* place(int index) { return battle.game->getWorld()->getPlaceById(index); }
    // One frame with the pointer down (or up) at a field point.
    void frame(bool down, Engine::cVector2 field = {})
    {
        zdtest::gui::scriptedPointer = {down, battleCameraHolder->worldToScreen(field)};
        beginInputFrame();
        hasInputChanged(0);
        towers().update(1.0f / 60.0f);
        endInputFrame();
    }
    // One frame as the battle runs it: the camera first, then the field, the
    // pointer at a screen point; pressedAgain: released and pressed again
    // within the frame.
    void screenFrame(bool down, Engine::cVector2 screen, bool pressedAgain = false)
    {
        zdtest::gui::sScriptedPointer& pointer = zdtest::gui::scriptedPointer;
        if (down && (!pointer.down || pressedAgain))
            ++pointer.presses;
        pointer.down = down;
        pointer.at = screen;
        beginInputFrame();
        hasInputChanged(0);
        battleCameraHolder->update();
        towers().update(1.0f / 60.0f);
        endInputFrame();
    }
    // Presses at `from`, holds while moving 150 pixels right, releases;
    // returns how far the camera scrolled.
    Engine::cVector2 drag(Engine::cVector2 from)
    {
        const Engine::cVector2 before = battleCameraHolder->getOffset();
        screenFrame(false, from);
        for (float dx = 0.0f; dx <= 150.0f; dx += 50.0f)
            screenFrame(true, from + Engine::cVector2(dx, 0.0f));
        screenFrame(false, from + Engine::cVector2(150.0f, 0.0f));
        return battleCameraHolder->getOffset() - before;
    }
    void click(Engine::cVector2 field)
    {
        frame(true, field);
        frame(false, field);
    }

    battletest::cBattleWorld battle;
    cFakeInfo* info = nullptr;
    cFakeMenu* menu = nullptr;
};

TEST_F(TowersManagerClicksTest, AFreePlaceOpensTheMenuAndAPurchaseBuildsThere)
{
    click(place(1)->getPosition() + Engine::cVector2(5.0f, 3.0f));
    ASSERT_TRUE(menu->open);
    EXPECT_EQ(menu->place, place(1));
    EXPECT_EQ(info->tower, nullptr);

    menu->choice = 2;
    frame(false);
    EXPECT_FALSE(menu->open) << "a purchase closes the menu";
    EXPECT_EQ(menu->bonusTexts, 1);
    ASSERT_EQ(towers().getTowers().size(), 1u);
    EXPECT_EQ(place(1)->getTower(), towers().getTowers().front().get());
    EXPECT_EQ(g_gameState->getGameMoney(), 1000 - 12);

    click(place(0)->getPosition());
    ASSERT_TRUE(menu->open);
    click(Engine::cVector2(700.0f, 500.0f));
    EXPECT_FALSE(menu->open) << "a press elsewhere closes it";
    EXPECT_EQ(towers().getTowers().size(), 1u);
}

TEST_F(TowersManagerClicksTest, AHeldPressOnTheMenuOrPopUpDoesNotScrollTheField)
{
    // A field larger than the screen, seen at zoom 1 from its middle.
    battleCameraHolder->setMapSize({3000.0f, 3000.0f});
    battleCameraHolder->computeMinScale();
    battleCameraHolder->setScale(1.0f);
    battleCameraHolder->setOffset({1000.0f, 1000.0f});
    const Engine::cVector2 onMenu(300.0f, 300.0f);

    click(place(1)->getPosition());
    ASSERT_TRUE(menu->open);
    menu->pressesOnButtons = true;
    EXPECT_EQ(drag(onMenu).x, 0.0f) << "the buy menu is open";
    EXPECT_TRUE(battleCameraHolder->enabled) << "the release frame reaches the camera";
    menu->close();

    ASSERT_TRUE(towers().requestBuild(0, place(0)));
    info->tower = towers().getTowers().front().get();
    info->pressesOnButtons = true;
    EXPECT_EQ(drag(onMenu).x, 0.0f) << "the pop-up is open";
    ASSERT_NE(info->tower, nullptr);
    info->tower = nullptr;

    EXPECT_LT(drag(onMenu).x, -90.0f) << "with both closed the field scrolls";
}

TEST_F(TowersManagerClicksTest, APressRightAfterAReleaseTheCameraMissedDoesNotJumpTheField)
{
    // A field larger than the screen, seen at zoom 1 from its middle.
    battleCameraHolder->setMapSize({3000.0f, 3000.0f});
    battleCameraHolder->computeMinScale();
    battleCameraHolder->setScale(1.0f);
    setPressCountSource(&zdtest::gui::readScriptedPresses);
    const Engine::cVector2 middle(1000.0f, 1000.0f);
    battleCameraHolder->setOffset(middle);
    const Engine::cVector2 onPlace = battleCameraHolder->worldToScreen(place(1)->getPosition());
    const Engine::cVector2 aside = onPlace + Engine::cVector2(150.0f, 0.0f);

    // The place opens the menu, which holds the camera still while the press
    // stays; the next press comes 150 pixels away at once: in the frame after
    // the release, or in the release's own frame.
    for (const bool withinTheFrame : {false, true}) {
        SCOPED_TRACE(withinTheFrame ? "within the frame" : "in the next frame");
        menu->close();
        battleCameraHolder->setOffset(middle);
        screenFrame(false, onPlace);
        screenFrame(true, onPlace);
        ASSERT_TRUE(menu->open);
        if (!withinTheFrame) {
            screenFrame(true, onPlace);
            screenFrame(false, onPlace);
        }
        screenFrame(true, aside, true);
        screenFrame(false, aside);
        EXPECT_EQ(battleCameraHolder->getOffset().x, middle.x)
            << "a new press drags from its point";
        EXPECT_EQ(battleCameraHolder->getOffset().y, middle.y);
    }
}

TEST_F(TowersManagerClicksTest, ATowerOpensThePopUpAndItsRuinTheMenu)
{
    ASSERT_TRUE(towers().requestBuild(0, place(0)));
    cTowerBase* tower = towers().getTowers().front().get();
    click(place(0)->getPosition() + Engine::cVector2(10.0f, 0.0f));
    EXPECT_EQ(info->tower, tower);
    EXPECT_FALSE(menu->open);

    click(Engine::cVector2(700.0f, 500.0f));
    EXPECT_EQ(info->tower, nullptr) << "a press elsewhere closes the pop-up";

    tower->hit(1e6f);
    frame(false);
    ASSERT_EQ(towers().getRuins().size(), 1u);
    click(place(0)->getPosition());
    EXPECT_TRUE(menu->open) << "a ruin's place offers a new tower";
    EXPECT_EQ(info->tower, nullptr);
}

TEST_F(TowersManagerClicksTest, OfTwoTowersInReachTheNearerOpens)
{
    ASSERT_TRUE(towers().requestBuild(0, place(0)));
    ASSERT_TRUE(towers().requestBuild(1, place(1)));
    cTowerBase* first = towers().getTowers().front().get();
    cTowerBase* second = towers().getTowers().back().get();
    // Both within the selection radius (50) of the click.
    second->setPosition(first->getPosition() + Engine::cVector2(40.0f, 0.0f));
    click(first->getPosition() + Engine::cVector2(25.0f, 0.0f));
    EXPECT_EQ(info->tower, second);
    click(first->getPosition() + Engine::cVector2(15.0f, 0.0f));
    EXPECT_EQ(info->tower, first);
}

// A button of the layouts below: 48 x 48 with its top-left corner there.
std::string squareButton(const char* name, int x, int y)
{
    return std::string("<") + name + "><button><out rect='0 0 48 48' position='" +
           std::to_string(x) + " " + std::to_string(y) + "'/></button></" + name + ">";
}

// The real buy menu and pop-up, read from small layouts, over a level whose
// second place lies beside the first as the second winter mission's places
// 5 and 7 do (60 right, 70 below). The menu's archer button is centred 34
// left of and 38 above its place (the check button takes its spot), the
// pop-up's sell button 40 right of and 48 below its tower: a tap on either
// menu button lies within the selection radius (50) of the tower on the first
// place, and on its sell button.
class TowersManagerMenuBesideTowerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        battle.files.writeData(
            "game/worlds/m1.xml",
            "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
            "<pathes><p id='0'><b pos='0 400'/><b pos='100 400'/><b pos='200 400'/>"
            "<b pos='300 400'/></p></pathes>"
            "<tower_places><t pos='150 200'/><t pos='210 270'/></tower_places></background>"
            "<waves>" +
                battletest::waveText(battletest::groupText("goblin", 1)) + "</waves></level>");
        battle.files.writeData("game/tower_selection_menu.xml",
                               "<menu border_delta='0 0 0 0'><slots>" +
                                   squareButton("tower_archer", -58, -62) +
                                   squareButton("tower_flame", -8, -62) +
                                   squareButton("check", 200, 200) + "</slots></menu>");
        battle.files.writeData("game/towerinfo.xml", "<towerinfo border_delta='0 0 0 0'><gui>" +
                                                         squareButton("btnsell", 16, 24) +
                                                         "</gui></towerinfo>");
        battle.files.writeData("game/confirmation_sell.xml",
                               "<dialog><button tag='ok' position='0 0' size='10 10'/></dialog>");
        battle.start();
        zdtest::gui::scriptedPointer = {};
        setPointerSource(zdtest::gui::readScriptedPointer);
        setPressCountSource(zdtest::gui::readScriptedPresses);
        setInputEnabled(true);
        pointerStateCache.clear();
        g_gameState->setGameMoney(1000);
    }
    void TearDown() override
    {
        setPointerSource(nullptr);
        pointerStateCache.clear();
    }
    cTowersManager& towers() { return *battle.game->getTowersManager(); }
    cTowerSelectionMenu& menu()
    {
        return dynamic_cast<cTowerSelectionMenu&>(*towers().getBuyMenu());
    }
    cTowerPlace* place(int index) { return battle.game->getWorld()->getPlaceById(index); }
    // One frame with the pointer down (or up) there at its end; pressedAgain:
    // released and pressed again within the frame.
    void frame(bool down, Engine::cVector2 screen, bool pressedAgain = false)
    {
        zdtest::gui::sScriptedPointer& pointer = zdtest::gui::scriptedPointer;
        if (down && (!pointer.down || pressedAgain))
            ++pointer.presses;
        pointer.down = down;
        pointer.at = screen;
        beginInputFrame();
        hasInputChanged(0);
        towers().update(1.0f / 60.0f);
        if (cameraRuns) {
            const bool wasZooming = battleCameraHolder->isZooming();
            battleCameraHolder->updateDoubleClickZoom(1.0f / 60.0f);
            if (battleCameraHolder->isZooming() && !wasZooming)
                ++zoomStarts;
        }
        endInputFrame();
    }
    // From here on the frames run the camera's double-click zoom after the
    // field, as the program does, over a screen-sized map that can zoom in.
    void runCamera()
    {
        battleCameraHolder->setMapSize({960.0f, 640.0f});
        battleCameraHolder->setMaxScale(1.5f);
        battleCameraHolder->setScreenOffset({});
        battleCameraHolder->fit();
        battleCameraHolder->setDoubleClickZoom(true);
        cameraRuns = true;
    }
    // A press and a release there, then the pointer rests up for a while (the
    // menu takes no press while it appears).
    void tap(Engine::cVector2 screen)
    {
        frame(true, screen);
        frame(false, screen);
        for (int i = 0; i < 30; ++i)
            frame(false, screen);
    }
    Engine::cVector2 onScreen(cTowerPlace* at) const
    {
        return battleCameraHolder->worldToScreen(at->getPosition());
    }
    Engine::cVector2 centreOf(int button)
    {
        return menu().getButton(button)->getScreenPosition() + Engine::cVector2(24.0f, 24.0f);
    }

    battletest::cBattleWorld battle;
    cDialogsManager dialogs{sDialogAppearTiming{0.1f, 1.2f, 100.0f}};
    bool cameraRuns = false;
    int zoomStarts = 0;
};

TEST_F(TowersManagerMenuBesideTowerTest, APurchaseBesideATowerNeitherSelectsNorSellsIt)
{
    ASSERT_TRUE(towers().requestBuild(1, place(0)));
    cTowerBase* flame = place(0)->getTower();
    ASSERT_NE(flame, nullptr);
    frame(false, {});

    // A tap on the tower itself, away from the open menu, closes the menu
    // and selects the tower.
    tap(onScreen(place(1)));
    ASSERT_TRUE(menu().isOpen());
    tap(onScreen(place(0)));
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(towers().getTowerInfo()->getTower(), flame);
    tap(battleCameraHolder->worldToScreen({600.0f, 100.0f}));
    ASSERT_FALSE(towers().isInfoOpen());
    tap(onScreen(place(1)));
    ASSERT_TRUE(menu().isOpen());

    const Engine::cVector2 archer = centreOf(1);
    const Engine::cVector2 field = battleCameraHolder->screenToWorld(archer);
    ASSERT_LT((field - flame->getPosition()).length(), 50.0f) << "the tower is within reach";
    tap(archer);
    EXPECT_EQ(menu().getSelectedKind(), 0);
    EXPECT_FALSE(towers().isInfoOpen()) << "choosing the archer selects no tower behind it";
    ASSERT_EQ(centreOf(cTowerSelectionMenu::kCheckButton), archer);

    tap(archer);
    EXPECT_FALSE(menu().isOpen());
    ASSERT_NE(place(1)->getTower(), nullptr) << "the check button built the archer";
    EXPECT_EQ(place(1)->getTower()->getType(), 0);
    EXPECT_FALSE(towers().isInfoOpen()) << "confirming selects no tower behind the menu";
    EXPECT_TRUE(dialogs.getStack().empty()) << "no sale is asked for";
    EXPECT_TRUE(towers().isTowerAlive(flame, true));

    // With the tower's own pop-up open, the same spot is its sell button.
    tap(onScreen(place(0)));
    ASSERT_EQ(towers().getTowerInfo()->getTower(), flame);
    tap(archer);
    EXPECT_EQ(dialogs.getStack().size(), 1u);
}

TEST_F(TowersManagerMenuBesideTowerTest, TapsTheMenusAndTheFieldsObjectsTakeNeverZoom)
{
    runCamera();
    ASSERT_TRUE(towers().requestBuild(1, place(0)));
    frame(false, {});

    tap(onScreen(place(1)));
    ASSERT_TRUE(menu().isOpen());
    const Engine::cVector2 archer = centreOf(1);
    tap(archer);
    ASSERT_EQ(menu().getSelectedKind(), 0);
    EXPECT_EQ(zoomStarts, 0) << "choosing a kind does not zoom the field";
    tap(archer);
    ASSERT_NE(place(1)->getTower(), nullptr);
    tap(onScreen(place(0)));
    ASSERT_TRUE(towers().isInfoOpen());
    tap(archer);
    ASSERT_EQ(dialogs.getStack().size(), 1u) << "the pop-up's sell button took the tap";
    EXPECT_EQ(zoomStarts, 0) << "no tap on a place, a tower, the menu or the pop-up zooms";
    EXPECT_FLOAT_EQ(battleCameraHolder->getScale(), 1.0f);

    // Two taps on the open field toggle the zoom.
    const Engine::cVector2 open = battleCameraHolder->worldToScreen({600.0f, 100.0f});
    frame(true, open);
    frame(false, open);
    frame(true, open);
    frame(false, open);
    EXPECT_EQ(zoomStarts, 1);
    EXPECT_EQ(battleCameraHolder->getZoomAnimation(), 1);
}

// Tap sequences over the two free places and the menu, one word a frame:
// d (down), u (up) or a (up and down again within the frame) at P (the second
// place), Q (the first), A (the archer's button) or C (the check button); r
// lets the pointer rest up for 30 frames. Then the menu stands open at a place
// (-1: closed) with a kind chosen, and so many towers stand.
struct sTapSequence {
    const char* name;
    const char* words;
    int menuPlace;
    int kind;
    int built;
};

class TowersManagerTapSequenceTest : public TowersManagerMenuBesideTowerTest,
                                     public ::testing::WithParamInterface<sTapSequence>
{
  protected:
    void play(const char* words)
    {
        for (const char* word = words; *word != '\0'; ++word) {
            if (*word == ' ')
                continue;
            if (*word == 'r') {
                for (int i = 0; i < 30; ++i)
                    frame(false, zdtest::gui::scriptedPointer.at);
                continue;
            }
            const char action = *word++;
            ASSERT_NE(*word, '\0') << "a word is an action and a target";
            frame(action != 'u', target(*word), action == 'a');
        }
    }
    Engine::cVector2 target(char name)
    {
        switch (name) {
        case 'P':
            return onScreen(place(1));
        case 'Q':
            return onScreen(place(0));
        case 'A':
            return centreOf(1);
        default:
            return centreOf(cTowerSelectionMenu::kCheckButton);
        }
    }
};

TEST_P(TowersManagerTapSequenceTest, LeavesTheMenuAbleToChoose)
{
    const sTapSequence& c = GetParam();
    frame(false, {});
    play(c.words);
    const cTowerPlace* expected = c.menuPlace < 0 ? nullptr : place(c.menuPlace);
    EXPECT_EQ(menu().isOpen() ? menu().getPlace() : nullptr, expected);
    EXPECT_EQ(menu().getSelectedKind(), c.kind);
    EXPECT_EQ(static_cast<int>(towers().getTowers().size()), c.built);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TowersManagerTapSequenceTest,
    ::testing::Values(
        sTapSequence{"PlaceThenArcher", "dP uP r dA uA r", 1, 0, 0},
        sTapSequence{"DoubleTapOnThePlace", "dP uP dP uP r dA uA r", 1, 0, 0},
        sTapSequence{"DoubleTapOnThePlaceWithinAFrame", "dP aP uP r dA uA r", 1, 0, 0},
        sTapSequence{"TwoDoubleTapsWithinAFrame", "dP aP uP dP aP uP r dA uA r", 1, 0, 0},
        sTapSequence{"ArcherHeldThenThePlaceWithinAFrame", "dP uP r dA aP uP r dA uA r", 1, 0, 0},
        sTapSequence{"DoubleTapOnTheArcherWithinAFrameBuysIt", "dP uP r dA aA uA r", -1, -1, 1}),
    [](const ::testing::TestParamInfo<sTapSequence>& param) { return param.param.name; });

TEST_F(TowersManagerMenuBesideTowerTest, APressOnTheMenuWhileItAppearsIsTheMenusAlone)
{
    ASSERT_TRUE(towers().requestBuild(1, place(0)));
    cTowerBase* flame = place(0)->getTower();
    ASSERT_NE(flame, nullptr);
    frame(false, {});

    // The place, then at once the archer's button over the flame tower.
    frame(true, onScreen(place(1)));
    frame(false, onScreen(place(1)));
    ASSERT_TRUE(menu().isOpen());
    const Engine::cVector2 archer = centreOf(1);
    ASSERT_LT((battleCameraHolder->screenToWorld(archer) - flame->getPosition()).length(), 50.0f);
    frame(true, archer);
    frame(false, archer);
    EXPECT_TRUE(menu().isOpen()) << "a quick tap on the appearing menu keeps it open";
    EXPECT_FALSE(towers().isInfoOpen()) << "and does not select the tower behind it";
    EXPECT_EQ(menu().getSelectedKind(), -1);

    // A press that begins while the menu appears stays the menu's when held
    // past the appearing: it chooses nothing.
    frame(true, archer);
    for (int i = 0; i < 30; ++i)
        frame(true, archer);
    frame(false, archer);
    EXPECT_TRUE(menu().isOpen());
    EXPECT_EQ(menu().getSelectedKind(), -1);
    EXPECT_FALSE(towers().isInfoOpen());

    // Once the menu stands, the same spot chooses the archer and then builds it.
    tap(archer);
    EXPECT_EQ(menu().getSelectedKind(), 0);
    tap(archer);
    ASSERT_NE(place(1)->getTower(), nullptr);
    EXPECT_EQ(place(1)->getTower()->getType(), 0);
    EXPECT_TRUE(dialogs.getStack().empty()) << "no sale is asked for";
    EXPECT_TRUE(towers().isTowerAlive(flame, true));
}

} // namespace
