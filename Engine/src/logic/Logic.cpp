#include "logic/Logic.h"

#include "Platform.h"
#include "SceneObject.h"
#include "Trace.h"
#include "interfaces/IEngine.h"
#include "interfaces/IInput.h"
#include "interfaces/ITime.h"
#include "sound/SoundManager.h"
#include "net/IHttpTransport.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"

namespace Engine {

namespace {

float clockMs() { return static_cast<float>(platform::clock().monotonicUs()) * 0.001f; }

} // namespace

cLogic::cLogic() = default;

cLogic::~cLogic() = default;

void cLogic::setPaused(bool paused)
{
    iLogic::setPaused(paused);
    if (paused != m_paused)
        traceEvent("pause", paused ? "on" : "off");
    m_paused = paused;
}

void cLogic::setSuspended(bool suspended)
{
    if (suspended != m_suspended)
        traceEvent("suspend", suspended ? "on" : "off");
    m_suspended = suspended;
}

void cLogic::requestClose()
{
    platform::postMessage({platform::kMsgClose, 0, 0});
}

void cLogic::updatePointerPosition()
{
    int x = 0;
    int y = 0;
    platform::getCursorPosition(x, y);
    m_mousePosition = cVector2(static_cast<float>(x), static_cast<float>(y));
}

void cLogic::frameStep()
{
    const float start = clockMs();

    if (iEngine* engine = iEngine::instance(); engine != nullptr && engine->m_httpTransport != nullptr)
        engine->m_httpTransport->update();

    // A minimised program neither ticks nor renders nor updates; it still lets
    // the transport run and deletes what was discarded.
    if (m_suspended) {
        flushDiscarded();
        return;
    }

    updatePointerPosition();

    iTime* timer = iTime::instance();
    if (timer != nullptr)
        timer->tick();

    if (iInput* input = iInput::instance())
        input->update();

    if (!m_paused) {
        ++m_frameCount;
        runUpdatePasses();
        runFadePass();
        if (m_frameCallback)
            m_frameCallback();
    }

    if (timer != nullptr) {
        const float now = timer->getTime();
        if (now - m_lastFpsTime > 0.2f) {
            m_fps = static_cast<float>(m_frameCount) / (now - m_lastFpsTime);
            m_lastFpsTime = now;
            m_frameCount = 0;
        }
    }

    m_updateTime = clockMs() - start;

    const float renderStart = clockMs();
    renderStep();
    m_renderTime = clockMs() - renderStart;

    const float tailStart = clockMs();
    if (cSoundManager* sound = cSoundManager::instance())
        sound->update();
    if (m_updateCallback)
        m_updateCallback(timer != nullptr ? timer->getDeltaTime() : 0.0f);
    flushDiscarded();
    m_updateTime += clockMs() - tailStart;
}

void cLogic::renderStep()
{
    if (m_renderCallback)
        m_renderCallback();
}

} // namespace Engine
