// End to end: the game as shipped finds every piece it looks up by a name the
// data gives. Every mission of both worlds is resumed from a saved battle
// and played at fast speed, a new player goes from the splash through the
// profile, the first battle, its options and exit question to the world map,
// and a seeded random player taps through the other screens; none of these
// runs reports a warning or an error. A piece that
// cannot be found is reported once, naming its file and its name, so any
// such line fails here.
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// The warnings and errors of a trace ("debug" lines holding "(WW" or "(EE":
// some name their class, "(WW:guiButton::setState)"), one a line.
std::string reportedProblems(const std::string& trace)
{
    std::string problems;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line))
        if (line.find("\tdebug\t") != std::string::npos &&
            (line.find("(WW") != std::string::npos || line.find("(EE") != std::string::npos))
            problems += line + "\n";
    return problems;
}

TEST(ProgramNamedLookups, ProblemsAreTheTracesWarningsAndErrors)
{
    EXPECT_EQ(reportedProblems("3\tdebug\t(WW) Specified font 'x.fnt' not found.\n"
                               "4\tdebug\tplain note\n"
                               "5\tsound\t(WW) not a report\n"
                               "6\tdebug\t(EE) Texture file 'y.png' cannot be read.\n"
                               "7\tdebug\t(WW:guiButton::setState) it == m_groups.end()\n"),
              "3\tdebug\t(WW) Specified font 'x.fnt' not found.\n"
              "6\tdebug\t(EE) Texture file 'y.png' cannot be read.\n"
              "7\tdebug\t(WW:guiButton::setState) it == m_groups.end()\n");
}

// Freeze cast, the meteor armed and dropped on the field (so the spell
// buttons show their cooling and armed looks), then fast speed.
const char* const kSpellsAndSpeed = "110 key SPACE\n"
                                    "120 click 184 604\n"
                                    "130 click 40 604\n"
                                    "140 click 480 300\n"
                                    "150 key 2\n";

// Each mission at its second wave, its castle out of harm's reach, an archer
// on its first place, every spell open and every lesson learnt, played at
// fast speed until the third wave has come.
TEST(ProgramNamedLookups, EveryMissionOfBothWorldsFindsEveryPieceItNames)
{
    const struct {
        const char* mission;
        int32_t world;
    } missions[] = {{"forest_1", 0}, {"forest_2", 0}, {"forest_3", 0},
                    {"winter_1", 1}, {"winter_2", 1}, {"winter_3", 1}};
    for (const auto& [mission, world] : missions) {
        SCOPED_TRACE(mission);
        sBattleSaveData save;
        save.mission = mission;
        save.worldIndex = world;
        save.wave = 1;
        save.castle.health = 100.0f;
        save.castle.invulnerability = {10000.0f, 10000.0f, 0.0f};
        save.money = 300;
        save.towers = battletest::towersOnPlaces({{0, "archer", 0.0f, 0.0f}}, 1000.0f);
        zdtest::cProgramRunner run;
        ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
        ASSERT_TRUE(
            battletest::plantValues(run, {{"main_mission_opened", "10"},
                                          {"tutorial_complited", std::string(31, '1'), "String"}}));
        const std::string script = std::string(battletest::kToSavedBattle) + kSpellsAndSpeed +
                                   "wait wave 3\n" + "20 quit\n";
        ASSERT_EQ(run.run({"--headless", "--frames", "3000", "--fixed-dt", "0.06", "--seed", "7",
                           "--input", run.writeFile("second.txt", script), "--user-dir",
                           run.path("user"), "--trace", run.path("trace.txt")}),
                  0)
            << run.output();
        const std::string trace = zdtest::readFile(run.path("trace.txt"));
        ASSERT_NE(trace.find("\tbattle\tstart " + std::string(mission)), std::string::npos)
            << trace;
        EXPECT_NE(trace.find("\tmagic\tcast freeze"), std::string::npos) << trace;
        EXPECT_NE(trace.find("\tmagic\tcast meteor"), std::string::npos) << trace;
        EXPECT_EQ(reportedProblems(trace), "");
    }
}

TEST(ProgramNamedLookups, ANewPlayersWayToTheWorldMapFindsEveryPieceItNames)
{
    zdtest::cProgramRunner run;
    const std::string script = battletest::kToWorldMap + "wait mode 2\n20 quit\n";
    ASSERT_EQ(run.run({"--headless", "--frames", "1000", "--fixed-dt", "0.016", "--seed", "7",
                       "--input", run.writeFile("way.txt", script), "--user-dir", run.path("user"),
                       "--trace", run.path("trace.txt")}),
              0)
        << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(reportedProblems(trace), "");
}

// The screens a player reaches besides the battle (the main menu, profiles
// and their delete confirmation, credits, more games, options, the world
// map, briefings, the shop, the mission's end): a seeded random player taps
// through them, the same way every run.
TEST(ProgramNamedLookups, EveryScreenARandomPlayerReachesFindsEveryPieceItNames)
{
    for (const char* seed : {"3", "5"}) {
        SCOPED_TRACE(seed);
        zdtest::cProgramRunner run;
        ASSERT_EQ(run.run({"--headless", "--frames", "8000", "--fixed-dt", "0.05", "--seed", seed,
                           "--monkey", seed, "--user-dir", run.path("user"), "--trace",
                           run.path("trace.txt")}),
                  0)
            << run.output();
        const std::string trace = zdtest::readFile(run.path("trace.txt"));
        EXPECT_NE(trace.find("\tdialog\tshown "), std::string::npos) << trace;
        EXPECT_EQ(reportedProblems(trace), "");
    }
}

} // namespace
