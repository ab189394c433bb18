// End to end: the game itself, headless, goes from the splash to the main
// menu by itself, switches modes on scripted taps and back keys (a battle is
// left through its exit question), and ends cleanly when the back key is
// pressed in the main menu.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    const std::string input = std::string("# a first run: name the player, play the first battle\n"
                                          "400 text Ada\n"
                                          "405 click 480 444\n"
                                          "420 click 480 302\n"
                                          "# leave the battle: its options, their map button,\n"
                                          "# the question's confirming button\n"
                                          "440 key ESCAPE\n"
                                          "460 click ") +
                              battletest::kOptionsMap + "\n480 click " +
                              battletest::kExitQuestionLeave +
                              "\n# back to the main menu, then leave and confirm\n"
                              "500 key ESCAPE\n"
                              "520 key ESCAPE\n"
                              "530 click 380 394\n";
    const std::string script = run.writeFile("input.txt", input);
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "1000", "--fixed-dt", "0.016", "--input", script,
                       "--trace", trace, "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(linesOf(lines, "mode"), (std::vector<std::string>{"0", "1", "3", "2", "1"})) << lines;
    // The splash hands over to the main menu before the first input.
    const size_t toMenu = lines.find("\tmode\t1");
    ASSERT_NE(toMenu, std::string::npos);
    EXPECT_LT(std::stoi(lines.substr(lines.rfind('\n', toMenu) + 1)), 400);
    EXPECT_EQ(linesOf(lines, "music").front(), "music/menu.ogg");
    EXPECT_EQ(linesOf(lines, "music").back(), "stop");
    EXPECT_EQ(linesOf(lines, "battle"), (std::vector<std::string>{"start forest_1"}));
    const std::vector<std::string> dialogs = linesOf(lines, "dialog");
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "mainmenu/profile_create.xml"), 1);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "shown options"), 1);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "game/confirmation_exit.xml"), 1);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "mainmenu/confirmation_exit.xml"), 1);
    // The confirmed exit ended the run long before its last frame.
    const size_t last = lines.rfind('\n', lines.size() - 2);
    EXPECT_LT(std::stoi(lines.substr(last + 1)), 600) << lines.substr(last + 1);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    EXPECT_EQ(run.output().find("(EE)"), std::string::npos) << run.output();
}

} // namespace
