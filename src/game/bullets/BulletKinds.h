// The special projectile kinds a bullet description's "type" chooses:
// piercing (a rail shot along a line), shotgun (a cone, also the
// flamethrower's hit), lightning (a chain from enemy to enemy), homing
// (follows its target, turns to the nearest enemy when it dies) and acid
// smoke (lands and leaves a weakening cloud). Each keeps the base flow of
// BulletBase.h and replaces only the steps it names.
#pragma once

#include "game/bullets/BulletBase.h"
#include "system/CountDown.h"

#include <memory>
#include <vector>

class gfxAnimation2;

class cPiercingBullet : public cBulletBase
{
  public:
    cPiercingBullet(const Engine::cXML* description, const Engine::cVector2& from,
                    const Engine::cVector2& to, unsigned level, const cNode* node, iTarget* target);
    ~cPiercingBullet() override;

    void setShooter(cTowerBase* tower) override;
    bool update(float dt) override;

  private:
    void pierce();

    float m_piercing = 0.0f;
    bool m_hitDone = false;
};

class cBulletShotgun : public cBulletBase
{
  public:
    cBulletShotgun(const Engine::cXML* description, const Engine::cVector2& from,
                   const Engine::cVector2& to, unsigned level, const cNode* node, iTarget* target);
    ~cBulletShotgun() override;

    void setShooter(cTowerBase* tower) override;
    bool update(float dt) override;

  private:
    void hitCone();

    float m_shootAngle = 0.0f;
    bool m_isFlame = false;
    bool m_hitDone = false;
};

class cBulletLightning : public cBulletBase
{
  public:
    static constexpr float kDefaultMaxDistance = 100.0f;
    static constexpr float kDefaultOptimalDistance = 50.0f;
    static constexpr int kDefaultCharges = 3;

    cBulletLightning(const Engine::cXML* description, const Engine::cVector2& from, unsigned level,
                     const cNode* node, iTarget* target);
    ~cBulletLightning() override;

    void draw() override;
    bool update(float dt) override;

    int getChargesLeft() const { return m_chargesLeft; }
    const std::vector<Engine::cVector2>& getChainPoints() const { return m_chainPoints; }
    const std::vector<cEnemyBase*>& getHitList() const { return m_hitList; }

  private:
    void addTarget(cEnemyBase* enemy);
    void findNextTarget();
    // A segment's drawn width: frame width x horizontal scale, each truncated.
    static int drawnWidth(const gfxAnimation2& animation);

    std::unique_ptr<gfxAnimation2> m_big;
    std::unique_ptr<gfxAnimation2> m_small;
    float m_maxDistance = kDefaultMaxDistance;
    float m_optimalDistance = kDefaultOptimalDistance;
    int m_chargesLeft = kDefaultCharges;
    float m_endTime = 0.0f;
    sCountDown m_nextTarget;
    std::vector<std::unique_ptr<gfxAnimation2>> m_segments;
    std::vector<std::unique_ptr<cEmitter>> m_nodeEmitters;
    std::vector<Engine::cVector2> m_chainPoints;
    std::vector<cEnemyBase*> m_hitList;
    cEnemyBase* m_firstTarget = nullptr;
};

class cSelfdirectingBullet : public cBulletBase
{
  public:
    static constexpr float kStartHitRadius = 3.0f;

    cSelfdirectingBullet(const Engine::cXML* description, const Engine::cVector2& from,
                         const Engine::cVector2& to, unsigned level, const cNode* node,
                         iTarget* target);
    ~cSelfdirectingBullet() override;

    void move(float dt) override;

  private:
    cEnemyBase* nearestAllowedEnemy();

    float m_hitRadius = kStartHitRadius;
    float m_flightTime = 0.0f;
    float m_wobble = 0.0f;
};

class cBulletWeakness : public cBulletBase
{
  public:
    cBulletWeakness(const Engine::cXML* description, const Engine::cVector2& from,
                    const Engine::cVector2& to, unsigned level, const cNode* node, iTarget* target);
    ~cBulletWeakness() override;

    bool update(float dt) override;

    bool hasLanded() const { return m_landed; }
    float getCloudTime() const { return m_cloudTime; }

  private:
    float m_cloudTime = 0.0f;
    float m_weaknessHitCoef = 0.0f;
    float m_weaknessTime = 0.0f;
    float m_cloudRadius = 0.0f;
    bool m_landed = false;
};
