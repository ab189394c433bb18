// The running battle as the spells see it (see MagicBattle.h).
#include "game/magic/MagicBattle.h"

#include "common/GameObjects.h"
#include "game/BattleCamera.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/level/World.h"
#include "game/magic/Meteor.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersManager.h"
#include "system/GameSoundManager.h"

namespace
{

// Looks up the game on every call rather than caching it, so a battle that starts or ends between
// calls is seen; null while no game or towers manager exists.
cTowersManager* runningTowers()
{
    return cGame::get() != nullptr ? cGame::get()->getTowersManager() : nullptr;
}

// The running battle's towers manager as the spells see it.
class cRunningTowers : public iMagicTowers
{
  public:
    // False while no battle runs, as well as when the ruin list is empty.
    bool hasRuins() const override
    {
        cTowersManager* towers = runningTowers();
        return towers != nullptr && !towers->getRuins().empty();
    }
    // With no towers manager nothing is resurrected and the spell sees false, the same as no ruin
    // in range.
    bool resurrectRuinNear(const Engine::cVector2& point, float radius, float healthFraction,
                           float immortalSeconds) override
    {
        cTowersManager* towers = runningTowers();
        return towers != nullptr &&
               towers->resurrectRuinNear(point, radius, healthFraction, immortalSeconds);
    }
    void setMagicMode(bool on) override
    {
        if (cTowersManager* towers = runningTowers())
            towers->setMagicMode(on);
    }
    void startHealing(float rate, float seconds) override
    {
        if (cTowersManager* towers = runningTowers())
            towers->startHealing(rate, seconds);
    }
};

// Holds no state: each getter asks cGame again, so one object serves every battle and returns
// nulls between them.
class cRunningBattle : public iMagicBattle
{
  public:
    cEnemiesManager* getEnemies() const override
    {
        return cGame::get() != nullptr ? cGame::get()->getEnemiesManager() : nullptr;
    }
    cCastle* getCastle() const override
    {
        cWorld* world = cGame::get() != nullptr ? cGame::get()->getWorld() : nullptr;
        return world != nullptr ? world->getCastle() : nullptr;
    }
    iMagicTowers* getTowers() const override
    {
        // One shared, stateless forwarder; its address is handed out only while a towers manager
        // exists, so callers must check for null.
        static cRunningTowers towers;
        return runningTowers() != nullptr ? &towers : nullptr;
    }
    // Without a world the meteor is not handed on and is destroyed when the parameter goes out of
    // scope.
    void addMeteor(std::unique_ptr<cMeteor> meteor) override
    {
        cWorld* world = cGame::get() != nullptr ? cGame::get()->getWorld() : nullptr;
        if (world != nullptr)
            world->addMeteor(std::move(meteor));
    }
    std::unique_ptr<cMeteor> makeMeteor(const Engine::cVector2& target) const override
    {
        return std::make_unique<cMeteor>(target.x, target.y);
    }
    // Without a battle camera the screen point is returned unchanged as the field point.
    Engine::cVector2 screenToField(const Engine::cVector2& screen) const override
    {
        return battleCameraHolder != nullptr ? battleCameraHolder->screenToWorld(screen) : screen;
    }
    void playSound(const std::string& name) override
    {
        if (g_gameSoundManager != nullptr)
            g_gameSoundManager->play(name, false);
    }
    // Does nothing when no exploding manager exists; the emitter receives the address of the
    // caller's point.
    void addEffect(const std::string& name, const Engine::cVector2& at) override
    {
        if (g_explodingManager != nullptr)
            g_explodingManager->addEmitter(name, &at);
    }
};

} // namespace

// Created on first call; every call returns the same object.
iMagicBattle& battleForSpells()
{
    static cRunningBattle battle;
    return battle;
}
