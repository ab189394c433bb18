// A clock the test moves, installed as the game's clock for one scope: every
// reading of time (the wall clock, intervals, sleeping) comes from it, so a
// timed step behaves the same on a busy machine as on an idle one.
#pragma once

#include "Platform.h"

#include <cstdint>

class cScopedClock : public Engine::platform::cManualClock
{
  public:
    explicit cScopedClock(int64_t wallMs) : cManualClock(wallMs)
    {
        Engine::platform::setClock(this);
    }
    cScopedClock(const cScopedClock&) = delete;
    cScopedClock& operator=(const cScopedClock&) = delete;
    ~cScopedClock() override { Engine::platform::setClock(nullptr); }
};
