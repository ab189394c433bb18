// End to end: the game itself, headless, goes from the splash to the main
// menu by itself, switches modes on scripted taps and back keys (a battle is
// left through its exit question), and ends cleanly when the back key is
// pressed in the main menu.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// The texts of the trace lines of one kind, in order.
std::vector<std::string> linesOf(const std::string& trace, const std::string& kind)
{
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.compare(tab + 1, kind.size() + 1, kind + "\t") == 0)
            out.push_back(line.substr(tab + kind.size() + 2));
    }
    return out;
}

TEST(ProgramFrame, SplashToMainMenuByItselfThenScriptedModeSwitchesAndACleanExit)
{
    zdtest::cProgramRunner run;
    const std::string script =
        run.writeFile("input.txt", "# play, start a battle, a tap on the field does nothing\n"
                                   "60 click 480 320\n"
                                   "80 click 480 320\n"
                                   "100 click 480 320\n"
                                   "# leave the battle: the question, its confirming button\n"
                                   "120 key ESCAPE\n"
                                   "140 click 366 376\n"
                                   "# back to the main menu, then leave\n"
                                   "160 key ESCAPE\n"
                                   "180 key ESCAPE\n");
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "1000", "--fixed-dt", "0.016", "--input", script,
                       "--trace", trace, "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(linesOf(lines, "mode"), (std::vector<std::string>{"0", "1", "2", "3", "2", "1"}))
        << lines;
    EXPECT_EQ(linesOf(lines, "dialog"), (std::vector<std::string>{"game/confirmation_exit.xml"}));
    EXPECT_EQ(linesOf(lines, "battle"), (std::vector<std::string>{"start forest_1"}));
    // The splash hands over to the main menu before the first tap.
    const size_t toMenu = lines.find("\tmode\t1");
    ASSERT_NE(toMenu, std::string::npos);
    EXPECT_LT(std::stoi(lines.substr(lines.rfind('\n', toMenu) + 1)), 60);
    EXPECT_EQ(linesOf(lines, "music").front(), "music/menu.ogg");
    EXPECT_EQ(linesOf(lines, "music").back(), "stop");
    // The second back key ended the run long before its last frame.
    EXPECT_NE(lines.find("180\tdebug\t --- mainmenu/confirmation_exit.xml is not there"),
              std::string::npos);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    EXPECT_EQ(run.output().find("(EE)"), std::string::npos) << run.output();
}

} // namespace
