// The battle the program tests buy beside a standing tower in: the second
// winter mission at its first wave, the castle guarded, 500 money, and a flame
// tower on place 5. On screen the buy menu of place 7 (608 496) shows its
// archer's button at 574 430, over the flame tower, whose pop-up opens at a
// tap on 548 426.
#pragma once

#include "support/game/ProgramGlSupport.h"

namespace battletest
{

inline sBattleSaveData secondWinterWithFlameTower()
{
    sBattleSaveData save = guardedThirdMission(0, 500);
    save.mission = "winter_2";
    sSavedTower flame;
    flame.type = 1;
    flame.node = "flame";
    flame.place = 5;
    flame.x = 580;
    flame.y = 490;
    flame.health = 100.0f;
    save.towers.push_back(flame);
    return save;
}

} // namespace battletest
