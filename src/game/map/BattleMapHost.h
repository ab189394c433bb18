// What the running battle gives the map for clicks: the battle camera turns a
// screen point into field coordinates, an open tower pop-up keeps clicks off
// the map's objects, coins go to the battle money with the money sound and a
// rising number on the field, and click sounds go to the named sounds. A map
// made for a level without a host of its own uses the one program-wide
// instance.
#pragma once

#include "game/map/MapWithObjects.h"

class cBattleMapHost : public iMapHost
{
  public:
    Engine::cVector2 screenToField(const Engine::cVector2& screen) const override;
    bool isTowerPopupOpen() const override;
    void payCoins(const Engine::cVector2& at, int coins) override;
    void playSound(const std::string& name) override;
};

cBattleMapHost& getBattleMapHost();
