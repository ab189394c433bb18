// End to end on offscreen OpenGL: the boss wave of a forest and of a winter
// mission, resumed from a save, in English and in Russian. The boss walks in
// under its label, the title above the name, in the desktop's language; the
// label walks on with the boss (both lines by the same step between two
// frames) and stays inside the screen. Before, while the boss still walks
// towards the screen's left side, its label goes with it instead of waiting at
// the edge. A frame matches its kept picture; the forest's is taken while its
// boss walks in along the top edge of the screen, its label under its feet
// then, clear of the counters along the top.
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{

struct sBossLabelCase {
    const char* mission;
    int32_t wave;
    const char* language;
    const char* title;
    const char* name;
    const char* golden;
    // The frame the kept picture shows: the forest's boss walking the top
    // edge of the screen.
    int goldenFrame;
};

const sBossLabelCase kBossLabelCases[] = {
    {"forest_3", 4, "en", "Warlord", "Ogre chief", "game/boss_label_forest_3.png", 200},
    {"forest_3", 4, "ru", "Военачальник", "Вождь огров", "game/boss_label_forest_3_ru.png", 200},
    {"winter_1", 3, "en", "Frost lord", "Ogre chief", "game/boss_label_winter_1.png", 290},
    {"winter_1", 3, "ru", "Владыка стужи", "Вождь огров", "game/boss_label_winter_1_ru.png", 290},
};

// Where the text was last drawn on the shot, and the box its glyphs cover.
struct sLabelPart {
    zdtest::gui::sDrawnItem at;
    zdtest::gui::sDrawnInk ink;
};

std::optional<sLabelPart> labelPart(const zdtest::gui::sDrawnScreen& screen,
                                    const std::string& text)
{
    std::optional<sLabelPart> part;
    for (const zdtest::gui::sDrawnItem& item : screen.texts)
        if (item.what == text)
            part = sLabelPart{item, {}};
    if (part)
        for (const zdtest::gui::sDrawnInk& ink : screen.inks)
            if (ink.what == text)
                part->ink = ink;
    return part;
}

class ProgramBossLabelGl : public testing::TestWithParam<sBossLabelCase>
{
};

} // namespace

TEST_P(ProgramBossLabelGl, TheBossWalksUnderItsLabelInTheDesktopsLanguage)
{
    const sBossLabelCase& c = GetParam();
    zdtest::cProgramRunner run;
    sBattleSaveData save = battletest::guardedThirdMission(c.wave, 0);
    save.mission = c.mission;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));

    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n";
    const std::string trace = run.path("trace.txt");
    // Off the screen's left side at the first two frames, on it after.
    const std::vector<int> frames = {142, 148, 200, 250, 290};
    constexpr size_t kOnScreen = 2;
    std::vector<std::string> shots;
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen",
                                            "LSAN_OPTIONS=detect_leaks=0"};
    environment.push_back(std::string("LC_ALL=") +
                          (std::string(c.language) == "ru" ? "ru_RU.UTF-8" : "en_US.UTF-8"));
    std::vector<std::string> args = {
        "--frames", "291", "--fixed-dt", "0.06",
        "--seed",   "7",   "--input",    run.writeFile("second.txt", script),
        "--trace",  trace, "--user-dir", run.path("user")};
    for (const int frame : frames) {
        shots.push_back(run.path("shot" + std::to_string(frame) + ".png"));
        args.insert(args.end(), {"--screenshot", std::to_string(frame) + ":" + shots.back()});
    }
    const int code = run.runWithEnvironment(environment, args);
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();

    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"language"}),
              std::vector<std::string>{std::string("language\t") + c.language})
        << lines;
    EXPECT_EQ(lines.find("named enemies show no labels"), std::string::npos) << lines;
    std::vector<sLabelPart> names;
    std::vector<sLabelPart> titles;
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
        const std::optional<sLabelPart> title = labelPart(screen, c.title);
        const std::optional<sLabelPart> name = labelPart(screen, c.name);
        ASSERT_TRUE(title && name) << screen.allTexts();
        // The title over the name, apart, both inside the screen once the
        // boss is on it.
        EXPECT_LE(title->ink.bottom, name->ink.top)
            << title->ink.describe() << " " << name->ink.describe();
        if (names.size() >= kOnScreen) {
            for (const sLabelPart* part : {&*title, &*name})
                EXPECT_TRUE(part->ink.inside(0, 0, 960, 640)) << part->ink.describe();
        }
        names.push_back(*name);
        titles.push_back(*title);
    }
    // The boss walks on between two frames, and both lines go with it: off
    // the screen as on it.
    for (const size_t later : {size_t(1), shots.size() - 1}) {
        SCOPED_TRACE(shots[later]);
        const int dx = names[later].at.x - names[later - 1].at.x;
        const int dy = names[later].at.y - names[later - 1].at.y;
        EXPECT_GT(std::abs(dx) + std::abs(dy), 4) << "the label stood still";
        EXPECT_NEAR(titles[later].at.x - titles[later - 1].at.x, dx, 1);
        EXPECT_NEAR(titles[later].at.y - titles[later - 1].at.y, dy, 1);
    }
    // The top row of counters is compared pixel for pixel: a label lying
    // under it shows there.
    const auto kept = std::find(frames.begin(), frames.end(), c.goldenFrame);
    ASSERT_NE(kept, frames.end());
    EXPECT_EQ(zdtest::compareScreenWithGolden(shots[size_t(kept - frames.begin())], c.golden,
                                              {{{0, 70, 960, 490}, 0.02}}),
              "");
}

INSTANTIATE_TEST_SUITE_P(BothWorldsBothLanguages, ProgramBossLabelGl,
                         testing::ValuesIn(kBossLabelCases),
                         [](const testing::TestParamInfo<sBossLabelCase>& param) {
                             return std::string(param.param.mission) + "_" + param.param.language;
                         });
