// The small bars over battle units: an enemy's health once it is hurt; for a
// tower its rank icon, upgrade icon, health bar coloured by the damage, a
// beating heart while it is hurt and its experience bar; and a tower's reload
// bar. Each owner (the enemies manager, the towers manager, a tower) keeps one
// instance read from game/healthbar.xml; one sprite pair per bar kind serves
// every unit of the owner: each draw crops the fore sprite and draws it again.
#pragma once

#include "Math.h"
#include "common/gfxSprite.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class cXML;
}
class cEnemyBase;
class gfxObject;

// A back sprite with a fore sprite drawn over it, cropped from the left to the
// fraction shown.
struct sBarPair {
    std::unique_ptr<gfxSprite> back;
    std::unique_ptr<gfxSprite> fore;
    // The fore sprite's whole rectangle, as loaded.
    sSpriteRect fullRect;

    // Both sprites from the element's "bar_back" and "bar_fore" children.
    void load(const Engine::cXML* element);
    bool isLoaded() const { return back != nullptr && fore != nullptr; }
};

// The heart over a hurt tower: a continuous beat when badly hurt, one beat
// after each pause when half hurt, still when slightly hurt.
struct sHeartbeat {
    float pause = 3.0f;
    float beatTime = 0.08f;
    float maxScale = 2.0f;
    std::unique_ptr<gfxSprite> heart;

    // The heart's scale for a health state at the tower's lifetime t; 0 when
    // the state shows no heart.
    float scaleAt(int state, float t) const;
};

// What a tower shows in its bars; the towers manager fills one per tower.
struct sTowerBars {
    Engine::cVector2 position;
    // Already set to the frame of the tower's sub-level; may be null.
    gfxObject* rankIcon = nullptr;
    bool readyForUpgrade = false;
    int healthPercent = 100;
    int repairCost = 0;
    // The sum of the frame times the tower was given, seconds.
    float lifetime = 0.0f;
    float experience = 0.0f;
    // The experience thresholds below and at the tower's sub-level.
    float lowerThreshold = 0.0f;
    float upperThreshold = 0.0f;
    // Last sub-level of its node and no upgrade child.
    bool fullyUpgraded = false;
    // The reload bar ("show_reload" towers) and the first gun's reload
    // progress, 0..1.
    bool showReload = false;
    float reloadFraction = 0.0f;
};

class cHealthBar
{
  public:
    static constexpr const char* kFileName = "game/healthbar.xml";

    // Health states of a tower by its health percent.
    enum eHealthState { kDead = 0, kBadlyHurt = 1, kHalfHurt = 2, kSlightlyHurt = 3, kWhole = 4 };

    // Reads game/healthbar.xml through the resource manager.
    cHealthBar();
    // Reads the given document (tests and tools); null leaves every sprite empty.
    explicit cHealthBar(const Engine::cXML* document);
    virtual ~cHealthBar();
    cHealthBar(const cHealthBar&) = delete;
    cHealthBar& operator=(const cHealthBar&) = delete;

    // The bar of a live enemy that has lost at least a whole percent.
    void drawEnemy(const cEnemyBase* enemy);
    // The status bars, then the reload bar when the tower shows it: one pass
    // over every tower keeps the bars' pictures together.
    void drawTower(const sTowerBars& tower, bool showExperience);
    // The reload bar; the fraction is the reload progress, 0..1.
    void drawFireSpeed(const Engine::cVector2& point, float fraction);
    // The bar centred horizontally on the point, filled from the left.
    void drawBar(sBarPair& bar, const Engine::cVector2& point, float fraction);

    // The ceiling of health x 100 / maximum; 100 (no bar) for a maximum of 0
    // or below.
    static int healthPercent(float health, float maxHealth);
    static eHealthState towerHealthState(int percent);
    // The fore sprite's tint of a tower's health bar, ARGB.
    static uint32_t towerBarColor(eHealthState state);

    const sHeartbeat& heartbeat() const { return m_heartbeat; }

  private:
    void load(const Engine::cXML* document);

    sBarPair m_enemy;
    sBarPair m_fireSpeed;
    Engine::cVector2 m_fireSpeedDelta;
    sBarPair m_tower;
    std::unique_ptr<gfxSprite> m_upgradeIcon;
    Engine::cVector2 m_rankIconDelta;
    Engine::cVector2 m_healthDelta;
    sBarPair m_experience;
    Engine::cVector2 m_experienceDelta;
    sBarPair m_experienceMax;
    Engine::cVector2 m_experienceMaxDelta;
    sHeartbeat m_heartbeat;
};
