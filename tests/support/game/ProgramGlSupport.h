// What the program's battle tests share besides the offscreen run and the
// golden pictures: a profile made by a first run that holds a planted battle
// save, the first mission saved one meteor away from its win, the third forest
// mission saved with a castle out of harm's reach, and
// its resumption at fast speed on OpenGL compared with a kept picture.
#pragma once

#include "support/ProgramData.h"
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

namespace battletest
{

// A first run into the first battle makes the profile; the save is planted
// as that profile's.
inline ::testing::AssertionResult makeProfileWithSave(zdtest::cProgramRunner& run,
                                                      const sBattleSaveData& save)
{
    const int code =
        run.run({"--headless", "--frames", "120", "--fixed-dt", "0.016", "--input",
                 run.writeFile("first.txt", kToBattle), "--user-dir", run.path("user")});
    if (code != 0)
        return ::testing::AssertionFailure() << "the first run ended with " << code << ":\n"
                                             << run.output();
    if (!plantSave(run, encodeBattleSave(save)))
        return ::testing::AssertionFailure() << "the first run made no profile";
    return ::testing::AssertionSuccess();
}

// The first mission saved at its first wave start in a profile made by a
// first run, and a copy of the data in which one meteor wins it: the data's
// folder, or empty (the failure recorded) when either could not be made.
inline std::string savedFirstMissionOneMeteorAway(zdtest::cProgramRunner& run)
{
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 0;
    save.castle.health = 100.0f;
    save.money = 100;
    const ::testing::AssertionResult made = makeProfileWithSave(run, save);
    if (!made) {
        ADD_FAILURE() << made.message();
        return {};
    }
    const std::string data = zdtest::weakFirstMissionData(run);
    if (data.empty() || !zdtest::replaceInFile(data + "/game/magic.xml", "explosion_damage=\"0.5\"",
                                               "explosion_damage=\"1\"")) {
        ADD_FAILURE() << "the shipped data no longer has what the one-meteor mission rewrites";
        return {};
    }
    return data;
}

// The third forest mission at this wave, the castle out of reach of harm so
// that what a run shows does not depend on when it would fall.
inline sBattleSaveData guardedThirdMission(int32_t wave, int32_t money)
{
    sBattleSaveData save;
    save.mission = "forest_3";
    save.wave = wave;
    save.castle.health = 100.0f;
    save.castle.invulnerability = {10000.0f, 10000.0f, 0.0f};
    save.money = money;
    return save;
}

// The planted battle of the third mission resumed at its second wave and,
// with key 2, out of the pause at fast speed on offscreen OpenGL, seeded, with
// a screenshot of frame `shotFrame` (the run's last): the third wave comes,
// and the screenshot matches tests/data/<golden>. Skips the calling test
// where no OpenGL context can be had.
inline void expectResumedBattleLooksAsKept(zdtest::cProgramRunner& run, int shotFrame,
                                           const std::string& golden)
{
    const std::string script = std::string(kToSavedBattle) + "110 key 2\n";
    const std::string shot = run.path("battle.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", std::to_string(shotFrame + 1), "--fixed-dt", "0.06", "--seed", "7",
              "--input", run.writeFile("second.txt", script), "--trace", run.path("trace.txt"),
              "--screenshot", std::to_string(shotFrame) + ":" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(zdtest::traceEvents(trace, {"battle", "wave"}),
              (std::vector<std::string>{"wave\t2", "battle\tstart forest_3", "wave\t3"}))
        << trace;
    // The top bar shows the third wave of the mission's.
    EXPECT_EQ(
        zdtest::gui::battleHudProblems(zdtest::gui::drawnOnScreenshot(trace, shot), "forest_3", 3),
        "")
        << zdtest::gui::drawnOnScreenshot(trace, shot).allTexts();
    // Units and particles move over the field; the HUD's top bar and bottom
    // row and the guide with its bubble stay still.
    EXPECT_EQ(zdtest::compareScreenWithGolden(
                  shot, golden, {{{0, 70, 960, 370}, 0.02}, {{0, 440, 560, 130}, 0.02}}),
              "");
}

} // namespace battletest
