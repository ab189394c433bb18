// The gun factory the guns' code registers (see TowerGun.h).
#include "game/towers/TowerGun.h"

#include "Platform.h"

namespace
{
// Null until the guns' code registers a factory; until then towers build no guns.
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

void iTowerGun::setAttackSpeed(float shotsPerSecond)
{
    // The negated test also turns away NaN, which a plain check for 0 or less would let through to
    // the division.
    if (!(shotsPerSecond > 0.0f)) {
        Engine::debugPrint("(WW) A gun's attack speed %g is not above 0; it keeps its reload "
                           "period",
                           double(shotsPerSecond));
        return;
    }
    setReloadPeriod(1.0f / shotsPerSecond);
}
