// The gun factory the guns' code registers (see TowerGun.h).
#include "game/towers/TowerGun.h"

namespace
{
tTowerGunFactory gunFactory = nullptr;
}

void setTowerGunFactory(tTowerGunFactory factory)
{
    gunFactory = factory;
}

tTowerGunFactory getTowerGunFactory()
{
    return gunFactory;
}
