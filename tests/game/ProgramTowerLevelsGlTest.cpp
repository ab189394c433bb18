// End to end on OpenGL (SDL's offscreen driver): a saved battle of the third
// forest mission, resumed and left paused, shows archers, mages and balistas
// at each of their three sub-levels side by side, each sub-level with its own
// look, and an archer with the experience for its next sub-level (bought in
// the shop) under the "ready to upgrade" mark. The picture is compared with
// the kept one.
#include "support/game/ProgramGlSupport.h"
#include "support/game/ShippedTowers.h"

#include <gtest/gtest.h>

TEST(ProgramTowerLevelsGl, EverySubLevelLooksItsOwnAndAReadyTowerShowsTheMark)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);

    zdtest::cProgramRunner run;
    sBattleSaveData save = battletest::guardedThirdMission(1, 300);
    // On the third mission's places: each kind's sub-levels side by side.
    save.towers = battletest::towersOnPlaces({{0, "archer", 230, 260, 0},
                                              {3, "mage", 420, 330, 1},
                                              {0, "archer", 440, 140, 1},
                                              {3, "mage", 600, 380, 2},
                                              {0, "archer", 300, 450, 0},
                                              {3, "mage", 620, 590, 0},
                                              {0, "archer", 780, 300, 2},
                                              {2, "balista", 780, 480, 2}},
                                             1000.0f);
    // The archer on place 4 is ready for its next sub-level.
    save.towers[4].experience = archer->m_experience[0] + 1.0f;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    ASSERT_TRUE(battletest::plantInts(run, {{"tower_0_level_0_sublevel", 2}}));

    const std::string shot = run.path("levels.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run,
        {"--frames", "161", "--fixed-dt", "0.016", "--seed", "7", "--input",
         run.writeFile("second.txt", battletest::kToSavedBattle), "--screenshot", "160:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/tower_levels.png"), "");
}
