#include "logic/Timer.h"

#include "Platform.h"

#include <cmath>

namespace Engine
{

namespace
{

uint32_t clockMs()
{
    return static_cast<uint32_t>(getTimeMs());
}

} // namespace

cTimer::cTimer(const sFrameLimits& limits)
    : m_lastTickMs(clockMs()), m_minFps(limits.minFps), m_maxFps(limits.maxFps)
{
    m_minFrameTime = 1.0f / m_maxFps;
    m_maxFrameTime = 1.0f / m_minFps;
    m_frameDueRate = m_maxFps < 200.0f ? m_maxFps : 200.0f;
}

void cTimer::setMinFps(float minFps)
{
    if (minFps <= 0.0f)
        return;
    m_minFps = minFps;
    m_maxFrameTime = 1.0f / minFps;
}

// Adds the milliseconds since the last reading to the timer time. A clock that
// went backwards counts as one millisecond.
void cTimer::measure()
{
    const uint32_t now = clockMs();
    const uint32_t elapsed = now >= m_lastTickMs ? now - m_lastTickMs : 1;
    m_lastTickMs = now;
    m_time += elapsed * 0.001;
}

void cTimer::tick()
{
    const double before = m_time;

    measure();
    ++m_fpsFrames;

    if (m_time - m_fpsTime > 0.1) {
        m_fps = static_cast<float>(m_fpsFrames / (m_time - m_fpsTime));
        m_fpsTime = m_time;
        m_fpsFrames = 0;
    }

    // Due frames thin the drawing down to the due rate once the frame rate is
    // known. Before the first measurement (the first tenth of a second) there
    // is nothing to thin against, and every tick is due: otherwise the frames
    // between the first one and the measurement would never be drawn.
    if (m_fps > 0.0f) {
        m_frameDueAccumulator += m_frameDueRate / m_fps;
        if (m_frameDueAccumulator >= 1.0f) {
            m_frameDueAccumulator -= 1.0f;
            m_frameDue = true;
            if (m_frameDueAccumulator > 1.0f)
                m_frameDueAccumulator = 0.0f;
        }
    } else {
        m_frameDue = true;
    }

    const float frameSoFar = static_cast<float>(m_time - before);
    // Rounded, not truncated: 1/200 s less 1 ms is 3.9999 ms in float, and a
    // truncated sleep would let frames come faster than MaxFps.
    if (frameSoFar < m_minFrameTime)
        Engine::sleep(static_cast<int>(std::lround((m_minFrameTime - frameSoFar) * 1000.0f)));
    else
        platform::clock().yield();

    measure();

    m_realDelta = static_cast<float>(m_time - before);
    if (m_realDelta > m_maxFrameTime) {
        m_realDelta = m_maxFrameTime;
        m_frameDue = true;
    }
    if (m_realDelta == 0.0f)
        m_realDelta = 0.000001f;
    m_gameDelta = m_timeScale * m_realDelta;

    if (m_resetPending) {
        m_resetPending = false;
        m_realDelta = 0.0f;
        m_gameDelta = 0.0f;
    }
}

void cTimer::reset()
{
    tick();
    m_resetPending = true;
    m_realDelta = 0.0f;
    m_gameDelta = 0.0f;
}

bool cTimer::takeFrameDue()
{
    const bool due = m_frameDue;
    m_frameDue = false;
    return due;
}

bool cTimer::setFrameDue(bool due)
{
    const bool previous = m_frameDue;
    m_frameDue = due;
    return previous;
}

} // namespace Engine
