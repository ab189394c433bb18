// End to end on offscreen OpenGL, in a mission of each world: enemy archers
// bring down an archer tower that stands on its place almost destroyed. The
// field shows every place on its world's ground; the fallen tower leaves its
// world's ruin on the place; the resurrection's button, pressed, lights the
// ruin with the spell's glow while the player aims; a press on the ruin raises
// the tower again. Each moment matches its kept picture.
#include "support/ProgramData.h"
#include "support/game/ArcherLessonBattle.h"
#include "support/game/ProgramGlSupport.h"
#include "support/game/ShippedTowers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct sWorldRun {
    const char* mission;
    int32_t worldIndex;
    // Place 2 of the level, where the enemy archers pass by: its position
    // on the field.
    float x, y;
    int32_t pathId;
    // The place on the screen (the battle camera's view of the field).
    int screenX, screenY;
    // A frame by which the archers have brought the tower down and the
    // dust of its fall has settled.
    int ruinFrame;
    const char* golden;
};

// The shipped data with the mission's every wave made of enemy archers on
// the path that passes by the place; empty when the level is not as expected.
std::string archersPassing(const zdtest::cProgramRunner& run, const sWorldRun& world)
{
    const std::string data = zdtest::copyBuiltData(run);
    const std::string wave = "<enemies><group00 enemy_id=\"archer\" path_id=\"" +
                             std::to_string(world.pathId) +
                             "\" start_time=\"0\" count=\"4\" delta_time=\"2\""
                             " factor_health=\"20\"/></enemies>";
    std::string waves;
    for (const char* name : {"wave01", "wave02", "wave03"})
        waves += std::string("<") + name + ">" + wave + "</" + name + ">";
    return zdtest::replaceWaves(data + "/game/worlds/" + world.mission + ".xml", waves)
               ? data
               : std::string();
}

// At fast speed the glow is at its brightest about this long after the
// resurrection's button is pressed.
constexpr int kGlowFrames = 16;

class ProgramRuinsGl : public ::testing::TestWithParam<sWorldRun>
{
};

TEST_P(ProgramRuinsGl, AFallenTowerLeavesItsWorldsRuinThatTheResurrectionRaises)
{
    const sWorldRun& world = GetParam();
    zdtest::cProgramRunner run;
    const std::string data = archersPassing(run, world);
    ASSERT_FALSE(data.empty());
    const zdtest::cShippedTowers hierarchy;
    ASSERT_NE(hierarchy.root(0), nullptr);
    sBattleSaveData save = battletest::guardedThirdMission(0, 0);
    save.mission = world.mission;
    save.worldIndex = world.worldIndex;
    // An archer on the place, at a twentieth of its health.
    sSavedTower archer = battletest::archerOnPlaceTwo(hierarchy.root(0)->m_health[0] * 0.05f);
    archer.x = world.x;
    archer.y = world.y;
    save.towers.push_back(archer);
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    // The spells' missions reached and every lesson learnt.
    ASSERT_TRUE(
        battletest::plantValues(run, {{"main_mission_opened", "10"},
                                      {"tutorial_complited", std::string(31, '1'), "String"}}));

    const int armAt = world.ruinFrame;
    const int raiseAt = armAt + 20;
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n" +
                               std::to_string(armAt) + " click 112 604\n" +
                               std::to_string(raiseAt) + " click " + std::to_string(world.screenX) +
                               " " + std::to_string(world.screenY) + "\n";
    const std::string trace = run.path("trace.txt");
    const std::string field = run.path("field.png");
    const std::string ruin = run.path("ruin.png");
    const std::string glow = run.path("glow.png");
    const std::string raised = run.path("raised.png");
    const zdtest::sOffscreenRun result =
        zdtest::runOffscreen(run, {"--frames",     std::to_string(raiseAt + 41),
                                   "--fixed-dt",   "0.016",
                                   "--seed",       "5",
                                   "--data",       data,
                                   "--input",      run.writeFile("second.txt", script),
                                   "--trace",      trace,
                                   "--screenshot", "112:" + field,
                                   "--screenshot", std::to_string(armAt - 1) + ":" + ruin,
                                   "--screenshot", std::to_string(armAt + kGlowFrames) + ":" + glow,
                                   "--screenshot", std::to_string(raiseAt + 40) + ":" + raised,
                                   "--user-dir",   run.path("user")});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();

    const std::string lines = zdtest::readFile(trace);
    // The button takes the press only while a ruin lies on the field.
    EXPECT_EQ(zdtest::traceEvents(lines, {"magic"}),
              (std::vector<std::string>{"magic\tarm resurrection", "magic\tcast resurrection"}))
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("(WW)"), std::string::npos) << lines;
    const std::string golden = std::string("game/towers/") + world.golden;
    EXPECT_EQ(zdtest::compareScreenWithGolden(field, golden + "_field.png"), "");
    // The place and what stands around it; enemies may walk through.
    const zdtest::gui::sPictureArea around{static_cast<uint32_t>(world.screenX - 100),
                                           static_cast<uint32_t>(std::max(0, world.screenY - 80)),
                                           200, 150};
    for (const auto& [shot, name] : {std::pair{ruin, "_ruin.png"}, std::pair{glow, "_glow.png"},
                                     std::pair{raised, "_raised.png"}})
        EXPECT_EQ(zdtest::gui::compareWithGolden(shot, around,
                                                 std::filesystem::path(zdtest::sourceDir()) /
                                                     "tests" / "data" / (golden + name)),
                  "")
            << name;
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ProgramRuinsGl,
    ::testing::Values(sWorldRun{"forest_3", 0, 440, 140, 1, 408, 78, 880, "ruin_forest"},
                      sWorldRun{"winter_1", 1, 480, 250, 1, 448, 188, 960, "ruin_snow"}),
    [](const auto& test) { return std::string(test.param.golden); });

} // namespace
