// The logic service: one frame step per empty message queue, the pause and
// suspension flags, and the game's frame callbacks.
#pragma once

#include "Math.h"
#include "Singleton.h"

#include <functional>

namespace Engine
{

class iLogic : public cSingleton<iLogic>
{
  public:
    ~iLogic() override = default;

    virtual void setPaused(bool paused)
    {
        if (m_pauseCallback)
            m_pauseCallback(paused);
    }
    virtual bool isPaused() const = 0;
    virtual void frameStep() = 0;
    virtual void renderStep() = 0;
    virtual const cVector2& getMousePosition() const = 0;
    virtual void requestClose() = 0;
    virtual void setFrameCallback(std::function<void()> callback) = 0;
    virtual void setSuspended(bool suspended) = 0;
    virtual bool isSuspended() const = 0;
    virtual void setRenderCallback(std::function<void()> callback)
    {
        m_renderCallback = std::move(callback);
    }
    virtual void setUpdateCallback(std::function<void(float)> callback)
    {
        m_updateCallback = std::move(callback);
    }
    virtual void setPauseCallback(std::function<void(bool)> callback)
    {
        m_pauseCallback = std::move(callback);
    }
    virtual void setReloadProfileCallback(std::function<void()> callback)
    {
        m_reloadProfileCallback = std::move(callback);
    }
    virtual void reloadProfile()
    {
        if (m_reloadProfileCallback)
            m_reloadProfileCallback();
    }

    float m_fps = 0.0f;
    std::function<void()> m_renderCallback;
    std::function<void(float)> m_updateCallback;
    std::function<void(bool)> m_pauseCallback;
    std::function<void()> m_reloadProfileCallback;
    // Milliseconds of the last frame step outside rendering, and of rendering.
    float m_updateTime = 0.0f;
    float m_renderTime = 0.0f;
};

} // namespace Engine
