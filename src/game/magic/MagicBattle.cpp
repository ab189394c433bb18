// The running battle as the spells see it (see MagicBattle.h).
#include "game/magic/MagicBattle.h"

#include "common/GameObjects.h"
#include "game/BattleCamera.h"
#include "game/Game.h"
#include "game/level/World.h"
#include "game/magic/Meteor.h"

namespace
{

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
        return cGame::get() != nullptr ? cGame::get()->getMagicTowers() : nullptr;
    }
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
    Engine::cVector2 screenToField(const Engine::cVector2& screen) const override
    {
        return battleCameraHolder != nullptr ? battleCameraHolder->screenToWorld(screen) : screen;
    }
};

} // namespace

iMagicBattle& battleForSpells()
{
    static cRunningBattle battle;
    return battle;
}
