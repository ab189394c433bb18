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

// Runs the game on SDL's offscreen driver with these arguments (software
// OpenGL, slow on a busy machine and slower under the sanitizers).
inline sOffscreenRun runOffscreen(cProgramRunner& run, const std::vector<std::string>& args)
{
    sOffscreenRun result;
    // Mesa's window-system state is never freed; see ProgramGraphicsTest.
    result.code =
        run.runWithEnvironment({"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"}, args);
    result.noOpenGl = result.code != 0 && run.output().find("OpenGL") != std::string::npos;
    return result;
}

// Empty when the 960 x 640 screenshot matches tests/data/<golden>: at most
// 0.1 % of the pixels differ, except in the loose areas where units and
// particles move, each with its own share.
inline std::string compareScreenWithGolden(const std::string& shot, const std::string& golden,
                                           const std::vector<gui::sLooseArea>& looseAreas = {})
{
    return gui::compareWithGolden(
        shot, {0, 0, 960, 640},
        std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / golden, looseAreas);
}

// The menus' sparkles fly around the title and rise from the bottom edge; the
// rest of a menu screen, its buttons and dialogs, stays still.
inline std::vector<gui::sLooseArea> menuSparkleAreas()
{
    return {{{0, 100, 960, 85}, 0.03}, {{0, 600, 960, 40}, 0.03}};
}

// The mission-over dialog stays still; the battle goes on around it.
inline std::vector<gui::sLooseArea> aroundMissionOverDialog()
{
    return gui::looseAround({205, 135, 550, 370}, 960, 640, 0.02);
}

} // namespace zdtest
