// End to end: a fresh profile's first mission, headless, seeded and with a
// fixed frame time. The archer lesson holds the battle: the play button does
// nothing until the first tower stands on the lesson's place; buying it
// completes the lesson (saved in the profile at once), the play button then
// starts the battle, and the next wave moves the lesson to its last hint.
// The entry-point markers announce each wave: the bar of its unit kinds, and
// a row of the path's groups at the border where the path comes in. A whole
// first play goes on to the won mission's result and the world map.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Into the battle; the play button (ignored while the lesson holds); place 0
// at (218, 166), its menu's archer button and the check button; the play
// button again.
const std::string kScript = std::string(battletest::kToBattle) + "95 click 764 35\n"
                                                                 "100 click 218 166\n"
                                                                 "130 click 184 128\n"
                                                                 "150 click 184 128\n"
                                                                 "300 click 764 35\n";

} // namespace

TEST(ProgramTutorials, TheFirstMissionHoldsUntilTheArcherStandsAndMarkersAnnounceTheWaves)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "2300", trace, kScript)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;

    // The lesson's steps, in order, each reported once.
    const std::vector<std::string> steps = zdtest::traceEvents(lines, {"analytics"});
    std::vector<std::string> tutorialSteps;
    for (const std::string& step : steps)
        if (step.find("tutorial_step") != std::string::npos)
            tutorialSteps.push_back(step);
    EXPECT_EQ(tutorialSteps,
              (std::vector<std::string>{
                  "analytics\ttutorial_step name=deploy_archer step_name=glow_buy_button",
                  "analytics\ttutorial_step name=deploy_archer step_name=wait_next_wave",
                  "analytics\ttutorial_step name=unpause_game step_name=complited",
                  "analytics\ttutorial_step name=deploy_archer step_name=glow_cell_again"}))
        << lines;

    // The battle stays paused through the first play click and runs from the
    // second one, which comes after the archer was built.
    const int built =
        zdtest::traceFrameOf(lines, "build_tower tower_type=0 mission=forest_1 cell=0");
    const int running = zdtest::traceFrameOf(lines, "\tspeed\tnormal");
    ASSERT_GT(built, 0) << lines;
    EXPECT_GE(running, 300) << lines;
    EXPECT_GT(running, built);
    EXPECT_GT(zdtest::traceFrameOf(lines, "step_name=glow_cell_again"),
              zdtest::traceFrameOf(lines, "\twave\t1"));
    EXPECT_EQ(zdtest::traceFrameOf(lines, "step_name=glow_cell_again"),
              zdtest::traceFrameOf(lines, "\twave\t2"));

    // The first wave holds goblins (unit 0); the second goblins and archers
    // (unit 2), all on path 1, which comes in from the left of the view.
    const std::vector<std::string> markers = zdtest::traceEvents(lines, {"markers"});
    ASSERT_GE(markers.size(), 5u) << lines;
    EXPECT_EQ(markers[0], "markers\tbar 0");
    EXPECT_EQ(markers[1], "markers\tnext bar 0 2");
    EXPECT_EQ(markers[2].rfind("markers\trow 1: 0 at ", 0), 0u) << markers[2];
    EXPECT_EQ(markers[4].rfind("markers\trow 1: 0 2 at ", 0), 0u) << markers[4];
    const int pointerX = std::stoi(markers[2].substr(markers[2].find(" at ") + 4));
    EXPECT_LT(pointerX, 60) << "the row sits on the left border";

    // The completions reached the profile: id 0 is the last character, the
    // unpause lesson (id 4) the fifth from the end.
    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    const size_t key = profile.find("n=\"tutorial_complited\" v=\"");
    ASSERT_NE(key, std::string::npos) << profile;
    const std::string bits = profile.substr(key + 26, 31);
    EXPECT_EQ(bits, std::string(26, '0') + "10001") << profile;
}

// The guide points the new player at the play button; once it is pressed,
// the fast and pause buttons beside it answer taps too, not only their keys.
TEST(ProgramTutorials, AfterTheFirstPlayTheFastAndPauseButtonsAnswerTaps)
{
    const std::string script = kScript + "wait speed normal\n"
                                         "20 click 908 35\n"
                                         "wait speed fast\n"
                                         "20 click 836 36\n"
                                         "wait speed paused\n"
                                         "20 click 764 35\n"
                                         "wait speed normal\n"
                                         "5 quit\n";
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "900", trace, script)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    std::vector<std::string> speeds = zdtest::traceEvents(lines, {"speed"});
    // Before the first play the battle is held paused.
    ASSERT_FALSE(speeds.empty()) << lines;
    speeds.erase(speeds.begin(),
                 std::find(speeds.begin(), speeds.end(), std::string("speed\tnormal")));
    EXPECT_EQ(speeds, (std::vector<std::string>{"speed\tnormal", "speed\tfast", "speed\tpaused",
                                                "speed\tnormal"}))
        << lines;
}

// A first play as a new player makes it: the archer lesson, then three more
// archers on the first mission's places (the fourth once the kills have paid
// for it), the repair lesson on the first archer once the enemy archers have
// shot it below half its health, the mission won, its result's "continue",
// and on the world map the rewards of the first achievements taken with
// "take all". A later start plays the mission again without its lessons.
TEST(ProgramTutorials, AFirstPlayGoesThroughTheLessonsAndTheResultBackToTheWorldMap)
{
    // Places 1, 2 and 5 at (388, 226), (408, 376) and (748, 256); each buy
    // menu's archer button 34 left of and 38 above its place, the check
    // button where the archer button was.
    const std::string script = kScript +
                               "330 click 388 226\n360 click 354 188\n380 click 354 188\n"
                               "420 click 408 376\n450 click 374 338\n470 click 374 338\n"
                               "3400 click 748 256\n3430 click 714 218\n3450 click 714 218\n" +
                               battletest::kFirstMissionRepairLesson +
                               "wait dialog shown mission_over\n" + battletest::clickContinue(305) +
                               "wait dialog shown uncollected_achievements\n" +
                               battletest::clickTakeAllRewards(42) +
                               "wait dialog hidden uncollected_achievements\n60 quit\n";
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "9000", trace, script)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    std::vector<std::string> flow;
    for (const std::string& event :
         zdtest::traceEvents(lines, {"battle", "mode", "dialog", "click", "analytics"}))
        if (event.rfind("analytics\tunlock_award", 0) == 0 || event.rfind("analytics", 0) != 0)
            flow.push_back(event);
    const std::vector<std::string> expected = {"mode\t0",
                                               "mode\t1",
                                               "dialog\tmainmenu/profile_create.xml",
                                               "mode\t3",
                                               "battle\tstart forest_1",
                                               "battle\tgoes on",
                                               "battle\tvictory",
                                               "dialog\tshown mission_over",
                                               "click\tcontinue",
                                               "mode\t2",
                                               "dialog\thidden mission_over",
                                               "dialog\tshown uncollected_achievements",
                                               "click\ttake_all_btn",
                                               "analytics\tunlock_award award_id=ArchersAgains_1",
                                               "analytics\tunlock_award award_id=first_blood",
                                               "dialog\thidden uncollected_achievements"};
    // The battle's own clicks (the buy menus) are left out; what follows the
    // rewards (the shop, once it is shipped) is the shop's.
    flow.erase(std::remove_if(flow.begin(), flow.end(),
                              [](const std::string& event) {
                                  return event.rfind("click\t", 0) == 0 &&
                                         event != "click\tcontinue" &&
                                         event != "click\ttake_all_btn";
                              }),
               flow.end());
    ASSERT_GE(flow.size(), expected.size()) << lines;
    EXPECT_EQ(std::vector<std::string>(flow.begin(),
                                       flow.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected)
        << lines;

    // Won with gold; the lessons of the deployment (id 0), the pause (4), the
    // repair (7) and the result's "continue" (21) are kept, the key holding id
    // 30 first.
    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    EXPECT_NE(profile.find("n=\"mission_forest_1_state\" v=\"6\""), std::string::npos) << profile;
    const size_t key = profile.find("n=\"tutorial_complited\" v=\"");
    ASSERT_NE(key, std::string::npos) << profile;
    const std::string bits = profile.substr(key + 26, 31);
    for (const int id : {0, 4, 7, 21})
        EXPECT_EQ(bits[static_cast<size_t>(30 - id)], '1') << "lesson " << id << ": " << bits;
    // The next mission's lessons wait for it.
    for (const int id : {1, 2, 3})
        EXPECT_EQ(bits[static_cast<size_t>(30 - id)], '0') << "lesson " << id << ": " << bits;

    // A later start plays the first mission again from the world map (its
    // button, then the briefing's start): the learnt lessons stay learnt.
    const std::string again = run.path("again.txt");
    ASSERT_EQ(
        run.run({"--headless", "--frames", "400", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("again_input.txt", "12 click 480 320\n70 click 480 302\n"
                                                  "130 click 160 470\n170 click 480 452\n"
                                                  "200 key SPACE\n"),
                 "--trace", again, "--user-dir", run.path("user")}),
        0)
        << run.output();
    const std::string againLines = zdtest::readFile(again);
    EXPECT_NE(againLines.find("\tbattle\tstart forest_1"), std::string::npos) << againLines;
    EXPECT_EQ(againLines.find("tutorial_step name=deploy_archer"), std::string::npos) << againLines;
    EXPECT_EQ(againLines.find("tutorial_step name=unpause_game"), std::string::npos) << againLines;
    EXPECT_NE(againLines.find("\tspeed\tnormal"), std::string::npos)
        << "the battle is not held for a lesson\n"
        << againLines;
}
