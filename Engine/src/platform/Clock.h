// The clocks every timing in the game reads. The system clock is the default;
// tests and --fixed-dt install another one, so timed behaviour replays exactly.
#pragma once

#include <cstdint>

namespace Engine::platform
{

class iClock
{
  public:
    virtual ~iClock() = default;
    // Wall clock: milliseconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t wallMs() = 0;
    // Monotonic clock for intervals, microseconds from an arbitrary origin.
    virtual int64_t monotonicUs() = 0;
    virtual void sleepMs(int ms) = 0;
    // Gives the rest of the time slice to another thread.
    virtual void yield() = 0;
};

class cSystemClock final : public iClock
{
  public:
    int64_t wallMs() override;
    int64_t monotonicUs() override;
    void sleepMs(int ms) override;
    void yield() override;
};

// A clock that only moves when told to; sleeping advances it by the time slept.
class cManualClock : public iClock
{
  public:
    explicit cManualClock(int64_t startWallMs = 0) : m_startWallMs(startWallMs) {}
    int64_t wallMs() override { return m_startWallMs + m_nowUs / 1000; }
    int64_t monotonicUs() override { return m_nowUs; }
    void sleepMs(int ms) override
    {
        if (ms > 0)
            m_nowUs += int64_t(ms) * 1000;
    }
    void yield() override {}
    void advanceUs(int64_t us) { m_nowUs += us; }
    void advanceMs(int64_t ms) { m_nowUs += ms * 1000; }

  private:
    int64_t m_startWallMs;
    int64_t m_nowUs = 0;
};

// The clock in use. Never null: without an installed clock it is the system clock.
iClock& clock();
// Installs a clock (not owned); null restores the system clock.
void setClock(iClock* clock);

} // namespace Engine::platform
