// The factors of one wave group that scale the values of the enemies it
// spawns; the waves fill it from the group's attributes.
#pragma once

#include <cstdint>

// A troop carrier keeps a copy for its troops. factorPerk is read but used by
// nothing here.
struct sWaveFactors {
    float factorSpeedMove = 1.0f;
    float factorSpeedAttack = 1.0f;
    float factorHitPower = 1.0f;
    float factorHealth = 1.0f;
    float factorPerk = 1.0f;
    float factorMoney = 1.0f;
    float factorScore = 1.0f;
    int8_t boss = 0;
};
