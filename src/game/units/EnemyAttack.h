// An enemy's attack on towers: wait, search a tower within its range and
// sector, aim (pre_shoot), fire, recover (post_shoot), wait a full period.
// Only every shoot_period-th enemy of a unit owns one.
#pragma once

#include "Math.h"

#include <string>

namespace Engine
{
class cXML;
}
class cTowerBase;
class iEnemyBattle;

struct sEnemyAttack {
    enum eState : int { kWaiting = 0, kSearching = 1, kAiming = 2, kRecovering = 3 };

    Engine::cVector2 shooterPosition;
    // The angle to the target tower, also the centre of the search sector.
    float angle = 0.0f;
    float attackRadius = 50.0f;
    float timer = 0.0f;
    int state = kWaiting;
    float halfAttackSector = 180.0f;
    // 1 / attack_speed; attack_speed defaults to 0.05.
    float period = 20.0f;
    float preShoot = 0.5f;
    float postShoot = 0.5f;
    std::string bulletName;
    cTowerBase* target = nullptr;
    float powerFactor = 1.0f;

    // The keys of a unit's "cannon" element.
    void load(const Engine::cXML& cannon);
    // Runs the four states in order, so a state entered in one step is handled
    // by the next step in the same call. True while the enemy may walk (waiting
    // or searching), false while it stands and aims or recovers.
    bool update(float dt, iEnemyBattle* battle);
};
