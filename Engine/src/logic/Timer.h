// The frame timer. Frames come no faster than MaxFps (the timer sleeps the rest
// of a short frame) and the frame time handed to the game is never longer than
// 1/MinFps, so a stall never makes the world jump, and never zero.
#pragma once

#include "interfaces/ITime.h"

#include <cstdint>

namespace Engine
{

struct sFrameLimits {
    float minFps = 15.0f;
    float maxFps = 200.0f;
};

class cTimer final : public iTime
{
  public:
    explicit cTimer(const sFrameLimits& limits);
    ~cTimer() override = default;

    void tick() override;
    void reset() override;
    float getDeltaTime() const override { return m_gameDelta; }
    float getRealDeltaTime() const override { return m_realDelta; }
    float getTimeScale() const override { return m_timeScale; }
    void setTimeScale(float scale) override { m_timeScale = scale; }
    float getMinFps() const override { return m_minFps; }
    void setMinFps(float minFps) override;
    float getGameDeltaTime() const override { return m_gameDelta; }
    float getFps() const override { return m_fps; }
    float getTime() const override { return static_cast<float>(m_time); }
    bool takeFrameDue() override;
    bool setFrameDue(bool due) override;

  private:
    void measure();

    uint32_t m_lastTickMs = 0;
    bool m_resetPending = false;
    // Kept in double: a float of seconds stops resolving milliseconds after a
    // few hours, and frame times would come out in coarse steps.
    double m_time = 0.0;
    float m_timeScale = 1.0f;
    float m_realDelta = 0.0f;
    float m_gameDelta = 0.0f;
    float m_minFrameTime = 0.0f;
    float m_maxFrameTime = 0.0f;
    float m_minFps = 15.0f;
    float m_maxFps = 200.0f;
    float m_fps = 0.0f;
    int m_fpsFrames = 0;
    double m_fpsTime = 0.0;
    bool m_frameDue = true;
    float m_frameDueAccumulator = 0.0f;
    float m_frameDueRate = 200.0f;
};

// Reads MinFps and MaxFps of section "Time" of the constants. A missing, zero
// or negative value cannot bound anything (it would divide by zero or sleep
// without end), so it falls back to 15 and 200 with a warning.
sFrameLimits readFrameLimits();

} // namespace Engine
