// End to end on OpenGL (SDL's offscreen driver): a saved battle of the third
// forest mission with two hurt towers, resumed at its second wave and played
// at fast speed, shows the battle interface: the info panel with the castle's
// health, the battle money, the wave count and the result bar, and the
// towers' health bars tinted by their damage with their hearts beside them.
// The castle is saved invulnerable so that the picture does not depend on
// when it would fall. The picture is compared with the kept one.
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

TEST(ProgramHudGl, BarsAndInfoPanelOfABattleInProgress)
{
    zdtest::cProgramRunner run;
    sBattleSaveData save = battletest::guardedThirdMission(1, 300);
    // An archer at half of its health (120) and a second one at a third, hurt
    // enough to burn and to tint its bar but not to fall before the picture,
    // on the places beside the paths.
    const struct {
        int place;
        float x, y, health;
    } towers[] = {{1, 420.0f, 330.0f, 60.0f}, {3, 600.0f, 380.0f, 40.0f}};
    for (const auto& t : towers) {
        sSavedTower tower;
        tower.type = 0;
        tower.node = "archer";
        tower.place = t.place;
        tower.x = t.x;
        tower.y = t.y;
        tower.health = t.health;
        tower.experience = 20.0f;
        save.towers.push_back(tower);
    }
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    // The hurt archers would start the repair lesson, which pauses the battle.
    ASSERT_TRUE(battletest::markTowerLessonsLearnt(run));
    battletest::expectResumedBattleLooksAsKept(run, 650, "game/battle_hud_forest_3.png");
}
