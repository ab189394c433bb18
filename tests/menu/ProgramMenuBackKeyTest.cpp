// End to end, headless: the back key in the main menu does one thing per
// press. With the tournament button's hint shown, the first Escape closes the
// hint and nothing else; only the second one asks whether to quit.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(ProgramMenuBackKey, EscapeClosesTheHintFirstAndThenAsksToQuit)
{
    zdtest::cProgramRunner run;
    const std::string script = "12 click 480 320\n"
                               "40 text Ada\n"
                               "50 click 480 444\n"
                               "80 click 72 536\n"
                               "wait tooltip shown 19\n"
                               "60 key ESCAPE\n"
                               "90 key ESCAPE\n"
                               "wait dialog mainmenu/confirmation_exit.xml\n"
                               "10 quit\n";
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "1000", trace, script)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> events =
        zdtest::traceEvents(lines, {"tooltip", "dialog", "key"});
    const std::vector<std::string> expected = {
        "tooltip\tshown 19",     "key\tpress 0x01 Esc", "tooltip\tclosed 19",
        "key\trelease 0x01 Esc", "key\tpress 0x01 Esc", "dialog\tmainmenu/confirmation_exit.xml",
        "key\trelease 0x01 Esc"};
    // From the hint on: the profile's dialog came before it.
    std::vector<std::string> fromHint;
    for (const std::string& event : events)
        if (!fromHint.empty() || event == "tooltip\tshown 19")
            fromHint.push_back(event);
    EXPECT_EQ(fromHint, expected) << lines;
}

} // namespace
