// What the spells need of the battle they are cast in: the enemies, the castle,
// the towers and ruins, the level model's meteors and the camera. The battle
// scene answers for the running battle (battleForSpells); tests answer with
// fields of their own.
#pragma once

#include "math/Vector2.h"

#include <memory>

class cCastle;
class cEnemiesManager;
class cMeteor;

// The towers' side of the spells. The battle has none while no tower exists.
class iMagicTowers
{
  public:
    virtual ~iMagicTowers() = default;
    virtual bool hasRuins() const = 0;
    // Brings back the ruin nearest to the point whose distance is below the
    // radius (the first of equals), with a share of its health and
    // immortal for the seconds; false when no ruin is that close.
    virtual bool resurrectRuinNear(const Engine::cVector2& point, float radius,
                                   float healthFraction, float immortalSeconds) = 0;
    // The resurrection is being aimed: ruins glow, tower pop-ups close.
    virtual void setMagicMode(bool on) = 0;
    // Every live tower heals rate x its maximum health per second.
    virtual void startHealing(float rate, float seconds) = 0;
};

class iMagicBattle
{
  public:
    virtual ~iMagicBattle() = default;
    virtual cEnemiesManager* getEnemies() const = 0;
    virtual cCastle* getCastle() const = 0;
    virtual iMagicTowers* getTowers() const = 0;
    // The level model takes the meteor over.
    virtual void addMeteor(std::unique_ptr<cMeteor> meteor) = 0;
    virtual std::unique_ptr<cMeteor> makeMeteor(const Engine::cVector2& target) const = 0;
    virtual Engine::cVector2 screenToField(const Engine::cVector2& screen) const = 0;
};

// The running battle scene's answers (none of its parts while no battle runs).
iMagicBattle& battleForSpells();
