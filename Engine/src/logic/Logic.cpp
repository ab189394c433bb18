#include "logic/Logic.h"

#include "Platform.h"
#include "SceneObject.h"
#include "TextConversions.h"
#include "Trace.h"
#include "interfaces/IEngine.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IGraphics.h"
#include "interfaces/IInput.h"
#include "interfaces/ITime.h"
#include "net/IHttpTransport.h"
#include "net/SockTransition.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"
#include "sound/SoundManager.h"

namespace Engine
{

namespace
{

float clockMs()
{
    return static_cast<float>(platform::clock().monotonicUs()) * 0.001f;
}

// The release of Print Screen (its key code without the 256 of a press).
constexpr int kPrintScreenReleased = kInputKeyReleased + 0xB7;

} // namespace

cLogic::cLogic()
{
    if (iInput* input = iInput::instance())
        input->addKeyHandler(kPrintScreenReleased, &cLogic::onPrintScreen, this);
}

cLogic::~cLogic()
{
    if (iInput* input = iInput::instance())
        input->removeKeyHandler(kPrintScreenReleased, &cLogic::onPrintScreen, this);
}

void cLogic::onPrintScreen(void* logic)
{
    static_cast<cLogic*>(logic)->m_screenshotRequested = true;
}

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

// The platform gives the pointer in the window's client coordinates already, so
// the window's own position is not subtracted again; the graphics device maps
// the client area to the scene (the 4:3 area of a full screen).
void cLogic::updatePointerPosition()
{
    int x = 0;
    int y = 0;
    platform::getCursorPosition(x, y);
    const cVector2 client(static_cast<float>(x), static_cast<float>(y));
    if (iGraphics* graphics = iGraphics::instance())
        graphics->windowToScene(client, m_mousePosition);
    else
        m_mousePosition = client;
}

void cLogic::frameStep()
{
    const float start = clockMs();

    if (cSockTransition* sockets = cSockTransition::instance())
        sockets->update();

    if (iEngine* engine = iEngine::instance();
        engine != nullptr && engine->m_httpTransport != nullptr)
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

// A screenshot keeps this frame: its drawing is described in the trace.
bool cLogic::screenshotDue() const
{
    if (m_screenshotRequested)
        return true;
    const iEngine* engine = iEngine::instance();
    if (engine == nullptr)
        return false;
    for (const auto& shot : platform::runOptions().screenshots)
        if (shot.first == engine->getFrameIndex())
            return true;
    return false;
}

void cLogic::renderStep()
{
    iGraphics* graphics = iGraphics::instance();
    traceSetDescribing(screenshotDue());
    if (m_renderCallback) {
        m_renderCallback();
        saveRequestedScreenshots();
        traceSetDescribing(false);
        if (graphics != nullptr)
            graphics->endFrame();
        return;
    }
    iTime* timer = iTime::instance();
    if (graphics == nullptr || timer == nullptr || !timer->takeFrameDue()) {
        traceSetDescribing(false);
        return;
    }
    graphics->beginFrame();
    drawRegistered(drawWithDevice);
    traceSetDescribing(false);
    // The registered draws only queue their batches: the frame is on the back
    // buffer once renderFrame has drawn them, and is presented by the next
    // beginFrame, so this is where its picture can be read.
    graphics->renderFrame();
    saveRequestedScreenshots();
}

// --screenshot FRAME:FILE and Print Screen: the picture is taken after the
// frame is drawn and before it is presented. Print Screen's picture goes to
// the per-user folder (never the current folder), replacing the previous one.
void cLogic::saveRequestedScreenshots()
{
    if (m_screenshotRequested) {
        m_screenshotRequested = false;
        iGraphics* graphics = iGraphics::instance();
        iFileManager* files = iFileManager::instance();
        if (graphics != nullptr && files != nullptr) {
            const std::u16string path = files->getUserRoot() + u"screenshot.png";
            const bool saved = graphics->saveScreenshot(path, cRect());
            traceEvent("screenshot", (saved ? "saved " : "failed ") + wideToUtf8(path));
        }
    }
    const auto& shots = platform::runOptions().screenshots;
    if (shots.empty())
        return;
    iEngine* engine = iEngine::instance();
    iGraphics* graphics = iGraphics::instance();
    if (engine == nullptr || graphics == nullptr)
        return;
    for (const auto& [frame, file] : shots) {
        if (frame != engine->getFrameIndex())
            continue;
        const bool saved = graphics->saveScreenshot(utf8ToWide(file), cRect());
        traceEvent("screenshot", (saved ? "saved " : "failed ") + file);
    }
}

} // namespace Engine
