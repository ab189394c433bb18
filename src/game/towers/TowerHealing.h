// The effect a tower heals under while the repair spell works on it.
#pragma once

#include <string>

// For that many seconds of healing: "tower_healing_" + the seconds as a
// stream writes them + "sec" (5 seconds: tower_healing_5sec).
std::string towerHealingEffectName(float seconds);
