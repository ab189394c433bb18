// End to end on OpenGL: once the first lesson's archer tower is built, the
// paused first battle points at the play button. The guide's arrow stands
// whole on the screen under the button with its tip on it, while the first
// wave's number (a one with its flag and foot) comes up; the hidden wave
// bar's enemy icons stay off the field. The picture is compared with the kept
// one.
#include "support/game/ProgramGlSupport.h"
#include "support/ui/GoldenPictureContent.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ProgramPlayHintGl, ThePlayButtonsArrowStandsWholeUnderTheButton)
{
    zdtest::cProgramRunner run;
    const std::string shot = run.path("play.png");
    // The archer lesson on place 0, as the first mission's script has it.
    const std::string script = std::string(battletest::kToBattle) +
                               "wait battle start forest_1\n"
                               "28 click 218 166\n58 click 184 128\n78 click 184 128\n"
                               "115 screenshot " +
                               shot + "\n";
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "300", "--fixed-dt", "0.016", "--seed", "7", "--input",
              run.writeFile("input.txt", script), "--trace", run.path("trace.txt")});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
    const std::vector<zdtest::gui::sDrawnItem> arrows = screen.picturesOf("ui/guide_arrow_");
    const std::vector<zdtest::gui::sDrawnItem> play = screen.picturesOf("ui/btn_play_");
    ASSERT_EQ(arrows.size(), 1u) << lines;
    ASSERT_EQ(play.size(), 1u) << lines;
    // The arrow (56 x 56, its tip at its top-right corner) lies on the
    // screen, its tip on the play button (56 x 56).
    const zdtest::gui::sDrawnItem& arrow = arrows.front();
    EXPECT_NE(arrow.what.find("guide_arrow_rt"), std::string::npos) << arrow.what;
    EXPECT_GE(arrow.x, 0);
    EXPECT_GE(arrow.y, 0);
    EXPECT_LE(arrow.x + 56, 960);
    EXPECT_LE(arrow.y + 56, 640);
    const int tipX = arrow.x + 54, tipY = arrow.y + 2;
    EXPECT_TRUE(tipX >= play.front().x && tipX <= play.front().x + 56 && tipY >= play.front().y &&
                tipY <= play.front().y + 56)
        << "tip " << tipX << ", " << tipY << " beside the button at " << play.front().x << ", "
        << play.front().y;
    // The first battle shows no wave bar, so none of its icons either.
    for (const zdtest::gui::sDrawnItem& marker : screen.picturesOf("game/marker_"))
        EXPECT_LT(marker.y, 500) << marker.what << " at " << marker.x << ", " << marker.y;
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/guide_play_button.png"), "");
}
