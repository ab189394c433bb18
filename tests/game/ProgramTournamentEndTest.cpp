// End to end: a tournament battle, resumed from its save, without the
// tournament service. The castle's fall opens the tournament's resurrection
// offer and the battle waits for the answer. Declined, the castle gives up,
// the battle is lost, no result dialog waits (there is no service to show the
// places) and the game goes on to the mission selection; the battle's score is
// kept as the tournament's, the mission itself neither advanced nor paid, and
// no battle save is left. Paid, the coins go at once and the castle stands
// again, protected.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The offer's buttons (castle/resurect_dialogs/tournament_resurect_dialog.xml).
const char* const kPay = "390 374";
const char* const kGiveUp = "570 374";

class ProgramTournamentEnd : public ::testing::Test
{
  protected:
    // A new profile with that many coins, a tournament battle's save of the
    // first mission whose castle is about to fall, and the battle resumed:
    // the offer's button is tapped once it shows.
    std::string fallAndAnswer(const char* button, int coins)
    {
        EXPECT_EQ(
            run.run(
                {"--headless", "--frames", "200", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("first.txt", std::string(battletest::kToBattle) + "100 key SPACE\n"),
                 "--user-dir", run.path("user")}),
            0)
            << run.output();
        EXPECT_TRUE(battletest::plantInts(run, {{"main_mission_opened", 10}, {"coins", coins}}));
        sBattleSaveData save;
        save.mission = "forest_1";
        save.tournament = true;
        save.castle.health = 2.0f;
        EXPECT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));
        before = battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");

        const std::string trace = run.path("trace.txt");
        const std::string script = std::string(battletest::kToSavedBattle) +
                                   "110 key 2\n"
                                   "wait castle tournament resurrection offered\n"
                                   "40 click " +
                                   button + "\n";
        EXPECT_EQ(run.run({"--headless", "--frames", "1400", "--fixed-dt", "0.05", "--seed", "11",
                           "--input", run.writeFile("second.txt", script), "--trace", trace,
                           "--user-dir", run.path("user")}),
                  0)
            << run.output();
        return zdtest::readFile(trace);
    }
    std::string profile() const
    {
        return battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    }

    zdtest::cProgramRunner run;
    std::string before;
};

} // namespace

TEST_F(ProgramTournamentEnd, AGivenUpCastleLosesTheBattleWithoutAServiceToShowIt)
{
    const std::string lines = fallAndAnswer(kGiveUp, 500);
    std::vector<std::string> ending =
        zdtest::traceEvents(lines, {"battle", "mode", "castle", "dialog"});
    // The offer's closing effect may still run when the battle ends.
    ending.erase(std::remove(ending.begin(), ending.end(), "dialog\thidden tournament_resurect"),
                 ending.end());
    const auto offered =
        std::find(ending.begin(), ending.end(), "castle\ttournament resurrection offered");
    ASSERT_NE(offered, ending.end()) << lines;
    EXPECT_EQ(std::vector<std::string>(offered, ending.end()),
              (std::vector<std::string>{"castle\ttournament resurrection offered",
                                        "dialog\tshown tournament_resurect", "castle\tsurrendered",
                                        "battle\tdefeat", "mode\t2"}))
        << lines;
    EXPECT_EQ(lines.find("mission_over"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("level_fail_result"), std::string::npos) << lines;
    // Without the service the end reports nothing of the tournament.
    EXPECT_EQ(lines.find("complete_tournament_game"), std::string::npos) << lines;

    const std::string after = profile();
    // The castle tower's kills scored; the score restarts with a resumed
    // battle, so it is what this battle earned.
    const std::string score = battletest::profileValue(after, "tournament_score_for_send");
    EXPECT_GT(std::atoi(score.c_str()), 0) << after;
    for (const char* key : {"mission_forest_1_state", "mission_forest_1_stars",
                            "mission_forest_1_score", "finish_missions_count", "stars", "coins"})
        EXPECT_EQ(battletest::profileValue(after, key), battletest::profileValue(before, key))
            << key << "\n"
            << after;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
}

TEST_F(ProgramTournamentEnd, APaidOfferRaisesTheCastleProtected)
{
    const std::string lines = fallAndAnswer(kPay, 500);
    const std::vector<std::string> events =
        zdtest::traceEvents(lines, {"battle", "castle", "sound"});
    const auto offered =
        std::find(events.begin(), events.end(), "castle\ttournament resurrection offered");
    ASSERT_NE(offered, events.end()) << lines;
    // The layout's price and health: 98 coins for a castle at 60.
    const auto stands = std::find(offered, events.end(), "castle\tstands again 60");
    ASSERT_NE(stands, events.end()) << lines;
    EXPECT_NE(std::find(stands, events.end(), "sound\tstart_castle_protected"), events.end())
        << lines;
    EXPECT_NE(std::find(stands, events.end(), "castle\tmeteor rain 8"), events.end()) << lines;
    EXPECT_EQ(std::find(events.begin(), events.end(), "castle\tsurrendered"), events.end())
        << lines;
    EXPECT_EQ(std::find(events.begin(), events.end(), "battle\tdefeat"), events.end()) << lines;
    EXPECT_EQ(battletest::profileValue(profile(), "coins"), "402");
}
