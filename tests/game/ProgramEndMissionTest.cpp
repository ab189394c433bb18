// End to end: the game itself, headless, seeded and with a fixed frame time,
// settles a mission. It loses the shipped first mission without towers: the
// "game_over" sound, the failure reported, the mission's state and stars
// unchanged in the saved profile, no battle save left, and the mission
// selection after the result's "continue". And, from a fresh profile, it wins
// a first mission of one slow goblin that two meteors kill, then wins it again
// from the world map: gold, its stars and state in the saved profile paid
// once, the first achievements completed and announced, their reward waiting
// on the world map after each result.
#include "support/ProgramData.h"
#include "support/game/ProgramGlSupport.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Plays the weak first mission from a fresh profile to its gold win (and, with
// replay, wins it again from the mission selection), headless or on OpenGL,
// and checks what the wins left; false when the run could not start there (no
// OpenGL context). On OpenGL the result stays a while longer, with all its
// stars in, for a screenshot at frame 1080 into resultShot; the rewards that
// wait on the world map after it are pictured at frame 1135 into rewardsShot.
bool winWeakFirstMission(zdtest::cProgramRunner& run, bool openGl, bool replay,
                         const std::string& resultShot = {}, const std::string& rewardsShot = {})
{
    const std::string data = zdtest::weakFirstMissionData(run);
    EXPECT_FALSE(data.empty());
    // Two meteors, the second once the first has cooled down, on the goblin;
    // the won mission's result, its "continue" to the world map, where the
    // first achievement's reward waits and is left waiting. With replay,
    // the mission's button on the world map and the briefing's start play it
    // again, won the same way, and its result leads back to the world map.
    const std::string first = "200 click 40 604\n"
                              "210 click 50 250\n"
                              "420 click 40 604\n"
                              "430 click 50 250\n" +
                              battletest::clickContinue(openGl ? 1100 : 740) +
                              battletest::clickCloseRewards(openGl ? 1140 : 780);
    const std::string again = "900 click 160 470\n"
                              "930 click 480 452\n"
                              "960 key SPACE\n"
                              "1000 click 40 604\n"
                              "1010 click 50 250\n"
                              "1220 click 40 604\n"
                              "1230 click 50 250\n" +
                              battletest::clickContinue(1540);
    const std::string script =
        std::string(battletest::kToBattle) + "100 key SPACE\n" + first + (replay ? again : "");
    const std::string trace = run.path("trace.txt");
    std::vector<std::string> args = {"--frames",   replay ? "1600" : openGl ? "1180" : "820",
                                     "--fixed-dt", "0.016",
                                     "--seed",     "5",
                                     "--data",     data,
                                     "--input",    run.writeFile("input.txt", script),
                                     "--trace",    trace,
                                     "--user-dir", run.path("user")};
    int code = 0;
    if (openGl) {
        if (!resultShot.empty())
            args.insert(args.end(), {"--screenshot", "1080:" + resultShot});
        if (!rewardsShot.empty())
            args.insert(args.end(), {"--screenshot", "1135:" + rewardsShot});
        const zdtest::sOffscreenRun result = zdtest::runOffscreen(run, args);
        if (result.noOpenGl)
            return false;
        code = result.code;
    } else {
        args.insert(args.begin(), "--headless");
        code = run.run(args);
    }
    EXPECT_EQ(code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> battles = zdtest::traceEvents(lines, {"battle"});
    std::vector<std::string> expected = {"battle\tstart forest_1", "battle\tvictory"};
    if (replay)
        expected.insert(expected.end(), {"battle\tstart forest_1", "battle\tvictory"});
    EXPECT_EQ(battles, expected) << lines;
    // Each win shows its result, whose "continue" leads to the world map,
    // where the reward of the first achievement waits.
    std::vector<std::string> flow = {"mode\t0",
                                     "mode\t1",
                                     "dialog\tmainmenu/profile_create.xml",
                                     "mode\t3",
                                     "battle\tstart forest_1",
                                     "battle\tvictory",
                                     "dialog\tshown mission_over",
                                     "mode\t2",
                                     "dialog\thidden mission_over",
                                     "dialog\tshown uncollected_achievements",
                                     "dialog\thidden uncollected_achievements"};
    if (replay)
        flow.insert(flow.end(),
                    // The mission's start closes the briefing still open over it.
                    {"dialog\tshown briefing", "mode\t3", "dialog\thidden briefing",
                     "battle\tstart forest_1", "battle\tvictory", "dialog\tshown mission_over",
                     "mode\t2", "dialog\thidden mission_over",
                     "dialog\tshown uncollected_achievements"});
    EXPECT_EQ(zdtest::traceEvents(lines, {"mode", "battle", "dialog"}), flow) << lines;
    const std::vector<std::string> results = zdtest::traceEvents(lines, {"sound", "analytics"});
    const auto has = [&results](const std::string& line) {
        return std::find(results.begin(), results.end(), line) != results.end();
    };
    EXPECT_TRUE(has("sound\tmission_completed")) << lines;
    // The gold result is reported once: the replay pays nothing more.
    EXPECT_EQ(
        std::count(results.begin(), results.end(), "analytics\tlevel_gold_result level=forest_1"),
        1)
        << lines;
    EXPECT_FALSE(has("analytics\tlevel_fail_result level=forest_1"));
    // The completed achievements pop up with their jingle.
    EXPECT_TRUE(has("sound\tjoy_of_achievement")) << lines;

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    EXPECT_EQ(battletest::profileValue(profile, "mission_forest_1_state"), "6");
    // "money_finish" 10 10 10: the gold result pays all three.
    EXPECT_EQ(battletest::profileValue(profile, "mission_forest_1_stars"), "30");
    EXPECT_EQ(battletest::profileValue(profile, "finish_missions_count"), "1");
    EXPECT_EQ(battletest::profileValue(profile, "first_blood"), "100") << profile;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    // The shipped settings name no server: no request leaves the program, not
    // even the score of the won mission.
    EXPECT_EQ(zdtest::traceEvents(lines, {"http", "socket"}), std::vector<std::string>()) << lines;
    // Nobody logs in: the player is the local "PLAYER" (kind 1) and the
    // result and the briefing show no social widget.
    size_t socialLines = 0;
    for (const std::string& line : zdtest::traceEvents(lines, {"mission_over", "briefing"})) {
        const size_t at = line.find("\tsocial ");
        if (at == std::string::npos)
            continue;
        ++socialLines;
        EXPECT_EQ(line.substr(at + 1), "social PLAYER 1 none") << line;
    }
    EXPECT_GE(socialLines, replay ? 3u : 1u) << lines;
    return true;
}

} // namespace

TEST(ProgramEndMission, AWonFirstMissionPaysGoldOnceAndCompletesItsAchievements)
{
    zdtest::cProgramRunner run;
    EXPECT_TRUE(winWeakFirstMission(run, false, true));
}

// The result of the gold win on OpenGL, its banner played and its three
// stars in with the stars they pay counted up beside the star icon, over a
// field where the last reward's rising money has played out, matches
// the kept picture; so do the rewards waiting on the world map after it,
// their stars beside the star and their coins beside the coin.
TEST(ProgramEndMission, AWonFirstMissionOnOpenGl)
{
    zdtest::cProgramRunner run;
    const std::string shot = run.path("result.png");
    const std::string rewards = run.path("rewards.png");
    if (!winWeakFirstMission(run, true, false, shot, rewards))
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    const zdtest::gui::sDrawnScreen result = zdtest::gui::drawnOnScreenshot(trace, shot);
    EXPECT_EQ(zdtest::gui::goldResultProblems(result, false), "");
    // The money of the goblin's death rose and faded behind the result, the
    // battle paused or not: no "+5" is left standing on the field.
    EXPECT_FALSE(result.hasText("+5")) << trace;
    const zdtest::gui::sDrawnScreen rewardsScreen = zdtest::gui::drawnOnScreenshot(trace, rewards);
    EXPECT_EQ(zdtest::gui::achievementRowsProblems(rewardsScreen, false), "");
    EXPECT_EQ(zdtest::gui::rewardsTitleProblems(rewardsScreen, false), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/mission_over_gold.png",
                                              zdtest::aroundMissionOverDialog()),
              "");
    // The dialog only: the world map's fireflies move around it.
    EXPECT_EQ(zdtest::gui::compareWithGolden(rewards, {160, 98, 652, 480},
                                             std::filesystem::path(zdtest::sourceDir()) / "tests" /
                                                 "data" / "game" / "rewards_after_gold_win.png"),
              "");
}

TEST(ProgramEndMission, ALostMissionReportsItsFailureAndPaysNothing)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    // The castle falls at frame 4939; the result's "continue" leads on.
    const std::string script =
        std::string(battletest::kToBattle) + "100 key SPACE\n" + battletest::clickContinue(5140);
    ASSERT_EQ(run.run({"--headless", "--frames", "5300", "--fixed-dt", "0.016", "--seed", "5",
                       "--input", run.writeFile("input.txt", script), "--trace", trace,
                       "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> ending = zdtest::traceEvents(lines, {"battle", "mode", "click"});
    ASSERT_GE(ending.size(), 3u) << lines;
    // The defeat's result waits for its "continue"; nothing waits on the map.
    EXPECT_EQ(std::vector<std::string>(ending.end() - 3, ending.end()),
              (std::vector<std::string>{"battle\tdefeat", "click\tcontinue", "mode\t2"}))
        << lines;
    EXPECT_EQ(lines.find("uncollected_achievements"), std::string::npos) << lines;

    const std::vector<std::string> results = zdtest::traceEvents(lines, {"sound", "analytics"});
    const auto has = [&results](const std::string& line) {
        return std::find(results.begin(), results.end(), line) != results.end();
    };
    EXPECT_TRUE(has("sound\tgame_over")) << lines;
    EXPECT_FALSE(has("sound\tmission_completed"));
    EXPECT_TRUE(has("analytics\tlevel_fail_result level=forest_1")) << lines;
    EXPECT_FALSE(has("analytics\tlevel_gold_result level=forest_1"));

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    const std::string state = battletest::profileValue(profile, "mission_forest_1_state");
    EXPECT_TRUE(state.empty() || state == "2") << state;
    const std::string stars = battletest::profileValue(profile, "mission_forest_1_stars");
    EXPECT_TRUE(stars.empty() || stars == "0") << stars;
    EXPECT_EQ(battletest::profileValue(profile, "finish_missions_count"), "")
        << "a defeat finishes no mission";
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
}

// The result of a lost mission offers it again: "restart" plays the same
// mission from its first wave, whose waves come on as in the first battle,
// without a visit to the world map.
TEST(ProgramEndMission, ALostMissionRestartedFromItsResultPlaysItsWavesAgain)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    // The castle falls at frame 4939; the restarted battle starts paused.
    const std::string script = std::string(battletest::kToBattle) + "100 key SPACE\n" +
                               battletest::clickRestart(5140) + "5200 key SPACE\n";
    ASSERT_EQ(run.run({"--headless", "--frames", "7300", "--fixed-dt", "0.016", "--seed", "5",
                       "--input", run.writeFile("input.txt", script), "--trace", trace}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"battle", "wave", "mode"}),
              (std::vector<std::string>{
                  "mode\t0", "mode\t1", "mode\t3", "wave\t1", "battle\tstart forest_1", "wave\t2",
                  "wave\t3", "battle\tdefeat", "wave\t1", "battle\tstart forest_1", "wave\t2"}))
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
}
