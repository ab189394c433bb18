// With --fixed-dt the game runs its frames as fast as it can, so its own
// timers run far ahead of the wall clock. That is what a replayed run wants,
// except while a server is answering: the game's time-out of a request (say
// 20 s of game time) would end it after a fraction of a second of real time
// on a busy machine, long before a real run would give up. While a request is
// open, a frame therefore lasts at least its fixed time on the wall clock too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine
{

// The milliseconds to wait after a frame of fixedDt seconds that began at
// frameStartMs and ends at nowMs (real time, not game time), with openRequests requests open:
// 0 without a fixed frame time, without open requests, or once the frame has
// lasted long enough.
int fixedFrameWaitMs(double fixedDt, int64_t frameStartMs, int64_t nowMs, size_t openRequests);

} // namespace Engine
