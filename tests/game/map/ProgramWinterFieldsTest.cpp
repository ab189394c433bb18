// End to end: the second and third winter missions play on their own fields.
// A saved battle of each, resumed at its second wave and played at fast
// speed, loads its paths and its places without a complaint and brings its
// third wave; on OpenGL the second mission's field, with two towers built and
// the other places free, is compared with the kept picture.
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// The mission at its second wave, the castle out of reach of harm, an archer
// on the first place and a balista on the fourth.
sBattleSaveData winterMission(const std::string& mission)
{
    sBattleSaveData save;
    save.mission = mission;
    save.worldIndex = 1;
    save.wave = 1;
    save.castle.health = 100.0f;
    save.castle.invulnerability = {10000.0f, 10000.0f, 0.0f};
    save.money = 300;
    const struct {
        int type;
        const char* node;
        int place;
        float x, y;
    } towers[] = {{0, "archer", 0, 330, 240}, {2, "balista", 3, 400, 330}};
    for (const auto& planted : towers) {
        sSavedTower tower;
        tower.type = planted.type;
        tower.node = planted.node;
        tower.place = planted.place;
        tower.x = planted.x;
        tower.y = planted.y;
        tower.health = 1000.0f;
        save.towers.push_back(tower);
    }
    return save;
}

const char* const kWinterScript = "110 key 2\n";

} // namespace

TEST(ProgramWinterFields, EachWinterMissionLoadsItsFieldAndBringsItsWaves)
{
    for (const char* mission : {"winter_2", "winter_3"}) {
        SCOPED_TRACE(mission);
        zdtest::cProgramRunner run;
        ASSERT_TRUE(battletest::makeProfileWithSave(run, winterMission(mission)));
        const std::string script = std::string(battletest::kToSavedBattle) + kWinterScript;
        ASSERT_EQ(run.run({"--headless", "--frames", "1100", "--fixed-dt", "0.06", "--seed", "7",
                           "--input", run.writeFile("second.txt", script), "--trace",
                           run.path("trace.txt")}),
                  0)
            << run.output();
        const std::string trace = zdtest::readFile(run.path("trace.txt"));
        std::vector<std::string> events = zdtest::traceEvents(trace, {"battle", "wave"});
        events.resize(std::min<size_t>(events.size(), 3));
        EXPECT_EQ(events, (std::vector<std::string>{
                              "wave\t2", "battle\tstart " + std::string(mission), "wave\t3"}))
            << trace;
        EXPECT_EQ(trace.find("(EE)"), std::string::npos) << trace;
    }
}

TEST(ProgramWinterFieldsGl, TheSecondWinterMissionShowsItsOwnField)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, winterMission("winter_2")));
    const std::string script = std::string(battletest::kToSavedBattle) + kWinterScript;
    const std::string shot = run.path("battle.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "551", "--fixed-dt", "0.06", "--seed", "7", "--input",
              run.writeFile("second.txt", script), "--screenshot", "550:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/battle_winter_2.png"), "");
}
