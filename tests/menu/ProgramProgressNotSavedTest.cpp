// A player whose per-user folder is full, played by the real program on
// OpenGL in English and in Russian: the first save of the battle cannot be
// written, and the player is told on screen that the progress is not saved
// because the disk is full; no wave is called saved. The folder is a small
// file system of its own, filled to the last byte, which needs the right to
// mount one: without it the test has nothing to play on.
#include "support/ProgramGl.h"
#include "support/file/SmallFolder.h"
#include "support/menu/RussianPack.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class ProgramProgressNotSaved : public ::testing::TestWithParam<bool>
{
  protected:
    bool russian() const { return GetParam(); }
    zdtest::cProgramRunner run;
};

} // namespace

TEST_P(ProgramProgressNotSaved, AFullFolderIsToldOnScreenAndNoWaveIsCalledSaved)
{
    zdtest::cSmallFolder folder(run.path("user"));
    if (!folder.mounted())
        GTEST_SKIP() << "no right to mount a small file system here";
    if (russian()) {
        ASSERT_TRUE(zdtest::installRussianPack(run));
    }
    // A first start names the profile while there is room.
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "70", run.path("first.txt"),
                                           "12 click 480 320\n40 text Ada\n50 click 480 444\n")),
              0)
        << run.output();
    folder.fill();

    // Play: the new profile's first battle, up to its first save point.
    const std::string script = "12 click 480 320\n70 click 480 302\n"
                               "wait battle start forest_1\n"
                               "28 click 218 166\n58 click 184 128\n78 click 184 128\n";
    const std::string shot = run.path("not_saved.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "260", "--fixed-dt", "0.016", "--seed", "5", "--input",
              run.writeFile("input.txt", script), "--trace", run.path("trace.txt"), "--user-dir",
              run.path("user"), "--screenshot", "250:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();

    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    const std::string notice = "mainmenu/progress_not_saved_dlg.xml";
    const int shown = zdtest::traceFrameOf(trace, "shown " + notice);
    EXPECT_GE(shown, 0) << trace;
    EXPECT_LT(shown, 230) << "the picture shows the notice settled";
    EXPECT_NE(trace.find("(EE) The player state could not be saved"), std::string::npos);
    for (const std::string& wave : zdtest::traceEvents(trace, {"wave"}))
        EXPECT_EQ(wave.find("saved"), std::string::npos) << wave;

    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(trace, shot);
    EXPECT_EQ(zdtest::gui::textsNotShown(
                  screen, {"progress_not_saved_title", "progress_not_saved_no_space", "Close"},
                  russian()),
              std::vector<std::string>{})
        << screen.allTexts();
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramProgressNotSaved, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });
