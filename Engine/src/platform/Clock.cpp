#include "Platform.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace Engine::platform
{

namespace
{

int64_t readClock(clockid_t id, int64_t divisor)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return int64_t(ts.tv_sec) * (1000000000 / divisor) + ts.tv_nsec / divisor;
}

cSystemClock g_systemClock;
iClock* g_clock = &g_systemClock;

} // namespace

int64_t cSystemClock::wallMs()
{
    return readClock(CLOCK_REALTIME, 1000000);
}

int64_t cSystemClock::monotonicUs()
{
    return readClock(CLOCK_MONOTONIC, 1000);
}

void cSystemClock::sleepMs(int ms)
{
    if (ms <= 0)
        return;
    timespec remaining{ms / 1000, long(ms % 1000) * 1000000L};
    // Resume after signals: a short sleep that ends early would let the frame
    // cap run faster than MaxFps.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

void cSystemClock::yield()
{
    sched_yield();
}

iClock& clock()
{
    return *g_clock;
}

void setClock(iClock* clock)
{
    g_clock = clock != nullptr ? clock : &g_systemClock;
}

} // namespace Engine::platform
