#include "logic/FramePacing.h"

#include <cmath>

namespace Engine
{

int fixedFrameWaitMs(double fixedDt, int64_t frameStartMs, int64_t nowMs, size_t openRequests)
{
    // A frame time beyond a second is a slow-motion run nobody waits for.
    if (openRequests == 0 || !(fixedDt > 0.0) || fixedDt > 1.0)
        return 0;
    const int64_t frameMs = static_cast<int64_t>(std::ceil(fixedDt * 1000.0));
    const int64_t lasted = nowMs - frameStartMs;
    // A clock that went back starts the frame again rather than waiting long.
    if (lasted < 0)
        return static_cast<int>(frameMs);
    return lasted >= frameMs ? 0 : static_cast<int>(frameMs - lasted);
}

} // namespace Engine
