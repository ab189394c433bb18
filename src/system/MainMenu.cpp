// The main menu (see MainMenu.h).
#include "system/MainMenu.h"

#include "Platform.h"
#include "common/PointerInput.h"
#include "common/gfxRenderer.h"

cMainMenu::cMainMenu() : cResourceLoader("mainmenu") {}

bool cMainMenu::prepare()
{
    return loadStep();
}

int cMainMenu::update(float /*dt*/)
{
    if (!m_reported) {
        m_reported = true;
        Engine::debugPrint(" --- The main menu has no screen yet: an empty screen is shown; a "
                           "tap plays.");
    }
    return isTapped() ? 1 : 0;
}

void cMainMenu::draw()
{
    // An empty scene: the screen cleared to black.
    gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    drawProgress();
}
