// One projectile of a battle. It flies from its start point to a target point
// fixed at creation (for an enemy, where the enemy will be on arrival), drawn
// as a sprite that may spin, swell and rise on an arc, and hits on arrival:
// one enemy or all in a radius with the shooter node's per-unit coefficients,
// criticals, slows, damage over time, instant kills and kill explosions; or
// towers (one, or all in a radius losing power with distance); or the castle.
// The special kinds (BulletKinds.h) override single steps of this flow.
//
// Everything a projectile touches outside itself goes through the battle of
// BulletsBattle.h and is tested for life first: the shooter and the target
// may be gone by the time it lands.
#pragma once

#include "Math.h"
#include "common/gfxSprite.h"
#include "game/bullets/BulletsBattle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cEmitter;
class cEnemyBase;
class cNode;
class cTowerBase;
class iTarget;

// Three values by level, read from one text of numbers separated by white
// space; missing or unreadable numbers are 0.
struct sLevelTriple {
    float values[3] = {0.0f, 0.0f, 0.0f};
    float at(unsigned level) const { return values[level % 3]; }
    static sLevelTriple read(const Engine::cXML* element, const char* key);
};

class cBulletBase
{
  public:
    // A tower's projectile at an enemy (or at the ground: no target).
    cBulletBase(const Engine::cXML* description, const Engine::cVector2& from,
                const Engine::cVector2& to, unsigned level, const cNode* node, iTarget* target);
    // An enemy's projectile at a tower or the castle.
    cBulletBase(const Engine::cXML* description, const Engine::cVector2& from,
                const Engine::cVector2& to, float powerFactor, iTarget* target);
    virtual ~cBulletBase();
    // Projectiles come and go many times a second: their memory is kept for
    // the next one of the same size instead of going back to the heap.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
    // Keeps at least `count` free blocks of that size, so that the shots of
    // a battle never reach the heap.
    static void reserveBlocks(size_t size, size_t count);
    // Reads once what every shot of that description copies (its picture and
    // sound names), so that the first shot of a kind costs no more than the
    // next ones.
    static void prepareDescription(const Engine::cXML* description);
    cBulletBase(const cBulletBase&) = delete;
    cBulletBase& operator=(const cBulletBase&) = delete;

    virtual void setSpeed(float speed) { m_speed = speed; }
    // A tower projectile's target is a live enemy when it is set.
    virtual void setTarget(iTarget* target);
    virtual void setShooter(cTowerBase* tower);
    virtual cTowerBase* getShooter() const;
    virtual cTowerBase* getShooterIfAlive() const { return getShooter(); }
    virtual float getRange() const { return m_range; }
    virtual float getPower() const { return m_power; }
    // The projectile's picture; its manager draws the trail.
    virtual void draw();
    // The effect that flies with it; null when it has none.
    cEmitter* getFlyEmitter() const { return m_flyEmitter.get(); }
    // True once finished; the manager then deletes the projectile.
    virtual bool update(float dt);
    virtual void hitEnemy(cEnemyBase* enemy, float damage, int damageKind, cTowerBase* tower);
    virtual void hitGround(cEnemyBase* killed);
    virtual void move(float dt);
    virtual void hitTarget();

    void setPower(float power) { m_power = power; }
    const Engine::cVector2& getPosition() const { return m_position; }
    const Engine::cVector2& getTargetPoint() const { return m_targetPoint; }
    const Engine::cVector2& getStart() const { return m_start; }
    float getSpeed() const { return m_speed; }
    float getRemainingDistance() const { return m_remaining; }
    float getTotalDistance() const { return m_total; }
    float getScale() const { return m_scale; }
    float getArcOffset() const { return m_arcOffset; }
    bool isFinished() const { return m_finished; }
    int getTargetType() const { return m_targetType; }
    iTarget* getTarget() const { return m_target; }
    unsigned getLevel() const { return m_level; }
    const cNode* getShooterNode() const { return m_node; }

  protected:
    // Lists the queries of a shot fill, shared by all projectiles so that
    // they grow once and no shot allocates for them: one for the enemies a
    // hit reaches, one for the candidates of a choice (a lightning's next
    // jump, a homing shot's next target). Neither is used across a call
    // that may fill it again.
    static tEnemyList& hitList();
    static tEnemyList& candidateList();

    void loadParameters(const Engine::cXML* description, unsigned level);
    // The picture of a sprite element, read once and then copied: reading it
    // again for every shot would parse and look up its texture each time.
    static const gfxSprite& spriteOf(const Engine::cXML* element);
    // The damage of a hit with coefficient c (percent damage, bosses half).
    float damageFor(const cEnemyBase* enemy, float coefficient) const;
    bool readShotValues(sShotValues& out) const;
    void hitCastle(float power);
    void spawnEffectById(uint32_t id, const Engine::cVector2& at) const;
    void spawnEffect(const std::string& name, const Engine::cVector2& at) const;
    void moveFlyEmitter(float dt);
    std::string resolveSound(const std::string& name) const;

    Engine::cVector2 m_targetPoint;
    float m_flightAngle = 0.0f;
    const cNode* m_node = nullptr;
    std::unique_ptr<cEmitter> m_flyEmitter;
    float m_parabolaTop = 0.0f;
    uint16_t m_parabolaAmplitudes = 1;
    float m_arcOffset = 0.0f;
    float m_remaining = 0.0f;
    unsigned m_level = 0;
    float m_scale = 1.0f;
    float m_scaleMin = 1.0f;
    float m_scaleRange = 0.0f;
    std::optional<gfxSprite> m_sprite;
    Engine::cVector2 m_position;
    bool m_finished = false;
    float m_spriteAngle = 0.0f;
    float m_speed = 0.0f;
    int m_targetType = 0;
    float m_rotateSpeed = 0.0f;
    float m_total = 0.0f;
    uint32_t m_endEffect = 0;
    Engine::cVector2 m_start;
    cTowerBase* m_shooter = nullptr;
    iTarget* m_target = nullptr;
    // The target as an enemy, taken while it lived: later it is only
    // compared with the manager's enemies, never converted again.
    cEnemyBase* m_enemy = nullptr;
    float m_range = 0.0f;
    float m_power = 0.0f;
    bool m_percentDamage = false;
    float m_rangePowerLoss = 0.5f;
    std::string m_endSound;
    // The slow effects handed to a slowed enemy.
    std::string m_slowEffectName;
    std::string m_slowEffect2Name;
};

// Forgets the pictures and sound names read from projectile descriptions
// (their document goes away with the bullets manager).
void clearBulletSprites();

// Hits every enemy of the area with a coefficient above 0 by coefficient x
// power (kind 0, from the tower).
void explodeEnemiesAt(float x, float y, float power, float radius,
                      const std::vector<float>& coefficients, cTowerBase* tower);
