// The battle scene (see Game.h).
#include "game/Game.h"

#include "Platform.h"
#include "common/PointerInput.h"
#include "common/gfxRenderer.h"

cGame::cGame() : cResourceLoader("game") {}

bool cGame::prepare()
{
    return loadStep();
}

int cGame::update(float /*dt*/)
{
    if (!m_reported) {
        m_reported = true;
        Engine::debugPrint(" --- The battle has no map yet: an empty screen is shown; a tap "
                           "ends the mission.");
    }
    if (isBackRequested())
        return 1;
    return isTapped() ? 2 : 0;
}

void cGame::draw()
{
    // An empty scene: the screen cleared to black.
    gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    drawProgress();
}
