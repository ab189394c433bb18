// End to end: a tournament battle, resumed from its save, ends without the
// tournament service this game lacks. The castle's fall opens no offer that
// nobody could answer: the castle gives up at once, the battle is lost, no
// result dialog waits and the game goes on to the mission selection. The
// battle's score is kept as the tournament's; the mission itself is neither
// advanced nor paid, and no battle save is left.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

TEST(ProgramTournamentEnd, ALostTournamentBattleLeavesWithoutAServiceToAnswer)
{
    zdtest::cProgramRunner run;
    ASSERT_EQ(
        run.run({"--headless", "--frames", "200", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("first.txt", std::string(battletest::kToBattle) + "100 key SPACE\n"),
                 "--user-dir", run.path("user")}),
        0)
        << run.output();
    ASSERT_TRUE(battletest::plantInts(run, {{"main_mission_opened", 10}}));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.tournament = true;
    save.castle.health = 2.0f;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));
    const std::string before =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");

    const std::string trace = run.path("trace.txt");
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n";
    ASSERT_EQ(run.run({"--headless", "--frames", "1400", "--fixed-dt", "0.05", "--seed", "11",
                       "--input", run.writeFile("second.txt", script), "--trace", trace,
                       "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> ending =
        zdtest::traceEvents(lines, {"battle", "mode", "castle"});
    ASSERT_GE(ending.size(), 2u) << lines;
    EXPECT_EQ(std::vector<std::string>(ending.end() - 2, ending.end()),
              (std::vector<std::string>{"battle\tdefeat", "mode\t2"}))
        << lines;
    EXPECT_EQ(lines.find("mission_over"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("level_fail_result"), std::string::npos) << lines;

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    // The castle tower's kills scored; the score restarts with a resumed
    // battle, so it is what this battle earned.
    const std::string score = battletest::profileValue(profile, "tournament_score_for_send");
    EXPECT_GT(std::atoi(score.c_str()), 0) << profile;
    for (const char* key : {"mission_forest_1_state", "mission_forest_1_stars",
                            "mission_forest_1_score", "finish_missions_count", "stars"})
        EXPECT_EQ(battletest::profileValue(profile, key), battletest::profileValue(before, key))
            << key << "\n"
            << profile;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
}
