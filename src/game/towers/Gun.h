// A tower's gun: it turns towards its target at a limited speed, reloads,
// fires bursts of a named projectile through the bullets manager, flashes a
// muzzle effect that alternates between two barrels, and draws an optional
// animated sprite (idle or attack, by facing direction). createGun builds the
// kind a gun element names; the special kinds live in SpecialGuns.h.
//
// A gun reaches its tower, the enemies and the bullets only through the
// battle of BulletsBattle.h, so it is built and tested without the towers.
#pragma once

#include "Math.h"
#include "game/towers/TowerGun.h"
#include "game/units/EnemiesManager.h"
#include "system/CountDown.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine
{
class cXML;
}
class cEmitter;
class cEnemyBase;
class cNode;
class cTowerBase;
class gfxIsometryAnimation;

// Three values by sub-level in the tower-hierarchy format: each value followed
// by one separator character; missing values keep the defaults.
template <typename T> struct sSubLevelValues {
    T values[3];
    T at(unsigned subLevel) const { return values[subLevel % 3]; }
};
sSubLevelValues<float> readSubLevelFloats(const Engine::cXML* element, const char* key,
                                          float fallback);
sSubLevelValues<unsigned> readSubLevelUnsigned(const Engine::cXML* element, const char* key,
                                               unsigned fallback);

// The gun's two direction-dependent animations: attack (0) and idle (1).
class cGunAnimated2
{
  public:
    // From the children "attack" and "idle" among the element's first two.
    explicit cGunAnimated2(const Engine::cXML* element);
    virtual ~cGunAnimated2();
    cGunAnimated2(const cGunAnimated2&) = delete;
    cGunAnimated2& operator=(const cGunAnimated2&) = delete;

    void attack();
    void idle();
    void update(float dt);
    void draw(const Engine::cVector2& position, float angle);
    void setAttackDuration(float seconds);
    Engine::cVector2 getFrameSize() const;
    // The angle (radians) of the direction the current animation shows.
    float getFacingAngle() const;
    int getCurrent() const { return m_current; }

  private:
    gfxIsometryAnimation* current() const;

    int m_current = 1;
    std::unique_ptr<gfxIsometryAnimation> m_animations[2];
};

class cGun : public iTowerGun
{
  public:
    static constexpr float kDefaultRotationSpeed = 15.0f;

    cGun(cTowerBase* tower, const Engine::cXML* element);
    ~cGun() override;
    cGun(const cGun&) = delete;
    cGun& operator=(const cGun&) = delete;

    float getReloadLeft() const override { return m_reload.m_remaining; }
    // The tower moved to that point.
    void setPosition(const Engine::cVector2& towerPosition) override;
    void setTarget(cEnemyBase* target) override;
    // The battle's choice for this gun; null outside a battle.
    cEnemyBase* findTarget(const tEnemyList& taken) override;
    // Layer 0 the sprite, layer 1 the muzzle effect.
    void draw(int layer) override;
    void addEffects(cEmitterGroups& effects) override;
    // active: the battle is not paused (a paused gun still turns).
    void update(float dt, bool active) override;

    void setReloadPeriod(float seconds) override;
    float getReloadPeriod() const override { return m_reloadPeriod; }
    // Both the angle aimed at and the angle pointed at (an upgraded tower's
    // new guns keep the old ones' direction).
    void setAngles(float angle) override;
    // Also takes the tower's node again (an upgrade within the node).
    void setSubLevel(int subLevel) override;
    Engine::cVector2 getPosition() const override { return m_position; }
    float getAngle() const override { return m_angle; }
    // One turning step towards the target angle; true when aimed.
    bool turnToTarget(float dt);

    cEnemyBase* getTarget() const { return m_target; }
    float getTargetAngle() const { return m_targetAngle; }
    unsigned getSubLevel() const { return m_subLevel; }
    cTowerBase* getTower() const { return m_tower; }

  protected:
    void setMuzzleEmission(bool on);
    Engine::cVector2 muzzlePoint() const;
    void fire(const Engine::cVector2& muzzle);

    const cNode* m_node = nullptr;
    float m_targetAngle = 0.0f;
    float m_reloadPeriod = 1.0f;
    Engine::cVector2 m_muzzleOffset;
    Engine::cVector2 m_position;
    std::unique_ptr<cGunAnimated2> m_animated;
    std::string m_bulletName;
    std::unique_ptr<cEmitter> m_muzzleEffect;
    cTowerBase* m_tower;
    unsigned m_shotsInBurst = 0;
    bool m_mayShareTargets = false;
    std::optional<sCountDown> m_burst;
    sCountDown m_reload;
    Engine::cVector2 m_gunOffset;
    sSubLevelValues<unsigned> m_shotsPerBurst;
    sSubLevelValues<float> m_burstDelay;
    unsigned m_subLevel = 0;
    cEnemyBase* m_target = nullptr;
    float m_rotationSpeed = kDefaultRotationSpeed;
    float m_angle = 0.0f;
};

// The gun kind the element's "type" names (exact comparison): "katysha",
// "toxic_cloud", "flamethrower", anything else an ordinary gun.
std::unique_ptr<cGun> createGun(cTowerBase* tower, const Engine::cXML* element);
