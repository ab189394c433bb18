// The logic service: one frame step per pass through an empty message queue.
#pragma once

#include "interfaces/ILogic.h"

namespace Engine
{

class cLogic final : public iLogic
{
  public:
    cLogic();
    ~cLogic() override;

    void setPaused(bool paused) override;
    bool isPaused() const override { return m_paused; }
    void frameStep() override;
    void renderStep() override;
    const cVector2& getMousePosition() const override { return m_mousePosition; }
    void requestClose() override;
    void setFrameCallback(std::function<void()> callback) override
    {
        m_frameCallback = std::move(callback);
    }
    void setSuspended(bool suspended) override;
    bool isSuspended() const override { return m_suspended; }

  private:
    void updatePointerPosition();
    void saveRequestedScreenshots();
    bool screenshotDue() const;
    static void onPrintScreen(void* logic);

    std::function<void()> m_frameCallback;
    bool m_paused = false;
    bool m_suspended = false;
    cVector2 m_mousePosition;
    float m_lastFpsTime = 0.0f;
    int m_frameCount = 0;
    // Print Screen was released; the picture is taken once the next frame is drawn.
    bool m_screenshotRequested = false;
};

} // namespace Engine
