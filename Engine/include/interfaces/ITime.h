// The frame timer: measures frame time, caps the frame rate at MaxFps by
// sleeping, bounds the frame time by MinFps and scales time for the game.
#pragma once

#include "Singleton.h"

namespace Engine
{

class iTime : public cSingleton<iTime>
{
  public:
    ~iTime() override = default;
    virtual void tick() = 0;
    // The frame after a reset (a long load, say) sees a zero frame time.
    virtual void reset() = 0;
    virtual float getDeltaTime() const = 0;
    virtual float getRealDeltaTime() const = 0;
    virtual float getTimeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;
    virtual float getMinFps() const = 0;
    virtual void setMinFps(float minFps) = 0;
    virtual float getGameDeltaTime() const = 0;
    virtual float getFps() const = 0;
    virtual float getTime() const = 0;
    virtual bool takeFrameDue() = 0;
    virtual bool setFrameDue(bool due) = 0;
};

} // namespace Engine
