// The three gun kinds that replace parts of the ordinary gun: the
// flamethrower (flame hits plus a continuous flame that outlasts the target
// by a moment), the rocket salvo (shells spread along the target's path,
// aimed ahead so that they land where the target will be) and the toxic
// cloud (a cloud that forms over the target, follows it and hurts and
// weakens everything under it, without projectiles).
#pragma once

#include "game/towers/Gun.h"

#include <memory>
#include <string>

namespace Engine
{
struct sSoundHandle;
}
class cPath;

class cFlamethrower : public cGun
{
  public:
    static constexpr float kFlameLinger = 1.5f;

    cFlamethrower(cTowerBase* tower, const Engine::cXML* element);
    ~cFlamethrower() override;

    void setPosition(const Engine::cVector2& towerPosition) override;
    void draw(int layer) override;
    void addEffects(cEmitterGroups& effects) override;
    void update(float dt, bool active) override;

    bool isFlameOn() const { return m_flameOn; }

  private:
    void setFlame(bool on);

    sCountDown m_flameCountDown;
    std::unique_ptr<cEmitter> m_flameEffect;
    bool m_flameOn = false;
};

class cKatysha : public cGun
{
  public:
    // Half the spacing of two landing points, in shell spacings.
    static constexpr float kSpread = 1.9230769f;
    // The width in pixels of a target-area effect drawn at scale 1.
    static constexpr float kTargetAreaSize = 106.0f;

    cKatysha(cTowerBase* tower, const Engine::cXML* element);
    ~cKatysha() override;

    float getReloadLeft() const override { return m_reloadLeft; }
    void setTarget(cEnemyBase* target) override;
    void draw(int layer) override;
    void drawPassPicture() override;
    void addEffects(cEmitterGroups& effects) override;
    void update(float dt, bool active) override;
    virtual void aimAtTarget(cEnemyBase* target);

    bool isSalvoActive() const { return m_salvoActive; }
    float getAimPosition() const { return m_aimPosition; }
    // Shells per salvo at the sub-level: odd and at least 1.
    unsigned getShells() const;
    float getSpacing() const { return m_spacing.at(m_subLevel); }
    const cEmitter* getTargetArea() const { return m_targetArea.get(); }

  private:
    void fireStep();
    // Drawn at once without groups.
    void drawTargetAreas(cEmitterGroups* into);
    bool pathPoint(float distance, Engine::cVector2& out) const;
    void fireShell(const Engine::cVector2& landing, float side, float flightTime);

    bool m_salvoActive = false;
    float m_shellTimer = 0.0f;
    unsigned m_stepIndex = 0;
    float m_reloadLeft = 0.0f;
    sSubLevelValues<float> m_aimingTime;
    sSubLevelValues<unsigned> m_shells;
    sSubLevelValues<float> m_stepDelay;
    sSubLevelValues<float> m_spacing;
    sSubLevelValues<float> m_shellSpeed;
    const cPath* m_path = nullptr;
    float m_aimPosition = 0.0f;
    std::string m_fireEffectName;
    std::unique_ptr<cEmitter> m_targetArea;
    bool m_reloaded = false;
};

class cToxicCloud : public cGun
{
  public:
    static constexpr float kLinger = 8.0f;

    cToxicCloud(cTowerBase* tower, const Engine::cXML* element);
    ~cToxicCloud() override;

    void draw(int layer) override;
    void drawPassPicture() override;
    void addEffects(cEmitterGroups& effects) override;
    void update(float dt, bool active) override;

    bool hasCloud() const { return m_state == 0; }
    const Engine::cVector2& getCloudPosition() const { return m_cloudPosition; }
    float getLingerTime() const { return m_linger; }

  private:
    void hurtEnemiesUnderCloud(float dt);

    sSubLevelValues<float> m_acidRadius;
    sSubLevelValues<float> m_acidDamage;
    sSubLevelValues<float> m_weaknessTime;
    sSubLevelValues<float> m_weaknessBonus;
    std::unique_ptr<cEmitter> m_cloudEffect;
    float m_cloudSpeed = 0.0f;
    Engine::cVector2 m_cloudPosition;
    Engine::cVector2 m_cloudOffset;
    int m_state = 1;
    std::unique_ptr<cEmitter> m_groundEffect;
    Engine::sSoundHandle* m_sound = nullptr;
    float m_linger = 0.0f;
    std::string m_cloudEffectName;
    std::string m_groundEffectName;
    tEnemyList m_underCloud;
};
