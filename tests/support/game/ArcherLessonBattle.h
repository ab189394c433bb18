// The battle of the tower lessons: the third forest mission whose every wave
// is enemy archers on the upper path, the one that passes below place 2, and
// a saved archer standing on that place.
#pragma once

#include "support/ProgramData.h"
#include "support/game/ProgramGlSupport.h"

#include <string>

namespace battletest
{

// The shipped data with those waves; empty when the level was not as expected.
inline std::string archersOnTheUpperPath(const zdtest::cProgramRunner& run)
{
    const std::string data = zdtest::copyBuiltData(run);
    const std::string wave = "<enemies><group00 enemy_id=\"archer\" path_id=\"1\""
                             " start_time=\"0\" count=\"4\" delta_time=\"2\""
                             " factor_health=\"20\"/></enemies>";
    std::string waves;
    for (const char* name : {"wave01", "wave02", "wave03", "wave04"})
        waves += std::string("<") + name + ">" + wave + "</" + name + ">";
    return zdtest::replaceWaves(data + "/game/worlds/forest_3.xml", waves) ? data : std::string();
}

// A saved archer of the first level on place 2 (440, 140), the place below the
// upper path.
inline sSavedTower archerOnPlaceTwo(float health)
{
    sSavedTower tower;
    tower.type = 0;
    tower.node = "archer";
    tower.place = 2;
    tower.x = 440.0f;
    tower.y = 140.0f;
    tower.health = health;
    return tower;
}

} // namespace battletest
