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
    cRealTimeCountDown() = default;
    virtual ~cRealTimeCountDown() = default;

    void start(const float& seconds);
    // Starts again from now with the same length.
    void restart();
    // Seconds until the finish; negative once it has passed.
    float getTimeLeft() const;
    // The finish as seconds on the 32-bit millisecond clock, the value owners
    // store to restore the countdown later.
    float getFinishTime() const;
    void setFinishTime(const float& finish);
    // The common time-left text while time is left, else empty.
    std::u16string getTimeLeftText() const;

    float getLength() const { return m_seconds; }

  private:
    float m_seconds = 0.0f;
    uint32_t m_startMs = 0;
};

// The low 32 bits of the wall clock in milliseconds; every difference between
// two of them is taken modulo 2^32, so it stays right across the wrap-around
// every 49.7 days.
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
