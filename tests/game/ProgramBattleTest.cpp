// End to end: the game itself, headless, seeded and with a fixed frame time,
// reaches a battle the way a player does (a tap in the main menu, a tap in
// the mission selection), plays the shipped first mission without towers
// until the castle falls and its result leads to the world map, and resumes a saved battle at its
// wave even after the program was killed in the middle of it.
#include "support/WaitUntil.h"
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Into the battle, then the play key: a mission always starts paused. The
// castle falls at frame 4939; the result's "continue" leads to the world map.
const std::string kScript =
    std::string(battletest::kToBattle) + "100 key SPACE\n" + battletest::clickContinue(5140);
const std::string kResumeScript = std::string(battletest::kToSavedBattle) + "110 key SPACE\n";

} // namespace

TEST(ProgramBattle, WithoutTowersTheFirstMissionRunsUntilTheCastleFalls)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "5300", trace, kScript)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> events = zdtest::traceEvents(lines, {"mode", "battle"});
    EXPECT_EQ(events,
              (std::vector<std::string>{"mode\t0", "mode\t1", "mode\t3", "battle\tstart forest_1",
                                        "battle\tdefeat", "mode\t2"}))
        << lines;
    // The world map waits for the result's "continue".
    EXPECT_EQ(zdtest::traceFrameOf(lines, "\tmode\t2"), 5141) << lines;
    const std::vector<std::string> waves = zdtest::traceEvents(lines, {"wave"});
    ASSERT_GE(waves.size(), 2u) << lines;
    EXPECT_EQ(waves[0], "wave\t1");
    EXPECT_EQ(waves[1], "wave\t2");
    // No wave start found the field clear: nothing was saved.
    for (const std::string& wave : waves)
        EXPECT_EQ(wave.find("saved"), std::string::npos) << wave;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;

    // The same seed and frame time play the same battle.
    zdtest::cProgramRunner again;
    const std::string trace2 = again.path("trace.txt");
    ASSERT_EQ(again.run(zdtest::headlessArgs(again, "5300", trace2, kScript)), 0) << again.output();
    const std::string lines2 = zdtest::readFile(trace2);
    EXPECT_GT(zdtest::traceFrameOf(lines, "\tbattle\tdefeat"),
              zdtest::traceFrameOf(lines, "\twave\t2"));
    EXPECT_EQ(zdtest::traceFrameOf(lines2, "\tbattle\tdefeat"),
              zdtest::traceFrameOf(lines, "\tbattle\tdefeat"));
    EXPECT_EQ(zdtest::traceFrameOf(lines2, "\twave\t2"), zdtest::traceFrameOf(lines, "\twave\t2"));
}

TEST(ProgramBattle, AKilledProgramResumesTheSavedBattleAtItsWave)
{
    zdtest::cProgramRunner run;
    // A first battle makes the profile.
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "200", run.path("first.txt"), kScript)), 0)
        << run.output();
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 1;
    save.castle.health = 40.0f;
    save.money = 555;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

    // The battle resumes at wave 2; the program is killed while it runs.
    const std::string second = run.path("second.txt");
    run.start(zdtest::headlessArgs(run, "1000000", second, kResumeScript));
    const bool started = zdtest::waitUntil(
        [&] { return zdtest::readFile(second).find("\twave\t") != std::string::npos; });
    run.stop(SIGKILL);
    run.wait();
    ASSERT_TRUE(started) << zdtest::readFile(second);
    const std::vector<std::string> resumed =
        zdtest::traceEvents(zdtest::readFile(second), {"wave"});
    ASSERT_FALSE(resumed.empty());
    EXPECT_EQ(resumed.front(), "wave\t2");

    // The next start resumes there again: the save outlived the kill.
    const std::string third = run.path("third.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "300", third, kResumeScript)), 0) << run.output();
    const std::string lines = zdtest::readFile(third);
    const std::vector<std::string> waves = zdtest::traceEvents(lines, {"wave"});
    ASSERT_FALSE(waves.empty()) << lines;
    EXPECT_EQ(waves.front(), "wave\t2");
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

TEST(ProgramBattle, ASaveNamingAPathIsRefusedAndTheMissionStartsFresh)
{
    zdtest::cProgramRunner run;
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "200", run.path("first.txt"), kScript)), 0)
        << run.output();
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 1;
    std::vector<uint8_t> bytes = encodeBattleSave(save);
    // "forest_1" becomes "../../x1": a level file outside the worlds.
    std::copy_n("../../x1", 8, bytes.begin() + 4);
    const std::string savePath = battletest::profilesFolder(run) + "00000001.save";
    ASSERT_TRUE(battletest::plantSave(run, bytes));

    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "200", trace, kResumeScript)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_NE(lines.find("(EE) Battle save"), std::string::npos) << lines;
    EXPECT_NE(lines.find("not a plain name"), std::string::npos) << lines;
    const std::vector<std::string> waves = zdtest::traceEvents(lines, {"wave", "battle"});
    ASSERT_GE(waves.size(), 2u) << lines;
    EXPECT_EQ(waves[0], "wave\t1");
    EXPECT_EQ(waves[1], "battle\tstart forest_1");
    EXPECT_FALSE(std::filesystem::exists(savePath));
}

TEST(ProgramBattle, PauseAndSpeedKeysActOnTheFrameTheyGoDown)
{
    zdtest::cProgramRunner run;
    const std::string script = std::string(battletest::kToBattle) +
                               "# fast; Space pauses and keeps the fast speed for after\n"
                               "100 key 2\n"
                               "120 key SPACE\n"
                               "140 key SPACE\n"
                               "# normal; held Space pauses once\n"
                               "160 key 1\n"
                               "180 keydown SPACE\n"
                               "240 keyup SPACE\n"
                               "# 1 leaves the pause at normal speed, 2 at fast speed\n"
                               "260 key 1\n"
                               "280 key SPACE\n"
                               "300 key NUMPAD2\n";
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "320", "--fixed-dt", "0.016", "--input",
                       run.writeFile("input.txt", script), "--trace", trace, "--user-dir",
                       run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"speed"}),
              (std::vector<std::string>{"speed\tpaused", "speed\tfast", "speed\tpaused",
                                        "speed\tfast", "speed\tnormal", "speed\tpaused",
                                        "speed\tnormal", "speed\tpaused", "speed\tfast"}))
        << lines;
    EXPECT_EQ(zdtest::traceFrameOf(lines, "\tspeed\tfast"), 100);
}

// The back key in a battle opens the battle's options, never the exit
// question: pressed again it closes them, and the battle goes on. Only the
// options' "Map" asks whether to leave; the back key on that question
// answers "stay", which shows the options again, and "Continue" closes them.
TEST(ProgramBattle, TheBackKeyOpensTheOptionsAndOnlyTheirMapAsksTheExitQuestion)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    const std::string script = std::string(battletest::kToBattle) +
                               "wait battle start forest_1\n"
                               "20 key ESCAPE\n"
                               "wait dialog shown options\n"
                               "20 key ESCAPE\n"
                               "wait dialog hidden options\n"
                               "20 key ESCAPE\n"
                               "wait dialog shown options\n"
                               "20 click " +
                               battletest::kOptionsMap +
                               "\n"
                               "wait dialog game/confirmation_exit.xml\n"
                               "20 key ESCAPE\n"
                               "wait dialog shown options\n"
                               "20 click " +
                               battletest::kOptionsContinue +
                               "\n"
                               "wait dialog hidden options\n"
                               "30 quit\n";
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "600", trace, script)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> events = zdtest::traceEvents(lines, {"mode", "dialog"});
    const auto start = std::find(events.begin(), events.end(), "mode\t3");
    ASSERT_NE(start, events.end()) << lines;
    EXPECT_EQ(std::vector<std::string>(start, events.end()),
              (std::vector<std::string>{
                  "mode\t3", "dialog\tshown options", "dialog\thidden options",
                  "dialog\tshown options", "dialog\tgame/confirmation_exit.xml",
                  "dialog\thidden options", "dialog\tshown options", "dialog\thidden options"}))
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

// A battle starts paused; left through its exit question, the pause (and a
// fast speed) must not stay on over the world map, where it would stop
// everything that honours it.
TEST(ProgramBattle, LeavingThroughTheExitQuestionEndsThePauseAndTheFastSpeed)
{
    const struct {
        const char* what;
        const char* beforeLeaving;
        std::vector<std::string> speeds;
    } cases[] = {
        {"paused", "", {"speed\tpaused", "speed\tnormal"}},
        {"fast", "76 key 2\n", {"speed\tpaused", "speed\tfast", "speed\tnormal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zdtest::cProgramRunner run;
        const std::string trace = run.path("trace.txt");
        const std::string script =
            std::string(battletest::kToWorldMap)
                .insert(std::string(battletest::kToWorldMap).find("80 key ESCAPE"),
                        c.beforeLeaving);
        ASSERT_EQ(run.run(zdtest::headlessArgs(run, "150", trace, script)), 0) << run.output();
        const std::string lines = zdtest::readFile(trace);
        ASSERT_NE(lines.find("\tdialog\tshown options"), std::string::npos) << lines;
        ASSERT_NE(lines.find("\tdialog\tgame/confirmation_exit.xml"), std::string::npos) << lines;
        EXPECT_EQ(zdtest::traceEvents(lines, {"speed"}), c.speeds) << lines;
        const int left = zdtest::traceFrameOf(lines, "\tmode\t2");
        ASSERT_GT(left, 80) << lines;
        EXPECT_EQ(zdtest::traceFrameOf(lines, "\tspeed\tnormal"), left) << lines;
    }
}
