// End to end on OpenGL: the buy menu over the lowest places of the missions
// whose bottom row (the spells, the wave bar and its call button) stood over
// it. Resumed at the first wave and still paused, a tap on the place opens the
// menu (every lesson learnt, so that none holds the places back): every price
// and the place's bonus stand whole above the bottom row, and the picture is
// compared with the kept one.
#include "support/game/ProgramGlSupport.h"
#include "support/ui/GoldenPictureContent.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct sLowPlace {
    const char* mission;
    int x, y;
    const char* golden;
};

class ProgramLowPlacesGl : public ::testing::TestWithParam<sLowPlace>
{
};

TEST_P(ProgramLowPlacesGl, TheBuyMenuStandsWholeAboveTheBottomRow)
{
    const sLowPlace& low = GetParam();
    zdtest::cProgramRunner run;
    sBattleSaveData save = battletest::guardedThirdMission(0, 400);
    save.mission = low.mission;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    // Every lesson learnt: none holds the places back or covers them.
    ASSERT_TRUE(
        battletest::plantValues(run, {{"tutorial_complited", std::string(31, '1'), "String"}}));
    const std::string shot = run.path("menu.png");
    const std::string script = std::string(battletest::kToSavedBattle) + "wait battle start " +
                               low.mission + "\n30 click " + std::to_string(low.x) + " " +
                               std::to_string(low.y) + "\n70 screenshot " + shot + "\n";
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "400", "--fixed-dt", "0.016", "--seed", "7", "--input",
              run.writeFile("second.txt", script), "--trace", run.path("trace.txt")});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
    // The four kinds' prices and the bonus: every text drawn under the
    // field's middle ends above the bottom row and inside the screen.
    int texts = 0;
    for (const zdtest::gui::sDrawnInk& ink : screen.inks) {
        if (ink.top < 320 || ink.left < 300)
            continue;
        ++texts;
        EXPECT_LE(ink.bottom, 572) << ink.describe();
        EXPECT_LE(ink.right, 960) << ink.describe();
    }
    EXPECT_GE(texts, 2) << screen.allTexts();
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, low.golden), "");
}

INSTANTIATE_TEST_SUITE_P(
    Missions, ProgramLowPlacesGl,
    ::testing::Values(sLowPlace{"forest_3", 588, 526, "game/low_place_forest_3.png"},
                      sLowPlace{"winter_2", 608, 496, "game/low_place_winter_2.png"}),
    [](const ::testing::TestParamInfo<sLowPlace>& place) {
        return std::string(place.param.mission);
    });

} // namespace
