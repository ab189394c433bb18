// What guns and projectiles need of the running battle: the enemies, the
// bullets manager, the towers (alive or not, their node, bonuses, experience
// share, hits) and the castle, the values a tower-hierarchy node gives a shot,
// the sounds and the game speed. The battle scene installs one implementation
// while a battle runs; tests install a small fake. Keeping these behind one
// interface lets guns and projectiles be built and tested apart from the
// towers' and the castle's own code, which they only ever reach through here.
#pragma once

#include "Math.h"
#include "game/units/EnemiesManager.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Engine
{
struct sSoundHandle;
}
class cBulletsManager;
class cEnemyBase;
class cNode;
class cTowerBase;
class iTarget;

// The values of one tower-hierarchy node at one sub-level that a shot reads.
// Lists are borrowed from the battle and stay valid until its next
// getShotValues call; an empty or null list reads as "no value"
// (coefficient 0, no slow, no explosion). The hit-coefficient row is the one of the sub-level,
// clamped to the rows the node has.
struct sShotValues {
    float attackRadius = 0.0f;
    float slow = 1.0f;
    float slowTime = 0.0f;
    float slowProbability = 0.0f;
    float critChance = 0.0f;
    float critKoef = 1.0f;
    float dotDamage = 0.0f;
    float dotTime = 0.0f;
    float killChance = 0.0f;
    float explodeChance = 0.0f;
    float explodeDamage = 0.0f;
    // One per unit id, read modulo their number.
    const std::vector<float>* hitCoefficients = nullptr;
    const std::vector<float>* slowPerUnit = nullptr;
    const std::vector<float>* explodeChancePerUnit = nullptr;
    // Nine per-unit coefficients of a kill explosion.
    const std::vector<float>* explosionCoefficients = nullptr;
};

// Reads a per-unit list: value of unit id modulo the list's size, 0 when empty.
float perUnitValue(const std::vector<float>* values, int unitId);

class iBulletsBattle
{
  public:
    // Kinds of applyTowerBonuses.
    enum eBonusKind : int { kAttackSpeed = 0, kDamage = 1, kRange = 2, kCastleOnly = 3 };

    virtual ~iBulletsBattle() = default;

    virtual cEnemiesManager* getEnemies() const = 0;
    virtual cBulletsManager* getBullets() const = 0;

    // False (out untouched) without a node.
    virtual bool getShotValues(const cNode* node, unsigned level, sShotValues& out) const = 0;

    virtual const cNode* getTowerNode(const cTowerBase* tower) const = 0;
    // The tower of the towers manager (live or destroyed) that is this
    // target, or null: found by comparing pointers, so a target that is gone
    // is never read.
    virtual cTowerBase* asTower(iTarget* target) const = 0;
    // The tower is one of the towers manager's, live or destroyed.
    virtual bool isTowerAlive(const cTowerBase* tower) const = 0;
    virtual float applyTowerBonuses(float value, int kind, const cTowerBase* tower) const = 0;
    // What the tower's experience gains are multiplied by.
    virtual void setExperienceFactor(cTowerBase* tower, float factor) = 0;
    // The enemies manager's choice for a gun of that tower, leaving out the
    // targets of the tower's other guns unless sharing is allowed.
    virtual cEnemyBase* findTargetForGun(const cTowerBase* tower, const tEnemyList& taken,
                                         bool allowShared) = 0;
    virtual size_t getLiveTowerCount() const = 0;
    virtual cTowerBase* getLiveTower(size_t index) const = 0;
    virtual Engine::cVector2 getTowerPosition(const cTowerBase* tower) const = 0;
    virtual void hitTower(cTowerBase* tower, float damage) = 0;
    // Nothing without a castle.
    virtual void hitCastle(float power) = 0;

    virtual bool isFastSpeed() const = 0;
    // The current world type's effects postfix, empty for none.
    virtual const std::string& getEffectsPostfix() const = 0;
    virtual bool hasSound(const std::string& name) const = 0;
    virtual Engine::sSoundHandle* playSound(const std::string& name, bool loop) = 0;
    virtual void stopSound(Engine::sSoundHandle* handle) = 0;
};

// A developer message of damage and experience (channel 0 of the overlay);
// formatted only while that channel is shown.
void devMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The battle that guns and projectiles see, or null outside a battle.
iBulletsBattle* getBulletsBattle();
void setBulletsBattle(iBulletsBattle* battle);
