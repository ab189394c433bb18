// What enemies need of the running battle: the score, the money, kills, the
// castle, the towers and the footprints. The battle scene supplies it to the
// enemies manager; every call may be made while parts of the battle are
// missing (no castle yet, no towers manager), and an implementation then does
// nothing. Keeping these behind one small interface lets the enemies be built
// and tested before the towers and projectiles exist.
#pragma once

#include "Math.h"

#include <string>

class cPath;
class cTowerBase;

class iEnemyBattle
{
  public:
    virtual ~iEnemyBattle() = default;

    // The path of that id in the running level, or null.
    virtual const cPath* findPath(int pathId) const = 0;

    // A kill of the current wave is counted.
    virtual void onEnemyKilled() = 0;
    // The reward of a kill: score (already multiplied) and money at the
    // enemy's position, shown as a floating number there.
    virtual void payReward(float score, int money, const Engine::cVector2& at) = 0;
    // A soldier (unit id 0) burnt to death, for the player's statistic.
    virtual void countGoblinKilledByFire() = 0;
    virtual void playSound(const std::string& name) = 0;
    // A footprint sprite of the dissolving pool.
    virtual void addFootprint(const Engine::cVector2& at, float angle, const std::string& name) = 0;

    // A shot at the castle's target point with that projectile description
    // and power; nothing without a castle or the description.
    virtual void fireAtCastle(const std::string& bulletName, const Engine::cVector2& from,
                              float power) = 0;
    // The nearest live tower within the range ellipse and the sector (half
    // angle in degrees around sectorCentre, radians), or null.
    virtual cTowerBase* findTowerForEnemy(const Engine::cVector2& from, float radius,
                                          float sectorCentre, float halfSectorDegrees) = 0;
    virtual bool isTowerAlive(const cTowerBase* tower) const = 0;
    virtual Engine::cVector2 getTowerPosition(const cTowerBase* tower) const = 0;
    // The damage bonuses of the castle, the tower's place and its commander on
    // a hit by that tower; the tower then gains the final damage as experience.
    virtual float applyDamageBonus(float amount, const cTowerBase* tower) const = 0;
    virtual void addTowerExperience(cTowerBase* tower, float amount) = 0;
    virtual void fireAtTower(const std::string& bulletName, const Engine::cVector2& from,
                             cTowerBase* tower, float powerFactor) = 0;
};
