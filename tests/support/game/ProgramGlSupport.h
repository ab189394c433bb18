// What the program's battle tests on OpenGL share: a profile made by a first
// run that holds a planted battle save, a run on SDL's offscreen driver, and
// the comparison of a whole screenshot with its kept picture under
// tests/data (ZD_WRITE_GOLDEN=1 writes it anew; look at it before keeping it).
#pragma once

#include "support/game/ProgramBattleSupport.h"
#include "support/ui/GoldenPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace battletest
{

// A first run into the first battle makes the profile; the save is planted
// as that profile's.
inline ::testing::AssertionResult makeProfileWithSave(zdtest::cProgramRunner& run,
                                                      const sBattleSaveData& save)
{
    const int code =
        run.run({"--headless", "--frames", "120", "--fixed-dt", "0.016", "--input",
                 run.writeFile("first.txt", kToBattle), "--user-dir", run.path("user")});
    if (code != 0)
        return ::testing::AssertionFailure() << "the first run ended with " << code << ":\n"
                                             << run.output();
    if (!plantSave(run, encodeBattleSave(save)))
        return ::testing::AssertionFailure() << "the first run made no profile";
    return ::testing::AssertionSuccess();
}

// The outcome of a run on offscreen OpenGL.
struct sOffscreenRun {
    int code = -1;
    // No OpenGL context could be had here: the test has nothing to compare.
    bool noOpenGl = false;
};

// Runs the game on SDL's offscreen driver with these arguments. Software OpenGL under the
// sanitizers on a busy machine is slow, hence the long default time-out.
inline sOffscreenRun runOffscreen(zdtest::cProgramRunner& run, const std::vector<std::string>& args,
                                  int timeoutSeconds = 300)
{
    sOffscreenRun result;
    // Mesa's window-system state is never freed; see ProgramGraphicsTest.
    result.code = run.runWithEnvironment(
        {"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"}, args, timeoutSeconds);
    result.noOpenGl = result.code != 0 && run.output().find("OpenGL") != std::string::npos;
    return result;
}

// Empty when the 960 x 640 screenshot matches tests/data/<golden>; a battle
// full of units and particles may differ on up to 1 % of its pixels.
inline std::string compareScreenWithGolden(const std::string& shot, const std::string& golden,
                                           double differingShare = 0.01)
{
    return zdtest::gui::compareWithGolden(
        shot, {0, 0, 960, 640}, std::filesystem::path(ZD_SOURCE_DIR) / "tests" / "data" / golden,
        differingShare);
}

} // namespace battletest
