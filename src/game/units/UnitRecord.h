// What every enemy of one unit id shares: one record per unit id, nine in all,
// alive from start to exit and rewritten by every unit element read (all
// enemies of a unit come from the same element, so the values stay the same).
// The enemy itself holds only what differs between two enemies of one unit.
//
// A unit id (0 to 8, the "internal_id" of game/units.xml) is not the unit's
// kind (0 soldier, 1 technics, 2 air): several ids share a kind.
#pragma once

#include "Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using tUnitId = int8_t;

inline constexpr int kUnitIdCount = 9;
inline constexpr int kBossValueCount = 5;
// A unit's kind; drawing puts air units last. A kind above kUnitAir is no
// enemy at all.
enum eUnitKind : int8_t { kUnitSoldier = 0, kUnitTechnics = 1, kUnitAir = 2, kUnitNone = 3 };

inline bool isValidUnitId(int id)
{
    return id >= 0 && id < kUnitIdCount;
}

// The self radius of a unit element that gives none.
inline constexpr float kStartSelfRadius = 45.0f;

struct sUnitRecord {
    float selfRadius = kStartSelfRadius;
    float trackDelta = 10.0f;
    Engine::cVector2 healthDelta;
    std::string trackName;
    // Particle names of the effects drawn behind and in front of the unit.
    std::string effectBack;
    std::string effectFront;
    uint32_t freezeColor = 0;
    float damageToBase = 3.0f;
    float attackTime = 3.0f;
    float lengthAttack = 0.0f;
    std::string bulletName;
    float preShoot = 0.0f;
    // Score of a kill by boss value (0 ordinary, 1 to 4 the boss variants);
    // filled once, while the first value is still -1.
    std::vector<float> scores = std::vector<float>(kBossValueCount, -1.0f);

    // The score of a kill for a boss value; 0 when the list has no entry for it.
    float getScore(int boss) const;
};

// The record of a unit id; ids outside 0 to 8 give a shared record of start
// values that no unit element writes.
sUnitRecord& getUnitRecord(int unitId);
// The largest self radius of any unit id (the start value included, which
// ids outside 0 to 8 have); range queries widen their bands by it.
float getLargestSelfRadius();
// Back to the start values, for tests that read units from fresh documents.
void resetUnitRecords();

// Enemies created per unit id since the last cleared battle; every
// shoot_period-th one of a unit can attack towers.
unsigned takeShootCounter(int unitId);
void resetShootCounters();
