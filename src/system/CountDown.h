// Two small timers. cRealTimeCountDown runs on the wall clock, so it goes on
// while the program is closed: its owner stores the finish time (in the profile
// or the event store) and restores the countdown from it after a restart.
// sCountDown runs on the frame time its owner hands it.
#pragma once

#include <cstdint>
#include <string>

class cRealTimeCountDown
{
  public:
    // Finish times from this value on are wall-clock seconds since 1970.
    // Older saves hold seconds of the clock's low 32 bits instead, which
    // never reach it (at most 4,294,967 s plus a length of days).
    static constexpr double kFirstWallClockSecond = 1.0e9;

    cRealTimeCountDown() = default;
    virtual ~cRealTimeCountDown() = default;

    void start(const float& seconds);
    // Starts again from now with the same length.
    void restart();
    // Seconds until the finish; negative once it has passed.
    float getTimeLeft() const;
    // The finish in seconds since 1970, the value owners store to restore the
    // countdown later.
    double getFinishTime() const;
    // Takes a finish stored by getFinishTime, or one of an older save.
    void setFinishTime(double finish);
    // The common time-left text while time is left, else empty.
    std::u16string getTimeLeftText() const;

  private:
    double m_seconds = 0.0;
    int64_t m_startMs = 0;
};

// The low 32 bits of the wall clock in milliseconds, the clock older saves
// measured their finish times on.
uint32_t getClockMs32();

struct sCountDown {
    float m_period = 0.0f;
    float m_remaining = 0.0f;

    void init(float period)
    {
        m_period = period;
        m_remaining = 0.0f;
    }
    void restart() { m_remaining = m_period; }
    void setPeriod(float period) { m_period = period; }
    // Counts down while time remains; true once it has run out.
    bool update(float dt)
    {
        if (m_remaining > 0.0f)
            m_remaining -= dt;
        return m_remaining <= 0.0f;
    }
    void invert() { m_remaining = m_period - m_remaining; }
};
