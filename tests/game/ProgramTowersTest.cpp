// End to end: the game itself, seeded and with a fixed frame time, plays the
// shipped first mission the way a player builds towers: a click on a tower
// place opens the buy menu, a click on the archer chooses it and a click on
// the check button buys it, for the price of the archer's first level in the
// shipped tower hierarchy. A click on a tower opens its pop-up; the first
// tower of the first mission cannot be sold, a second one can, after the
// confirmation, for its sell price. A purchase on a place beside a standing
// tower builds there and leaves that tower alone, even when the menu's button
// is tapped while the menu still appears; taps that the menus, the places and
// the towers take never zoom the field, a double tap on the open field does.
// A purchase and an upgrade each play the effect the tower's description
// names for them. On OpenGL the buy menu and
// the pop-up are compared with the kept pictures (ZD_WRITE_GOLDEN=1 writes
// them anew; look at them before keeping them). A heavy battle, with a tower on every place of
// the third forest mission and its later waves on the field, draws each frame
// in at most 60 draw calls on the headless device. Forty towers on that
// mission draw in as few calls whether one of them or all forty are hurt
// (each hurt tower with its fire, health bar and beating heart), and with
// three hundred enemies under their fire still in at most 60.
#include "support/game/FlameTowerBattle.h"
#include "support/game/HeavyBattle.h"
#include "support/game/ProgramGlSupport.h"
#include "support/game/ShippedTowers.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The camera fits forest_1's 1024 x 768 map on the 960 x 640 screen at zoom 1
// from field (32, 64): place 0 (250, 230) is at (218, 166) on screen, place 1
// (420, 290) at (388, 226). The menu's archer button stands 34 left of and 38
// above the place; the pop-up's sell button 40 right of and 48 below the tower.
const std::string kBuild = std::string(battletest::kToBattle) + "100 click 218 166\n"
                                                                "130 click 184 128\n"
                                                                "150 click 184 128\n"
                                                                "160 key SPACE\n"
                                                                "200 click 388 226\n"
                                                                "230 click 354 188\n";
// Then: the check button, the first tower's pop-up (no sell button: a click
// there does nothing), the second tower's pop-up, its sell button and "Sell"
// in the confirmation.
const std::string kBuildAndSell = kBuild + "250 click 354 188\n"
                                           "280 click 218 166\n"
                                           "300 click 258 214\n"
                                           "330 click 388 226\n"
                                           "360 click 428 274\n"
                                           "430 click 380 394\n";

// The archer's first price and sell price in the shipped hierarchy.
void archerPrices(int& price, int& sellPrice)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);
    price = archer->m_price[0];
    sellPrice = archer->m_sellPrice[0];
}

// What the battle's top bar draws: every picture of game/info_panel.xml, at
// its layout size, and every text that starts in the bar's row.
std::vector<zdtest::gui::sDrawnInk> topBarBoxes(const zdtest::gui::sDrawnScreen& screen)
{
    const std::unique_ptr<Engine::cXML> panel = zdtest::gui::shippedXml("game/info_panel.xml");
    std::map<std::string, std::vector<int>> sizes;
    std::vector<const Engine::cXML*> pending = {panel.get()};
    while (!pending.empty()) {
        const Engine::cXML* node = pending.back();
        pending.pop_back();
        std::vector<int> size = zdtest::gui::numbersOf(node->getAttribute("sprite_size"));
        const std::vector<int> rect = zdtest::gui::numbersOf(node->getAttribute("rect"));
        if (size.size() != 2 && rect.size() == 4)
            size = {rect[2], rect[3]};
        if (const std::string texture = wideToUtf8(node->getAttribute("texture"));
            !texture.empty() && size.size() == 2)
            sizes[texture] = size;
        for (const auto& [name, child] : node->children())
            pending.push_back(child.get());
    }
    std::vector<zdtest::gui::sDrawnInk> boxes;
    for (const zdtest::gui::sDrawnItem& item : screen.pictures)
        if (const auto size = sizes.find(item.what); size != sizes.end())
            boxes.push_back(
                {item.x, item.y, item.x + size->second[0], item.y + size->second[1], item.what});
    for (const zdtest::gui::sDrawnInk& ink : screen.inks)
        if (ink.top < 42)
            boxes.push_back(ink);
    return boxes;
}

// The effect a tower of the shipped game/towers.xml names under that key.
std::string shippedTowerEffect(const char* group, const char* tower, const char* key)
{
    const std::unique_ptr<Engine::cXML> file = zdtest::gui::shippedXml("game/towers.xml");
    const Engine::cXML* towers = nullptr;
    const Engine::cXML* kind = nullptr;
    const Engine::cXML* element = nullptr;
    if (!file->getChild("towers", towers) || !towers->getChild(group, kind) ||
        !kind->getChild(tower, element))
        return {};
    return wideToUtf8(element->getAttribute(key));
}

} // namespace

TEST(ProgramTowers, BuyingTwoArchersAndSellingTheSecondPaysTheTablesPrices)
{
    int price = 0;
    int sellPrice = 0;
    archerPrices(price, sellPrice);
    ASSERT_GT(price, 0);

    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "470", trace, kBuildAndSell)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> events =
        zdtest::traceEvents(lines, {"money", "dialog", "click"});
    // The first mission starts with 220 in the battle purse.
    const int start = 220;
    const std::vector<std::string> expected = {
        "dialog\tmainmenu/profile_create.xml",
        "money\tpaid " + std::to_string(price) + " left " + std::to_string(start - price),
        "money\tpaid " + std::to_string(price) + " left " + std::to_string(start - 2 * price),
        "dialog\tshown game/confirmation_sell.xml",
        "dialog\tgame/confirmation_sell.xml",
        "click\tok",
        "money\tsold left " + std::to_string(start - 2 * price + sellPrice),
        "dialog\thidden game/confirmation_sell.xml"};
    EXPECT_EQ(events, expected) << lines;
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\tbuild_tower"), 2) << lines;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\tsell_tower"), 1) << lines;
    EXPECT_EQ(lines.find("(EE) Layout"), std::string::npos) << lines;
    // The first battle's lessons bring the guide: its layout holds no element
    // that is unknown to the container that reads it.
    ASSERT_NE(lines.find("\tguide\t"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("is unknown"), std::string::npos) << lines;
}

TEST(ProgramTowersGl, TheBuyMenuAndThePopupOverTheBattle)
{
    zdtest::cProgramRunner run;
    const std::string menuShot = run.path("menu.png");
    const std::string popupShot = run.path("popup.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "351", "--fixed-dt", "0.016", "--seed", "7", "--input",
              run.writeFile("input.txt", kBuildAndSell), "--trace", run.path("trace.txt"),
              "--screenshot", "245:" + menuShot, "--screenshot", "350:" + popupShot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    // The buy menu prices the archer tower as the hierarchy does; the pop-up
    // of the built archer offers it for the price times the sell share.
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    const std::vector<int> prices = zdtest::gui::towerNumbers("archer", "price");
    ASSERT_FALSE(prices.empty());
    const zdtest::gui::sDrawnScreen menu = zdtest::gui::drawnOnScreenshot(lines, menuShot);
    EXPECT_TRUE(menu.hasText(std::to_string(prices[0])) &&
                menu.hasText(zdtest::gui::shownText("Archer tower", false)))
        << menu.allTexts();
    const float sellShare =
        std::stof(wideToUtf8(zdtest::gui::shippedXml("game/towers_hierarchy.xml")
                                 ->children()
                                 .begin()
                                 ->second->getAttribute("sell_coefficient")));
    const zdtest::gui::sDrawnScreen popup = zdtest::gui::drawnOnScreenshot(lines, popupShot);
    EXPECT_TRUE(popup.hasText(std::to_string(int(float(prices[0]) * sellShare))))
        << popup.allTexts();
    EXPECT_EQ(zdtest::compareScreenWithGolden(menuShot, "game/towers_buy_menu.png"), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(popupShot, "game/towers_popup.png"), "");
}

// The buy menu of the third forest mission's upper place (440, 140), at (408,
// 76) on screen, every lesson learnt and every kind open: its four buttons
// (56 x 56), each with its kind's price under it, stand on the screen below
// the top bar, none under its icons and counters. On OpenGL, in English and
// Russian.
class ProgramTowersTopGl : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProgramTowersTopGl, TheBuyMenuOfTheUpperPlaceStandsBelowTheTopBar)
{
    const bool russian = GetParam();
    zdtest::cProgramRunner run;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, battletest::guardedThirdMission(0, 300)));
    ASSERT_TRUE(
        battletest::plantValues(run, {{"tutorial_complited", std::string(31, '1'), "String"},
                                      {"main_mission_opened", "4"}}));
    const std::string shot = run.path("menu.png");
    const std::string trace = run.path("trace.txt");
    const std::string script = std::string(battletest::kToSavedBattle) + "200 click 408 76\n";
    const int code =
        run.runWithEnvironment({russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8",
                                "SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"},
                               {"--frames", "241", "--fixed-dt", "0.016", "--seed", "7", "--input",
                                run.writeFile("second.txt", script), "--trace", trace,
                                "--screenshot", "240:" + shot, "--user-dir", run.path("user")});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
    const std::vector<zdtest::gui::sDrawnInk> bar = topBarBoxes(screen);
    // The heart, the coin, the swords, the stars and their counters.
    EXPECT_GE(bar.size(), 7u) << lines;
    std::vector<zdtest::gui::sDrawnInk> menu;
    for (const char* kind : {"archer", "flame", "balista", "mage"}) {
        const std::vector<zdtest::gui::sDrawnItem> buttons =
            screen.picturesOf(std::string("ui/buy_") + kind);
        ASSERT_EQ(buttons.size(), 1u) << kind << ":\n" << lines;
        const zdtest::gui::sDrawnInk button = {buttons[0].x, buttons[0].y, buttons[0].x + 56,
                                               buttons[0].y + 56, buttons[0].what};
        const std::vector<int> prices = zdtest::gui::towerNumbers(kind, "price");
        ASSERT_FALSE(prices.empty()) << kind;
        // The kind's first price across its own button's middle, under it.
        const std::vector<zdtest::gui::sDrawnInk> drawn = screen.inksOf(std::to_string(prices[0]));
        const auto under =
            std::find_if(drawn.begin(), drawn.end(), [&](const zdtest::gui::sDrawnInk& ink) {
                const int middle = (ink.left + ink.right) / 2;
                return middle > button.left && middle < button.right &&
                       ink.bottom > button.bottom && ink.top < button.bottom + 30;
            });
        ASSERT_NE(under, drawn.end()) << kind << " costs " << prices[0] << ":\n"
                                      << screen.allTexts();
        menu.push_back(button);
        menu.push_back(*under);
    }
    for (const zdtest::gui::sDrawnInk& item : menu) {
        EXPECT_TRUE(item.inside(0, 0, 960, 640)) << item.describe();
        for (const zdtest::gui::sDrawnInk& box : bar)
            EXPECT_FALSE(item.overlaps(box)) << box.describe() << " over " << item.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramTowersTopGl, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });

TEST(ProgramTowers, AHeavyBattleFrameNeedsAtMostSixtyDraws)
{
    zdtest::cProgramRunner run;
    // The third mission at its fourth wave, the castle out of reach of harm, a
    // tower of each kind and of each upgrade branch on its eight places.
    sBattleSaveData save = battletest::guardedThirdMission(3, 5000);
    save.towers = battletest::towersOnPlaces({{0, "archer", 230, 260},
                                              {1, "flame", 420, 330},
                                              {2, "balista", 440, 140},
                                              {3, "mage", 600, 380},
                                              {0, "archer_sniper", 300, 450},
                                              {1, "flame_inferno", 620, 590},
                                              {2, "balista_heavy", 780, 300},
                                              {3, "mage_storm", 780, 480}},
                                             100.0f);
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));

    // Key 2: out of the pause at fast speed.
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n";
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.runWithEnvironment({"ZIRUDORAVE_TRACE_DRAWS=1"},
                                     zdtest::headlessArgs(run, "700", trace, script, "0.06", "7")),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    ASSERT_NE(lines.find("\tbattle\tstart forest_3"), std::string::npos) << lines;
    int most = 0;
    int frames = 0;
    for (const std::string& event : zdtest::traceEvents(lines, {"draws"})) {
        most = std::max(most, std::stoi(event.substr(event.find('\t') + 1)));
        ++frames;
    }
    EXPECT_GT(frames, 600);
    EXPECT_LE(most, 60) << "draw calls of the heaviest frame";
}

TEST(ProgramTowers, RepairAndUpgradeFromThePopupPayTheTablesPrices)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);
    // Half its health gone: the repair costs half the repair price, rounded.
    const float maxHealth = archer->m_health[0];
    const int repairCost =
        static_cast<int>(static_cast<float>(archer->m_repairPrice[0]) * 0.5f + 0.5f);
    const int upgradeCost = archer->m_price[1];

    zdtest::cProgramRunner run;
    sBattleSaveData save;
    save.mission = "forest_3";
    save.wave = 1;
    save.castle.health = 100.0f;
    save.money = 1000;
    sSavedTower tower;
    tower.type = 0;
    tower.node = "archer";
    tower.place = 0;
    tower.x = 230;
    tower.y = 260;
    tower.health = maxHealth / 2;
    // Enough experience for its next sub-level.
    tower.experience = archer->m_experience[0] + 1.0f;
    save.towers.push_back(tower);
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    // The archer's second sub-level bought in the shop: upgrades need it.
    ASSERT_TRUE(battletest::plantInts(run, {{"tower_0_level_0_sublevel", 2}}));

    // The battle stays paused. The tower stands at (198, 196) on screen; its
    // pop-up's repair button 40 left of and 48 below it, the centre upgrade
    // button 92 above it. A repair closes the pop-up.
    const std::string script = std::string(battletest::kToSavedBattle) + "130 click 198 196\n"
                                                                         "160 click 158 244\n"
                                                                         "190 click 198 196\n"
                                                                         "220 click 198 104\n";
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "260", trace, script, "0.016", "3")), 0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"money"}),
              (std::vector<std::string>{"money\trepaired left " + std::to_string(1000 - repairCost),
                                        "money\tpaid " + std::to_string(upgradeCost) + " left " +
                                            std::to_string(1000 - repairCost - upgradeCost)}))
        << lines;
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\trepair_tower"), 1) << lines;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\tupgrade_tower"), 1) << lines;
    // The upgrade plays the archer's upgrade effect at the tower.
    const std::string upgradeEffect = shippedTowerEffect("tower_a", "archer", "upgrade_effect");
    ASSERT_FALSE(upgradeEffect.empty());
    const std::vector<std::string> effects = zdtest::traceEvents(lines, {"effect"});
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "effect\t" + upgradeEffect), 1) << lines;
}

// The archer bought beside the flame tower, for its price, with its build
// effect played at the new tower. Place 7 (640, 560) is at (608, 496) on
// screen: its buy menu (held above the bottom row) has its archer button at
// (574, 430); it, and the check button that takes its spot, lie within the
// selection radius of the flame tower.
void expectOneArcherBesideTheFlameTower(const std::string& lines)
{
    int price = 0;
    int sellPrice = 0;
    archerPrices(price, sellPrice);
    battletest::expectOneArcherBoughtBesideTheFlameTower(lines, price);
    // The purchase plays the archer's build effect at the new tower.
    const std::string buyEffect = shippedTowerEffect("tower_a", "archer", "buy_effect");
    ASSERT_FALSE(buyEffect.empty());
    const std::vector<std::string> effects = zdtest::traceEvents(lines, {"effect"});
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "effect\t" + buyEffect), 1) << lines;
}

TEST(ProgramTowers, BuyingBesideATowerBuildsWithoutTouchingThatTower)
{
    const std::string lines = battletest::playBesideTheFlameTower("130 click 608 496\n"
                                                                  "160 click 574 430\n"
                                                                  "190 click 574 430\n",
                                                                  "240");
    expectOneArcherBesideTheFlameTower(lines);
}

TEST(ProgramTowers, AQuickTapOnTheAppearingMenuDoesNotSelectTheTowerBehindIt)
{
    // The archer's button is tapped 3 frames (0.05 s) after the place, while
    // the menu still appears: the tap is the menu's and does nothing. Then
    // the same spot chooses the archer and the check button there buys it.
    const std::string lines = battletest::playBesideTheFlameTower("130 click 608 496\n"
                                                                  "133 click 574 430\n"
                                                                  "163 click 574 430\n"
                                                                  "193 click 574 430\n",
                                                                  "240");
    expectOneArcherBesideTheFlameTower(lines);
}

TEST(ProgramTowers, AFastDoubleTapOnThePlaceLeavesTheMenuReadyToBuy)
{
    // The place is tapped twice so fast that the first release and the second
    // press fall in one frame, both while the menu appears. One tap on the
    // archer then chooses it, and one on the check button buys it.
    const std::string lines = battletest::playBesideTheFlameTower("130 move 608 496\n"
                                                                  "130 down\n"
                                                                  "131 up\n"
                                                                  "131 down\n"
                                                                  "132 up\n"
                                                                  "160 click 574 430\n"
                                                                  "190 click 574 430\n",
                                                                  "240");
    expectOneArcherBesideTheFlameTower(lines);
}

TEST(ProgramTowers, ADoubleTapOnAKindWithinOneFrameChoosesAndBuysIt)
{
    // The archer's first press chooses it; its release and the second press
    // fall in one frame, and that press lands on the check button now there.
    const std::string lines = battletest::playBesideTheFlameTower("130 click 608 496\n"
                                                                  "160 move 574 430\n"
                                                                  "160 down\n"
                                                                  "161 up\n"
                                                                  "161 down\n"
                                                                  "162 up\n",
                                                                  "210");
    expectOneArcherBesideTheFlameTower(lines);
}

TEST(ProgramTowers, TapsOnTheMenusDoNotZoomTheFieldButADoubleTapOnItDoes)
{
    // Place, archer and check, each tapped once: the field keeps its zoom.
    // Then two taps on the open field, 3 frames apart, zoom it.
    const std::string lines = battletest::playBesideTheFlameTower("130 click 608 496\n"
                                                                  "160 click 574 430\n"
                                                                  "190 click 574 430\n"
                                                                  "220 click 608 496\n"
                                                                  "250 click 300 300\n"
                                                                  "253 click 300 300\n",
                                                                  "290");
    expectOneArcherBesideTheFlameTower(lines);
    const std::vector<std::string> zooms = zdtest::traceEvents(lines, {"camera"});
    ASSERT_EQ(zooms.size(), 1u) << lines;
    EXPECT_EQ(zooms.front().find("camera\tzoom"), 0u) << lines;
}

TEST(ProgramTowers, TheFirstMissionIsWonWithTowersOfEveryKind)
{
    zdtest::cProgramRunner run;
    // The first mission from its first wave with one tower of each kind and
    // two more archers on its six places.
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 0;
    save.castle.health = 100.0f;
    save.money = 0;
    save.towers = battletest::towersOnPlaces(battletest::kFirstMissionTowers, 1000.0f);
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    // Won at frame 1098; the result takes clicks 2.8 s (56 frames) later.
    const std::string script =
        std::string(battletest::kToSavedBattle) + "110 key 2\n" + battletest::clickContinue(1250);
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "1300", trace, script, "0.05", "11")), 0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> battle = zdtest::traceEvents(lines, {"battle", "click", "mode"});
    EXPECT_EQ(std::vector<std::string>(battle.end() - 4, battle.end()),
              (std::vector<std::string>{"battle\tstart forest_1", "battle\tvictory",
                                        "click\tcontinue", "mode\t2"}))
        << lines;
}

namespace
{

struct sHeavyBattleDraws {
    int most = 0;
    int frames = 0;
};

// The forty towers' battle with `hurt` hurt towers, with or without its
// wave of enemies, 700 frames of 0.06 s on the headless device.
sHeavyBattleDraws heavyBattleDraws(int hurt, bool enemies)
{
    zdtest::cProgramRunner run;
    std::string whyNot;
    const std::string data = heavybattle::prepare(run, hurt, whyNot, enemies);
    EXPECT_FALSE(data.empty()) << whyNot;
    const std::string trace = run.path("trace.txt");
    std::vector<std::string> args =
        zdtest::headlessArgs(run, "700", trace, heavybattle::kScript, "0.06", "7");
    args.insert(args.end(), {"--data", data});
    EXPECT_EQ(run.runWithEnvironment({"ZIRUDORAVE_TRACE_DRAWS=1"}, args), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_NE(lines.find("\tbattle\tstart forest_3"), std::string::npos) << lines;
    sHeavyBattleDraws counts;
    for (const std::string& event : zdtest::traceEvents(lines, {"draws"})) {
        counts.most = std::max(counts.most, std::stoi(event.substr(event.find('\t') + 1)));
        ++counts.frames;
    }
    return counts;
}

} // namespace

TEST(ProgramTowers, FortyHurtTowersAndThreeHundredEnemiesNeedAtMostSixtyDraws)
{
    // The frame benchmark's battle: normal speed, frames of 1/60 s, counted
    // from frame 600 on, when the whole wave is on the field under fire with
    // the effects the towers put on it, among shots, hits and burning towers.
    zdtest::cProgramRunner run;
    std::string whyNot;
    const std::string data = heavybattle::prepare(run, heavybattle::kTowers, whyNot);
    ASSERT_FALSE(data.empty()) << whyNot;
    const std::string trace = run.path("trace.txt");
    std::vector<std::string> args = zdtest::headlessArgs(
        run, "1100", trace, std::string(battletest::kToSavedBattle) + "110 key 1\n", "0.016", "7");
    args.insert(args.end(), {"--data", data});
    ASSERT_EQ(run.runWithEnvironment({"ZIRUDORAVE_TRACE_DRAWS=1"}, args), 0) << run.output();
    const heavybattle::sTracedFrames frames =
        heavybattle::tracedFrames(zdtest::readFile(trace), 600);
    ASSERT_EQ(frames.draws.size(), 500u);
    // Counted on a paused field, the draws would say little: the battle plays
    // on through every counted frame.
    EXPECT_EQ(frames.paused, 0);
    EXPECT_LE(*std::max_element(frames.draws.begin(), frames.draws.end()), 60)
        << "draw calls of frame " << frames.busiest;
}

TEST(ProgramTowers, FortyHurtTowersNeedNoMoreDrawsThanOne)
{
    const sHeavyBattleDraws one = heavyBattleDraws(1, false);
    const sHeavyBattleDraws forty = heavyBattleDraws(heavybattle::kTowers, false);
    EXPECT_GT(forty.frames, 600);
    EXPECT_LE(forty.most, 60) << "draw calls of the heaviest frame";
    EXPECT_LE(forty.most, one.most + 2) << "one hurt tower: " << one.most << " draw calls at most";
}
