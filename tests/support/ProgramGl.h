// What the program's tests on OpenGL share: a run on SDL's offscreen driver
// and the comparison of a whole screenshot with its kept picture under
// tests/data (ZD_WRITE_GOLDEN=1 writes it anew; look at it before keeping it).
#pragma once

#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "support/ui/GoldenPicture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zdtest
{

// The outcome of a run on offscreen OpenGL.
struct sOffscreenRun {
    int code = -1;
    // No OpenGL context could be had here: the test has nothing to compare.
    bool noOpenGl = false;
};

// Runs the game on SDL's offscreen driver with these arguments. Software
// OpenGL under the sanitizers on a busy machine is slow, hence the long
// default time-out.
inline sOffscreenRun runOffscreen(cProgramRunner& run, const std::vector<std::string>& args,
                                  int timeoutSeconds = 300)
{
    sOffscreenRun result;
    // Mesa's window-system state is never freed; see ProgramGraphicsTest.
    result.code = run.runWithEnvironment(
        {"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"}, args, timeoutSeconds);
    result.noOpenGl = result.code != 0 && run.output().find("OpenGL") != std::string::npos;
    return result;
}

// Empty when the 960 x 640 screenshot matches tests/data/<golden>; a screen
// full of units and particles may differ on up to 1 % of its pixels.
inline std::string compareScreenWithGolden(const std::string& shot, const std::string& golden,
                                           double differingShare = 0.01)
{
    return gui::compareWithGolden(
        shot, {0, 0, 960, 640},
        std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / golden, differingShare);
}

} // namespace zdtest
