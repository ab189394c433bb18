// End to end on OpenGL (SDL's offscreen driver): a saved battle of the third
// forest mission resumed at its second wave and played at fast speed shows
// waves of all three unit kinds (soldiers, technics, flyers with their
// shadows) walking the level's two paths over its map, with the battle
// camera fitted to the map and the speed controls in the top-right corner.
// The castle is saved invulnerable so that the picture does not depend on
// when it would fall. The picture is compared with the kept one.
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

TEST(ProgramBattleGl, WavesOfEveryKindWalkThePathsOfTheFittedMap)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, battletest::guardedThirdMission(1, 300)));
    battletest::expectResumedBattleLooksAsKept(run, 550, "game/battle_forest_3.png");
}
