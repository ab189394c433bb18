// The services whose numbers the graphics device's overlay shows: a logic
// service with its measured frame rate and pointer, a timer with its rate.
#pragma once

#include "interfaces/ILogic.h"
#include "interfaces/ITime.h"

namespace graphicsTest
{

// A logic service that reports only a fixed frame rate and pointer position; its other methods do
// nothing or return constants.
class cOverlayLogic final : public Engine::iLogic
{
  public:
    // m_fps is assigned in the body rather than the initializer list because it is a member of the
    // iLogic base.
    cOverlayLogic(float fps, Engine::cVector2 mouse) : m_mouse(mouse) { m_fps = fps; }
    bool isPaused() const override { return false; }
    void frameStep() override {}
    void renderStep() override {}
    const Engine::cVector2& getMousePosition() const override { return m_mouse; }
    void requestClose() override {}
    void setFrameCallback(std::function<void()>) override {}
    void setSuspended(bool) override {}
    bool isSuspended() const override { return false; }

  private:
    Engine::cVector2 m_mouse;
};

// A timer whose only varying value is the frame rate it was built with: every delta and the time
// are zero, the time scale is 1 and the minimum rate is 15.
class cOverlayTimer final : public Engine::iTime
{
  public:
    explicit cOverlayTimer(float fps) : m_fps(fps) {}
    void tick() override {}
    void reset() override {}
    float getDeltaTime() const override { return 0.0f; }
    float getRealDeltaTime() const override { return 0.0f; }
    float getTimeScale() const override { return 1.0f; }
    void setTimeScale(float) override {}
    float getMinFps() const override { return 15.0f; }
    void setMinFps(float) override {}
    float getGameDeltaTime() const override { return 0.0f; }
    float getFps() const override { return m_fps; }
    float getTime() const override { return 0.0f; }
    // Both frame-due calls return true whatever they are given.
    bool takeFrameDue() override { return true; }
    bool setFrameDue(bool) override { return true; }

  private:
    float m_fps;
};

} // namespace graphicsTest
