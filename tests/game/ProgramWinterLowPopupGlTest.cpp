// End to end on OpenGL: the pop-up of a tower built on the lowest-right place
// of the third winter mission, with the wave bar on the screen (calling the
// next wave is open there). Resumed at the first wave and still paused, a tap
// on the place opens the buy menu, a double tap on the archer builds one, a
// tap on the tower opens its pop-up: its sell button and the price under it
// stand whole on the screen, above the bottom row (the spells, the wave bar,
// its icons and its call button), with nothing of that row over them; the
// picture is compared with the kept one.
#include "support/game/ProgramGlSupport.h"
#include "support/game/ShippedTowers.h"
#include "support/ui/GoldenPictureContent.h"
#include "support/ui/GoldenPictureScreens.h"

#include "game/towers/TowersHierarchy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The place (760, 610) on the screen, and the buy menu's archer button above
// it (the menu stands above the bottom row, away from its place).
const char* const kPlace = "728 545";
const char* const kArcher = "694 430";
// The top of the bottom row: the spells' frames.
constexpr int kRowTop = 572;
// The pop-up's buttons are drawn 48 x 48; the wave bar's icons 32 x 32.
constexpr int kButton = 48;
constexpr int kIcon = 32;

TEST(ProgramWinterLowPopupGl, TheSellButtonOfTheLowestRightTowerStandsAboveTheBottomRow)
{
    zdtest::cProgramRunner run;
    sBattleSaveData save = battletest::guardedThirdMission(0, 400);
    save.mission = "winter_3";
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    // Every lesson learnt; the early call of the next wave open, so the
    // battle shows the wave bar.
    ASSERT_TRUE(
        battletest::plantValues(run, {{"tutorial_complited", std::string(31, '1'), "String"},
                                      {"main_mission_opened", "6"}}));
    const std::string shot = run.path("popup.png");
    const std::string script = std::string(battletest::kToSavedBattle) +
                               "wait battle start winter_3\n30 click " + kPlace + "\n60 click " +
                               kArcher + "\n80 click " + kArcher + "\n150 click " + kPlace +
                               "\n220 screenshot " + shot + "\n";
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "500", "--fixed-dt", "0.016", "--seed", "7", "--input",
              run.writeFile("second.txt", script), "--trace", run.path("trace.txt")});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);
    const int price = archer->m_price[0];
    const int sale = archer->m_sellPrice[0];
    ASSERT_GT(sale, 0);
    EXPECT_EQ(zdtest::traceEvents(lines, {"money"}),
              (std::vector<std::string>{"money\tpaid " + std::to_string(price) + " left " +
                                        std::to_string(400 - price)}))
        << lines;

    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
    // The wave bar and its call button are on the screen.
    EXPECT_EQ(screen.countPictures("ui/progress_back.png"), 1u) << "no wave bar";
    EXPECT_EQ(screen.countPictures("ui/btn_plus_disabled.png"), 1u) << "no call button";
    const std::vector<zdtest::gui::sDrawnItem> sell = screen.picturesOf("ui/popup_sell.png");
    ASSERT_EQ(sell.size(), 1u) << "the pop-up is not open";
    const zdtest::gui::sDrawnInk button{sell[0].x, sell[0].y, sell[0].x + kButton,
                                        sell[0].y + kButton, "sell button"};
    EXPECT_TRUE(button.inside(0, 0, 960, kRowTop)) << button.describe();
    // The sale's price under the button, whole above the row.
    const std::vector<zdtest::gui::sDrawnInk> sales = screen.inksOf(std::to_string(sale));
    ASSERT_EQ(sales.size(), 1u) << screen.allTexts();
    const zdtest::gui::sDrawnInk& saleInk = sales[0];
    EXPECT_TRUE(saleInk.inside(button.left - 8, button.top, button.right + 8, kRowTop))
        << saleInk.describe();
    // The bottom row is drawn after the pop-up: none of its pictures, the
    // wave bar's icons among them, lies over the button or its price.
    int icons = 0;
    for (const zdtest::gui::sDrawnItem& item : screen.pictures) {
        if (item.what.find("game/marker_") == std::string::npos)
            continue;
        const zdtest::gui::sDrawnInk icon{item.x, item.y, item.x + kIcon, item.y + kIcon,
                                          item.what};
        if (icon.top >= kRowTop)
            ++icons;
        EXPECT_FALSE(icon.overlaps(button) || icon.overlaps(saleInk)) << icon.describe();
    }
    EXPECT_GE(icons, 1) << "the wave bar shows no icon";
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/low_place_winter_3_popup.png"), "");
}

} // namespace
