// Runs the game program itself, headless, as a player's session would.
#include <gtest/gtest.h>

#include "support/ProgramGl.h"
#include "support/WaitUntil.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using zdtest::cProgramRunner;
using zdtest::readFile;

TEST(ProgramRun, HeadlessFixedStepRunEndsCleanly)
{
    cProgramRunner run;
    // 300 frames at a fixed 0.016-second step must end with exit 0.
    EXPECT_EQ(run.run({"--headless", "--frames", "300", "--fixed-dt", "0.016"}), 0) << run.output();
}

// Every frame the logic steps is drawn, the first ones included: a picture is
// taken (or attempted, on the headless device) only in a frame that is drawn.
TEST(ProgramRun, EveryFixedStepFrameIsDrawn)
{
    cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    std::vector<std::string> args = {"--headless", "--frames", "12", "--fixed-dt",
                                     "0.016",      "--trace",  trace};
    for (int frame = 0; frame < 10; ++frame) {
        // Each option is "frame:path", asking for frames 0 to 9 of the 12 run.
        args.push_back("--screenshot");
        args.push_back(std::to_string(frame) + ":" +
                       run.path("f" + std::to_string(frame) + ".png"));
    }
    ASSERT_EQ(run.run(args), 0) << run.output();
    const std::string lines = readFile(trace);
    // Prefixing a newline lets the first trace line match too. It also keeps "1\tscreenshot" from
    // matching inside "11\tscreenshot".
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_NE(("\n" + lines).find("\n" + std::to_string(frame) + "\tscreenshot\t"),
                  std::string::npos)
            << "frame " << frame << " not drawn; trace:\n"
            << lines;
}

TEST(ProgramRun, HelpAndBadOptions)
{
    cProgramRunner run;
    EXPECT_EQ(run.run({"--help"}), 0);
    // The help text lists the options.
    EXPECT_NE(run.output().find("--fixed-dt"), std::string::npos);
    // The bad inputs are a missing value, a non-number, a negative step, a screenshot without
    // "frame:path", and an unknown option. Each must exit with 2.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "x"}, {"--fixed-dt", "-1"}, {"--screenshot", "12"}, {"--what"},
    };
    for (const auto& args : bad)
        EXPECT_EQ(run.run(args), 2) << args[0];
}

TEST(ProgramRun, FocusLossPausesTheLogic)
{
    cProgramRunner run;
    // Each script line is a frame number and an event, and "#" starts a comment.
    const std::string script = run.writeFile("focus.txt", "# lose the focus, then get it back\n"
                                                          "10 focus lost\n"
                                                          "20 focus gained\n"
                                                          "30 minimize\n"
                                                          "40 restore\n");
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "60", "--fixed-dt", "0.016", "--input", script,
                       "--trace", trace}),
              0)
        << run.output();
    const std::string lines = readFile(trace);
    // Trace lines read frame, tab, kind, tab, state. Losing focus pauses the game, while
    // minimizing suspends it.
    EXPECT_NE(lines.find("10\tpause\ton"), std::string::npos) << lines;
    EXPECT_NE(lines.find("20\tpause\toff"), std::string::npos) << lines;
    EXPECT_NE(lines.find("30\tsuspend\ton"), std::string::npos) << lines;
    EXPECT_NE(lines.find("40\tsuspend\toff"), std::string::npos) << lines;
}

TEST(ProgramRun, ClosingTheWindowWithoutExitDialogQuits)
{
    cProgramRunner run;
    const std::string script = run.writeFile("close.txt", "5 close\n");
    const std::string trace = run.path("trace.txt");
    // The run asks for 100000 frames, so an exit 0 here shows that the close at frame 5 ended it.
    ASSERT_EQ(run.run({"--headless", "--frames", "100000", "--fixed-dt", "0.016", "--input", script,
                       "--trace", trace}),
              0);
    EXPECT_NE(readFile(trace).find("5\twindow\tclose request"), std::string::npos);
}

TEST(ProgramRun, SecondInstanceRaisesTheFirstAndLeaves)
{
    cProgramRunner first;
    const std::string trace = first.path("trace.txt");
    // start does not wait, so the first instance runs alongside the test for up to 4000 frames.
    first.start({"--headless", "--frames", "4000", "--trace", trace});
    // Wait until the first instance runs its frames.
    ASSERT_TRUE(zdtest::waitUntil([&] { return !readFile(trace).empty(); })) << first.output();

    // The second runner shares the first one's folder.
    cProgramRunner second(first.folder());
    // The second instance exits 0.
    EXPECT_EQ(second.run({"--headless", "--frames", "5"}), 0);

    // The first instance's trace must record the raise request it received.
    EXPECT_TRUE(zdtest::waitUntil([&] {
        return readFile(trace).find("raise request") != std::string::npos;
    })) << readFile(trace);
    // SIGTERM ends the first instance, which must still exit with 0.
    first.stop(SIGTERM);
    EXPECT_EQ(first.wait(), 0);
}

} // namespace

namespace
{

TEST(ProgramRun, ScreenshotOfAFrameOnOffscreenOpenGl)
{
    zdtest::cProgramRunner run;
    const std::string shot = run.path("shot.png");
    const std::string trace = run.path("trace.txt");
    const zdtest::sOffscreenRun result =
        zdtest::runOffscreen(run, {"--frames", "12", "--fixed-dt", "0.016", "--screenshot",
                                   "9:" + shot, "--trace", trace});
    // Without an OpenGL context the test is skipped rather than failed.
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    EXPECT_NE(zdtest::readFile(trace).find("9\tscreenshot\tsaved"), std::string::npos);
    const std::string png = zdtest::readFile(shot);
    ASSERT_GT(png.size(), 8u);
    // The file must begin with the eight-byte PNG signature.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

} // namespace
