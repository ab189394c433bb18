// The castle: the player's base in a battle, the target enemy shots hit, whose
// fall ends the mission. The level model owns it and updates and draws it with
// the field; the battle's step loop asks it whether it has fallen.
//
// This is the castle's core: health, the invulnerability after a
// resurrection, the slow repair, the fall with its destroying time, and its
// record in the battle save. Its picture (the level's map shows the castle),
// the castle tower, the stockade, the resurrection offers and the upgrade
// decorations are not part of it yet; the save keeps the stockade's field so
// the file does not change when they come.
#pragma once

#include "Math.h"
#include "game/BattleSaveFormat.h"
#include "game/units/Target.h"
#include "system/CountDown.h"

#include <memory>

class cCastle : public iTarget
{
  public:
    static constexpr float kMaxHealth = 100.0f;
    static constexpr const char* kDescriptionPath = "castle/castle_on_field.xml";

    cCastle() = default;
    cCastle(const cCastle&) = delete;
    cCastle& operator=(const cCastle&) = delete;
    ~cCastle() override = default;

    // Stands the castle at full health at (x, y), field coordinates, and reads
    // its destroying time from castle/castle_on_field.xml (0 without it).
    virtual void load(float x, float y);
    // Invulnerability and repair; nothing once the castle is down.
    virtual void update(float dt);
    virtual void draw() {}
    // While the battle is paused or the castle is down: the destroying time.
    void updateWhileStopped(float dt);

    // A hit. The running battle hears of it first (the current wave adapts
    // its health factor once per wave); while the castle is invulnerable
    // nothing more happens.
    void takeDamage(float damage);
    // Down: health at 0 or below.
    bool isDestroyed() const { return m_health <= 0.0f; }
    // Down and its destroying time over: the battle is lost.
    bool isDestructionFinished() const;
    // Back up by a fraction of the maximum health, invulnerable for the
    // seconds given.
    void resurrect(float fraction, float seconds);
    // Heals rate x maximum health per second for the seconds given.
    void startRepair(float rate, float seconds);

    float getHealth() const { return m_health; }
    float getMaxHealth() const { return m_maxHealth; }
    // The ceiling of health x 100 / maximum.
    int getHealthPercent() const;
    float getRadius() const override { return 0.0f; }
    Engine::cVector2 getPosition() const override { return m_position; }
    int getTargetType() const override { return kCastle; }
    bool isInvulnerable() const { return m_invulnerability.m_remaining > 0.0f; }

    void saveState(sSavedCastle& out) const;
    void loadState(const sSavedCastle& in);

  private:
    void updateRepair(float dt);

    Engine::cVector2 m_position;
    float m_maxHealth = kMaxHealth;
    float m_health = kMaxHealth;
    sCountDown m_invulnerability;
    // The invulnerability's third word as the save holds it.
    float m_invulnerabilityThird = 0.0f;
    int32_t m_stockadePoints = 0;
    sCountDown m_repair;
    float m_repairRate = 0.0f;
    sCountDown m_destroying;
};

// A new castle for the level.
std::unique_ptr<cCastle> createCastle();
