// End to end: the game guide as a player meets it. A saved battle of the
// third forest mission holds a hurt archer on place 2; the repair lesson
// pauses the battle with the guide on the tower. The player opens the tower's
// pop-up (the guide points at its repair button), closes it and opens it again
// before the guide's figure has left: the figure comes back and its bubble
// shows with it, never alone. On OpenGL the screen then shows both.
#include "support/game/ArcherLessonBattle.h"
#include "support/game/ShippedTowers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A profile holding the third mission at its first wave with an archer at
// 55% health on place 2 (440, 140); the data of the second run in `data`.
::testing::AssertionResult prepareHurtArcher(zdtest::cProgramRunner& run, std::string& data)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    data = battletest::archersOnTheUpperPath(run);
    if (archer == nullptr || data.empty())
        return ::testing::AssertionFailure() << "no data for the run";
    sBattleSaveData save = battletest::guardedThirdMission(0, 500);
    save.towers.push_back(battletest::archerOnPlaceTwo(archer->m_health[0] * 0.55f));
    return battletest::makeProfileWithSave(run, save);
}

// Resumed at fast speed; the lesson pauses the battle at frame 753. Place 2 is
// at (408, 76) on screen: its pop-up opens, a click on the empty field at
// (600, 560) closes it, and half a second later the tower opens it again.
const char* const kReopenPopup = "110 key 2\n"
                                 "800 click 408 76\n"
                                 "900 click 600 560\n"
                                 "930 click 408 76\n";

// The guide's reports from this frame on.
std::vector<std::string> guideFrom(const std::string& lines, int start)
{
    std::vector<std::string> events;
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = lines.find('\n', at);
        const std::string line =
            lines.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? lines.size() : end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || std::stoi(line.substr(0, tab)) < start)
            continue;
        if (line.compare(tab + 1, 6, "guide\t") == 0)
            events.push_back(line.substr(tab + 7));
    }
    return events;
}

} // namespace

TEST(ProgramGuideGl, AReopenedPopupBringsTheGuidesFigureBackWithItsBubble)
{
    zdtest::cProgramRunner run;
    std::string data;
    ASSERT_TRUE(prepareHurtArcher(run, data));
    const std::string shot = run.path("reopened.png");
    const std::string script = std::string(battletest::kToSavedBattle) + kReopenPopup;
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "1051", "--fixed-dt", "0.016", "--seed", "5", "--data", data, "--input",
              run.writeFile("second.txt", script), "--trace", run.path("trace.txt"), "--screenshot",
              "1050:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    ASSERT_GE(zdtest::traceFrameOf(lines, "repair_tower glow_repair_button"), 800) << lines;
    // After the second opening the figure comes back and shows the pop-up's
    // hint; it is never taken away again.
    EXPECT_EQ(guideFrom(lines, 930), std::vector<std::string>{"bubble repair_tower_btn"}) << lines;
}
