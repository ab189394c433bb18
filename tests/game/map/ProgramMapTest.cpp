// End to end: in the first level's battle, a click on the windmill pays coins
// with the money sound and starts its creak; a second click while the
// building cools down stops the mill without sound or coins.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ProgramMap, TheMillPaysOnceAndStopsOnTheSecondClick)
{
    zdtest::cProgramRunner run;
    // A first run into the battle; the first mission holds until a first
    // tower stands, so an archer goes on place 0 (the tower place at (218,
    // 166), its menu's archer button, the check button); then the play
    // button and the mill, which the fitted camera shows at about (108, 455).
    const std::string script =
        run.writeFile("input.txt", std::string(battletest::kToBattle) + "100 click 218 166\n"
                                                                        "130 click 184 128\n"
                                                                        "150 click 184 128\n"
                                                                        "300 click 764 35\n"
                                                                        "400 click 108 455\n"
                                                                        "500 click 108 455\n");
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "560", "--fixed-dt", "0.016", "--input", script,
                       "--trace", trace, "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    ASSERT_NE(lines.find("battle\tstart forest_1"), std::string::npos) << lines;
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    // The profile's button and Play click; the archer is built; the battle's
    // play button clicks; then the mill.
    const std::vector<std::string> expected = {"sound\tui_button_click", "sound\tui_button_click",
                                               "sound\tbuild_tower",     "sound\tclick_slot",
                                               "sound\tui_button_click", "sound\tmoney_saund",
                                               "sound\tmill_creak"};
    EXPECT_EQ(sounds, expected) << lines;
}
