// The splash screen (see Splash.h).
#include "system/Splash.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "common/PointerInput.h"

cSplash::cSplash() : cResourceLoader("splash") {}

bool cSplash::prepare()
{
    return loadStep();
}

bool cSplash::update(float /*dt*/)
{
    if (!m_reported) {
        m_reported = true;
        Engine::debugPrint(" --- The splash has no pictures yet: an empty screen is shown.");
    }
    if (m_servicesCreated)
        return true;
    if (hasInputChanged(0) && isInputPressed(0, nullptr)) {
        while (!createGameObjectsStep()) {
        }
        m_servicesCreated = true;
    } else {
        m_servicesCreated = createGameObjectsStep();
    }
    return m_servicesCreated;
}

void cSplash::draw()
{
    drawProgress();
}
