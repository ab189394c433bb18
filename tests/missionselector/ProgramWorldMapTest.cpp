// End to end: the game itself, headless, seeded and with a fixed frame time,
// takes a new player from the menu to the world map, through the first
// mission's briefing into its battle. The forest passed opens the second
// world whatever its stars, and no gate is drawn, even when the data's app
// settings carry a "star_gates" key. On offscreen OpenGL the world map and
// the briefing match their kept pictures.
#include "support/BuildPaths.h"
#include "support/ProgramData.h"
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/missionselector/LevelEnemies.h"
#include "support/ui/GoldenPictureScreens.h"

#include "graphics/ImageDecoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <map>
#include <string>
#include <vector>

namespace
{

// A later start: splash, Play (the world map), then the map dragged one page
// on, to the second world.
const char* const kToSecondWorld = "12 click 480 320\n"
                                   "70 click 480 302\n"
                                   "110 move 800 300\n"
                                   "111 down\n"
                                   "113 move 700 300\n"
                                   "115 move 550 300\n"
                                   "117 move 400 300\n"
                                   "119 move 300 300\n"
                                   "121 up\n";

// The world map's pages meet at their edges with nothing drawn across: no
// grey strip at the left or right edge of a page (column x0 to x0 + 15).
std::string seamProblems(const std::string& shot, uint32_t x0)
{
    const std::vector<uint8_t> png = zdtest::gui::readPictureFile(shot);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> bgra;
    Engine::decodePngFamily(png.data(), png.size(), w, h, bgra);
    if (w != 960 || h != 640)
        return "the picture is not 960 x 640";
    size_t grey = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = x0; x < x0 + 16; ++x) {
            const uint8_t* p = bgra.data() + (size_t(y) * w + x) * 4;
            const int b = p[0], g = p[1], r = p[2];
            if (r > 90 && std::abs(r - g) < 14 && std::abs(g - b) < 20 && r < 200)
                ++grey;
        }
    // A strip down the page is about 16 x 640 pixels; trees, the road and
    // the buttons' shades make a few.
    return grey < 16 * 640 / 10 ? std::string()
                                : std::to_string(grey) + " grey pixels at the edge x " +
                                      std::to_string(x0) + " of " + shot;
}

// The mission states as the battle leaves them after wins.
bool plantStates(const zdtest::cProgramRunner& run, const std::map<std::string, int>& states)
{
    std::map<std::string, int> values;
    for (const auto& [mission, state] : states)
        values["mission_" + mission + "_state"] = state;
    return battletest::plantInts(run, values);
}

TEST(ProgramWorldMap, ANewPlayerGoesFromTheMapThroughTheBriefingIntoTheFirstBattle)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    const std::string script = std::string(battletest::kToWorldMap) +
                               "# the first mission's button, then the briefing's start\n"
                               "160 click 160 470\n"
                               "200 click 480 452\n";
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "260", trace, script)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"mode", "battle"}),
              (std::vector<std::string>{"mode\t0", "mode\t1", "mode\t3", "battle\tstart forest_1",
                                        "mode\t2", "mode\t3", "battle\tstart forest_1"}))
        << lines;
    const std::vector<std::string> dialogs = zdtest::traceEvents(lines, {"dialog"});
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "dialog\tshown briefing"), dialogs.end())
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    // The shipped settings hold every setting this way reads: none is
    // reported missing.
    EXPECT_EQ(lines.find("(WW) App setting"), std::string::npos) << lines;
}

// The arguments with more appended.
std::vector<std::string> plus(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

struct sGatelessMap {
    bool russian;
    // The game's data copied with a "star_gates" key in its app settings.
    bool starGatesSetting;
};

class ProgramWorldMapWithoutGates : public ::testing::TestWithParam<sGatelessMap>
{
};

// The star gates wait for the player state alone, which nothing sets: the
// forest passed with 3 of its 9 stars opens the second world's first
// mission, no gate stands in front of it, and its button leads to the
// briefing. A data pack whose app settings carry a "star_gates" key turns no
// gate on either: its page looks as with the shipped data.
TEST_P(ProgramWorldMapWithoutGates, ThePassedForestOpensTheSecondWorldWithoutAGate)
{
    const bool russian = GetParam().russian;
    const std::string language = russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8";
    zdtest::cProgramRunner run;
    std::vector<std::string> data;
    if (GetParam().starGatesSetting) {
        const std::string copy = zdtest::copyBuiltData(run);
        ASSERT_TRUE(zdtest::replaceInFile(copy + "/common/app_settings.xml",
                                          "coins_for_open_gate=\"",
                                          "star_gates=\"1\" coins_for_open_gate=\""));
        data = {"--data", copy};
    }
    ASSERT_EQ(
        run.runWithEnvironment(
            {language}, plus(zdtest::headlessArgs(run, "150", "", battletest::kToWorldMap), data)),
        0)
        << run.output();
    ASSERT_TRUE(plantStates(run, {{"forest_1", 4}, {"forest_2", 4}, {"forest_3", 4}}));
    const std::string trace = run.path("trace.txt");
    const std::string secondPage = run.path("second_page.png");
    const std::string script = std::string(kToSecondWorld) + "170 click 240 470\n";
    const int code = run.runWithEnvironment(
        {language, "SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"},
        plus({"--frames", "220", "--fixed-dt", "0.016", "--seed", "5", "--input",
              run.writeFile("input.txt", script), "--trace", trace, "--screenshot",
              "165:" + secondPage, "--user-dir", run.path("user")},
             data));
    const bool noOpenGl = code != 0 && run.output().find("OpenGL") != std::string::npos;
    if (noOpenGl)
        ASSERT_EQ(run.runWithEnvironment(
                      {language}, plus(zdtest::headlessArgs(run, "220", trace, script), data)),
                  0)
            << run.output();
    else
        ASSERT_EQ(code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_NE(lines.find("\tmission\tclick winter_1"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\tdialog\tshown briefing"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("\tdialog\tshown lack_stars_to_new_level"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    if (noOpenGl)
        return;
    // The second world's first mission is drawn open, with no gate and no
    // count of the forest's stars before it.
    const zdtest::gui::sDrawnScreen page = zdtest::gui::drawnOnScreenshot(lines, secondPage);
    EXPECT_EQ(page.countPictures("missionselector/gate.png"), 0u) << page.allTexts();
    EXPECT_FALSE(page.hasText("3/6")) << page.allTexts();
    EXPECT_EQ(seamProblems(secondPage, 0), "");
    EXPECT_EQ(zdtest::gui::titleProblems(page, "world_winter", russian), "") << page.allTexts();
    EXPECT_EQ(
        zdtest::gui::compareWithGolden(
            secondPage, {0, 0, 960, 640},
            std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "missionselector" /
                (russian ? "world_map_second_open_ru.png" : "world_map_second_open.png"),
            zdtest::gui::looseAround({0, 0, 960, 640}, 960, 640, 0.01)),
        "");
}

INSTANTIATE_TEST_SUITE_P(Data, ProgramWorldMapWithoutGates,
                         ::testing::Values(sGatelessMap{false, false}, sGatelessMap{true, false},
                                           sGatelessMap{false, true}),
                         [](const ::testing::TestParamInfo<sGatelessMap>& tested) {
                             return std::string(tested.param.russian ? "Russian" : "English") +
                                    (tested.param.starGatesSetting ? "WithAStarGatesSetting" : "");
                         });

TEST(ProgramWorldMap, TheMapAndTheBriefingLookAsKept)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    const std::string mapShot = run.path("map.png");
    const std::string briefingShot = run.path("briefing.png");
    const std::string script = std::string(battletest::kToWorldMap) +
                               "# the first mission's briefing\n160 click 160 470\n";
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "230", "--fixed-dt", "0.016", "--seed", "5", "--input",
              run.writeFile("input.txt", script), "--trace", trace, "--screenshot",
              "150:" + mapShot, "--screenshot", "220:" + briefingShot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    // The briefing shows what the first mission's waves send: the picture
    // below is only right when this is.
    const std::string prefix = "briefing\tenemies forest_1 ";
    std::vector<std::string> shown;
    for (const std::string& line : zdtest::traceEvents(zdtest::readFile(trace), {"briefing"}))
        if (line.rfind("briefing\tenemies ", 0) == 0)
            shown.push_back(line);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].rfind(prefix, 0), 0u) << shown[0];
    EXPECT_EQ(zdtest::missions::parseBriefingEnemies(shown[0].substr(prefix.size())),
              zdtest::missions::enemiesOfLevel("forest_1"))
        << shown[0];
    // The pictures show the campaign's buttons and the waves' enemies.
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::gui::worldMapProblems(zdtest::gui::drawnOnScreenshot(lines, mapShot), false),
              "");
    EXPECT_EQ(seamProblems(mapShot, 944), "");
    EXPECT_EQ(zdtest::gui::titleProblems(zdtest::gui::drawnOnScreenshot(lines, mapShot),
                                         "world_forest", false),
              "");
    EXPECT_EQ(zdtest::gui::briefingProblems(zdtest::gui::drawnOnScreenshot(lines, briefingShot),
                                            "forest_1"),
              "");
    const std::filesystem::path goldens =
        std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "missionselector";
    EXPECT_EQ(zdtest::gui::compareWithGolden(mapShot, {0, 0, 960, 640}, goldens / "world_map.png"),
              "");
    EXPECT_EQ(
        zdtest::gui::compareWithGolden(briefingShot, {200, 96, 570, 392}, goldens / "briefing.png"),
        "");
}

} // namespace
