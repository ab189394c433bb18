// The mission selection (see SelectionManager.h).
#include "missionselector/SelectionManager.h"

#include "Platform.h"
#include "common/GameModes.h"
#include "common/PointerInput.h"
#include "common/gfxRenderer.h"

cSelectionManager::cSelectionManager() : cResourceLoader("missionselector") {}

bool cSelectionManager::prepare()
{
    return loadStep();
}

void cSelectionManager::update(float /*dt*/)
{
    if (!m_reported) {
        m_reported = true;
        Engine::debugPrint(" --- The mission selection has no world map yet: an empty screen is "
                           "shown; a tap starts a battle.");
    }
    if (isBackRequested())
        setGameMode(1, true);
    else if (isTapped())
        setGameMode(3, true);
}

void cSelectionManager::draw()
{
    // An empty scene: the screen cleared to black.
    gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    drawProgress();
}
