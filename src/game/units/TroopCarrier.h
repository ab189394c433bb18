// The troops an enemy carries and releases after its death, one every
// delta_time seconds at the place where it died, each with the carrier's wave
// factors. Every enemy has one; most carry nothing (count 0).
#pragma once

#include "game/units/UnitRecord.h"
#include "game/units/WaveFactors.h"

#include <cstdint>

namespace Engine
{
class cXML;
}
class cEnemiesManager;

struct sTroopCarrier {
    // What every enemy's step reads first.
    bool released = false;
    int count = 0;
    uint32_t color = 0;
    int pathId = 0;
    float progress = 0.0f;
    float deltaTime = 0.0f;
    float timer = 0.0f;
    sWaveFactors factors;
    tUnitId troopUnitId = -1;

    // The unit element's "troop_carrier"; a carrier whose contain_id the
    // catalogue lacks carries nothing.
    void load(const Engine::cXML& unit, uint32_t argb);
    void release(int atPathId, float atProgress);
    void update(float dt, cEnemiesManager& manager);
    bool hasTroopsLeft() const { return count > 0; }
};
