// A long run on offscreen OpenGL keeps its memory flat: nothing swaps the
// offscreen window, so unless each presented frame is flushed the driver
// keeps the commands of every frame queued. Mesa's software rasteriser with
// threads of its own is where that shows (with none it rasterises as it goes),
// so the runs ask for two. The first battle, loaded by frame 150, drawn for
// 200 frames more needs no more memory; without the flush it needed more than
// 100 MB more.
#include <gtest/gtest.h>

#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"

#include <string>

namespace
{

// The peak memory of an offscreen run into the first battle for that many
// frames, in kilobytes; 0 without OpenGL here.
long offscreenBattlePeakKb(const std::string& frames)
{
    zdtest::cProgramRunner run;
    const int code = run.runWithEnvironment(
        {"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0", "LP_NUM_THREADS=2"},
        {"--frames", frames, "--fixed-dt", "0.016", "--seed", "5", "--user-dir", run.path("user"),
         "--input", run.writeFile("input.txt", battletest::kToBattle)});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        return 0;
    EXPECT_EQ(code, 0) << run.output();
    return run.peakMemoryKb();
}

} // namespace

TEST(ProgramOffscreenMemory, TwoHundredBattleFramesMoreNeedNoMoreMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    // The address checker holds freed memory back in its quarantine and adds
    // its own shadow, so a peak there does not show the program's own growth.
    GTEST_SKIP() << "peak memory is not the program's own under the address checker";
#endif
    const long shortRun = offscreenBattlePeakKb("150");
    if (shortRun == 0)
        GTEST_SKIP() << "no OpenGL context here";
    const long longRun = offscreenBattlePeakKb("350");
    ASSERT_GT(longRun, 0);
    EXPECT_LT(longRun - shortRun, 24 * 1024)
        << "peak memory " << shortRun << " KB after 150 frames, " << longRun << " KB after 350";
}
