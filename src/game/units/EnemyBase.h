// One enemy on the battle field. It walks its path, may stop to shoot at
// towers, stops short of the path's end and shoots at the castle there, takes
// damage, carries timed status effects (slow or freeze, weakness, damage over
// time, a death timer), and when it dies pays its reward and may release a
// group of troops. What all enemies of one unit share lives in the unit's
// record (UnitRecord.h); this object holds only what differs.
//
// The enemies manager creates, updates, draws and deletes enemies; everything
// an enemy does to the rest of the battle goes through the manager's battle
// interface, so an enemy without a manager only walks.
#pragma once

#include "common/gfxIsometryAnimation.h"
#include "game/path/SplinePath.h"
#include "game/units/EnemyAttack.h"
#include "game/units/Target.h"
#include "game/units/TroopCarrier.h"
#include "game/units/UnitRecord.h"
#include "game/units/WaveFactors.h"
#include "system/CountDown.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace Engine
{
class cXML;
}
class cAnimationPrototypes;
class cEmitter;
class cEnemiesManager;
class cPath;
class cTowerBase;

// A timed status of an enemy: the countdown and the one value it carries
// (slow coefficient, damage multiplier, damage per second, starting health).
struct sTimedStatus {
    sCountDown countDown;
    float value = 0.0f;
};

class cEnemyBase : public iTarget
{
  public:
    enum eState : uint8_t { kWalk = 0, kAttack = 1, kDeath = 2, kUnloaded = 3 };
    enum eDamageKind : int { kHit = 0, kFire = 2, kPlain = 3, kRainCloud = 4 };
    // update() results.
    enum eUpdateResult : int { kKeep = 0, kRemove = 1, kNoPath = 3 };

    explicit cEnemyBase(tUnitId unitId, cEnemiesManager* manager = nullptr);
    ~cEnemyBase() override;
    cEnemyBase(const cEnemyBase&) = delete;
    cEnemyBase& operator=(const cEnemyBase&) = delete;

    float getRadius() const override;
    Engine::cVector2 getPosition() const override { return m_position; }
    int getTargetType() const override { return kEnemy; }

    // With prototypes, the animations are copies of those it keeps for the
    // unit's elements (made at the first enemy of the unit) instead of being
    // read from the elements again.
    void loadParameters(const Engine::cXML* unit, uint32_t argb,
                        cAnimationPrototypes* prototypes = nullptr);
    void applyWaveFactors(const sWaveFactors& factors);
    void setPath(const cPath* path, float startProgress);
    int update(float dt);
    // The manager notes the place, path left and speed of each live enemy at
    // its update for the range queries; a new path or speed of a noted enemy
    // is passed on to it at once.
    void setNoted() { m_noted = true; }

    void draw();

    void damage(float amount, int damageKind, cTowerBase* tower);
    void slowDown(float coefficient, float seconds, const std::string& frontEffect,
                  const std::string& backEffect);
    void weaken(float seconds, float multiplier, const std::string& effectName);
    void addDamageOverTime(float seconds, float damagePerSecond, const std::string& effectName);
    void setDeathTimer(float seconds);
    void killNow();
    void setColor(uint32_t argb);

    // True until the enemy has died.
    bool isAlive() const { return !m_troopCarrier.released && m_health > 0.0f; }
    Engine::cVector2 predictPosition(float seconds) const;
    // Path samples left: (int)(sample count - progress).
    int getRemainingPath() const { return int(float(pathSampleCount()) - m_progress); }

    tUnitId getUnitId() const { return m_unitId; }
    eUnitKind getUnitKind() const { return m_kind; }
    int8_t getBoss() const { return m_boss; }
    float getHealth() const { return m_health; }
    float getMaxHealth() const { return m_maxHealth; }
    float getSpeed() const { return m_speed; }
    float getHeading() const { return m_heading; }
    uint32_t getOwnColor() const { return m_ownColor; }
    unsigned getMoney() const { return m_money; }
    float getProgress() const { return m_progress; }
    uint8_t getState() const { return m_state; }
    const cPath* getPath() const { return m_path; }
    bool isAttackingCastle() const { return m_castleAttack.has_value(); }
    bool isShootingAtTower() const { return m_shootingAtTower; }
    bool hasTowerAttack() const { return m_towerAttack.has_value(); }
    // The slow coefficient while a slow runs, else 1.
    float getSlowCoefficient() const;
    // The damage multiplier while weakened, else 1.
    float getWeaknessMultiplier() const;
    // Ids outside 0 to 8 have no record of their own: each read gets the
    // start values afresh.
    const sUnitRecord& getRecord() const
    {
        return m_record != nullptr ? *m_record : getUnitRecord(m_unitId);
    }
    // The effects drawn behind and in front of the unit (its manager draws
    // them); null when it has none.
    cEmitter* getBackEmitter() const { return m_backEmitter.get(); }
    cEmitter* getFrontEmitter() const { return m_frontEmitter.get(); }
    // All fire damage enemies took since the program started (the developer
    // overlay shows it).
    static float getFireDamageTotal() { return s_fireDamageTotal; }

  private:
    void move(float dt);
    void fireAtCastle();
    void updateTracks();
    void die(cTowerBase* tower);
    void showHitEffect(int damageKind);
    bool needsAttackLoop() const;
    gfxIsometryAnimation* animationOf(uint8_t state) const;
    gfxIsometryAnimation* currentAnimation() const;
    void restartAnimation(gfxIsometryAnimation* animation);
    void replaceFrontEmitter(const std::string& name);
    void replaceBackEmitter(const std::string& name);
    void moveEmitters();
    void passOnPathOrSpeed() const;
    bool pathPoint(float progress, Engine::cVector2& out) const;
    int pathSampleCount() const { return m_path != nullptr ? int(m_path->getSampleCount()) : 0; }

    // What every frame reads of each enemy (its update's common path, the
    // drawing order, the bars and the range queries) comes first, so that a
    // pass over a crowd touches the first cache lines of each enemy only.
    Engine::cVector2 m_position;
    float m_health = 1.0f;
    float m_maxHealth = 1.0f;
    float m_progress = 0.0f;
    float m_speed = 1.0f;
    float m_heading = 0.0f;
    uint8_t m_state = kUnloaded;
    tUnitId m_unitId;
    eUnitKind m_kind;
    int8_t m_boss = 0;
    bool m_shootingAtTower = false;
    bool m_noted = false;
    // The record of the unit id, looked up once.
    const sUnitRecord* m_record;
    const cPath* m_path = nullptr;
    cEnemiesManager* m_manager;
    std::unique_ptr<cEmitter> m_frontEmitter;
    std::unique_ptr<cEmitter> m_backEmitter;
    sTroopCarrier m_troopCarrier;
    Engine::cVector2 m_deviation;
    float m_lastTrackProgress = 0.0f;
    float m_scoreFactor = 1.0f;
    unsigned m_money = 1;
    uint32_t m_ownColor = 0xFFFFFFFF;
    std::optional<sCountDown> m_castleAttack;
    std::optional<sTimedStatus> m_slow;
    std::optional<sTimedStatus> m_weakness;
    std::optional<sTimedStatus> m_damageOverTime;
    std::optional<sTimedStatus> m_deathTimer;
    std::optional<sEnemyAttack> m_towerAttack;
    // Held in the enemy itself: a frame reaches the shown animation without
    // following a pointer to a separate allocation. Mutable as the
    // animations' getters are not const.
    mutable std::array<std::optional<gfxIsometryAnimation>, 3> m_animations;

    static float s_fireDamageTotal;
};
