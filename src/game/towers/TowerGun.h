// What a tower asks of its guns. The guns have their own code (turning,
// reloading, bursts, special guns); a tower only holds them, hands them their
// targets, reload period and sub-level, moves them with itself and draws
// them. The guns' code registers the factory that makes a gun from one child
// of a tower description's "guns" element; without a factory a tower has no
// guns (it still stands, is hit, repaired, upgraded and sold).
#pragma once

#include "math/Vector2.h"

#include <memory>
#include <vector>

namespace Engine
{
class cXML;
}
class cEmitterGroups;
class cEnemyBase;
class cTowerBase;

class iTowerGun
{
  public:
    virtual ~iTowerGun() = default;

    // A target for this frame; `chosen` holds the targets the earlier guns of
    // the same tower took in this frame. Null when none.
    virtual cEnemyBase* findTarget(const std::vector<cEnemyBase*>& chosen) = 0;
    virtual void setTarget(cEnemyBase* target) = 0;
    virtual void update(float dt, bool active) = 0;
    // Layer 0, then layer 1 of every gun.
    virtual void draw(int layer) = 0;
    // Layers 0 and 1 for passes over many towers (cTowerBase::drawGuns and
    // addGunEffects): layer 0 draws the pictures now; of layer 1 the effects
    // that can wait go into `effects` (drawn later by effect and layer), the
    // rest draw now.
    virtual void drawPassPicture() { draw(0); }
    virtual void addEffects(cEmitterGroups&) { draw(1); }

    // The tower's position; the gun keeps its own offset from it.
    virtual void setPosition(const Engine::cVector2& towerPosition) = 0;
    virtual Engine::cVector2 getPosition() const = 0;
    virtual void setReloadPeriod(float seconds) = 0;
    // Shots per second of the tower at its sub-level: the reload period
    // becomes its inverse; 0 or less keeps the period (no division by zero).
    void setAttackSpeed(float shotsPerSecond);
    virtual float getReloadPeriod() const = 0;
    virtual float getReloadLeft() const = 0;
    virtual void setSubLevel(int subLevel) = 0;
    virtual float getAngle() const = 0;
    // Both the angle the gun aims at and the one it points at.
    virtual void setAngles(float angle) = 0;
};

using tTowerGunFactory = std::unique_ptr<iTowerGun> (*)(const Engine::cXML& gunElement,
                                                        cTowerBase& tower);
void setTowerGunFactory(tTowerGunFactory factory);
tTowerGunFactory getTowerGunFactory();
