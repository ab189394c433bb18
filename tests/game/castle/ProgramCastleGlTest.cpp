// End to end on offscreen OpenGL: a battle of each terrain resumed with
// every castle upgrade bought, at levels of their own. The upgrades' emblems
// stand as a row of signs on the castle's place in front of the stockade,
// each showing its bought level, with the keep, its towers, its gate and the
// castle tower in plain sight; the field matches its kept picture. The forest
// is played in English, the snow in Russian.
#include "support/game/CastleEmblems.h"
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

// The profile has learnt every lesson, so no lesson covers the field.
bool learnEveryLesson(const zdtest::cProgramRunner& run)
{
    return battletest::plantValues(run, {{"tutorial_complited", std::string(31, '1'), "String"}});
}

} // namespace

TEST(ProgramCastleGl, TheBoughtUpgradesStandAsSignsInFrontOfTheKeep)
{
    const struct {
        const char* mission;
        int world;
        const char* terrain;
        const char* language;
        const char* golden;
    } cases[] = {{"forest_1", 0, "forest", "LANG=C.UTF-8", "game/castle/emblems_forest.png"},
                 {"winter_1", 1, "snow", "LANG=ru_RU.UTF-8", "game/castle/emblems_snow_ru.png"}};
    // Upgrade type -> bought level; the stockade (2) stands whole.
    const std::map<int, int> levels{{0, 3}, {1, 2}, {2, 3}, {3, 1}, {4, 2}, {5, 3}};
    for (const auto& planted : cases) {
        SCOPED_TRACE(planted.mission);
        zdtest::cProgramRunner run;
        sBattleSaveData save;
        save.mission = planted.mission;
        save.worldIndex = planted.world;
        save.castle.health = 100.0f;
        save.castle.invulnerability = {10000.0f, 10000.0f, 0.0f};
        save.castle.stockadePoints = 70;
        save.money = 100;
        ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
        ASSERT_TRUE(learnEveryLesson(run));
        std::map<std::string, int> values{{"main_mission_opened", 10}};
        for (const auto& [type, level] : levels)
            values["castle_upgrade_" + std::to_string(type) + "_level"] = level;
        ASSERT_TRUE(battletest::plantInts(run, values));

        const std::string trace = run.path("trace.txt");
        const std::string shot = run.path("castle.png");
        const int code = run.runWithEnvironment(
            {planted.language, "SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"},
            {"--frames", "161", "--fixed-dt", "0.05", "--seed", "7", "--input",
             run.writeFile("second.txt", battletest::kToSavedBattle), "--trace", trace,
             "--screenshot", "160:" + shot, "--user-dir", run.path("user")});
        if (code != 0 && run.output().find("OpenGL") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context here: " << run.output();
        ASSERT_EQ(code, 0) << run.output();
        const std::string lines = zdtest::readFile(trace);
        EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
        EXPECT_EQ(battletest::castleEmblemProblems(zdtest::gui::drawnOnScreenshot(lines, shot),
                                                   planted.mission, planted.terrain, levels),
                  "")
            << lines;
        EXPECT_EQ(zdtest::compareScreenWithGolden(shot, planted.golden), "");
    }
}
