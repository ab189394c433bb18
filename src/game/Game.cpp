// The battle scene (see Game.h).
#include "game/Game.h"

#include "Platform.h"
#include "common/PointerInput.h"

cGame::cGame() : cResourceLoader("game") {}

bool cGame::prepare()
{
    return loadStep();
}

int cGame::update(float /*dt*/)
{
    if (!m_reported) {
        m_reported = true;
        Engine::debugPrint("(WW) The battle has no map yet: an empty screen is shown; a tap "
                           "ends the mission.");
    }
    if (isBackRequested())
        return 1;
    return isTapped() ? 2 : 0;
}

void cGame::draw()
{
    drawProgress();
}
