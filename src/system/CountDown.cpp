// The wall-clock countdown. Start times are the engine's 64-bit millisecond
// clock, so a countdown of any length survives a restart of the program.
#include "system/CountDown.h"

#include "Platform.h"
#include "ui/guiAnchoring.h"

#include <algorithm>
#include <cmath>

namespace
{

// The period of the 32-bit millisecond clock, in seconds.
constexpr double clockPeriodSeconds = 4294967.296;
// Time left beyond a century is a damaged value: held there, it stays finite
// and fits every integer it is written as.
constexpr double maxSecondsLeft = 100.0 * 366.0 * 86400.0;

int64_t nowMs()
{
    return Engine::getTimeMs();
}

} // namespace

uint32_t getClockMs32()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(nowMs()));
}

void cRealTimeCountDown::start(const float& seconds)
{
    m_startMs = nowMs();
    m_seconds = seconds;
}

void cRealTimeCountDown::restart()
{
    m_startMs = nowMs();
}

float cRealTimeCountDown::getTimeLeft() const
{
    const int64_t elapsedMs = nowMs() - m_startMs;
    return static_cast<float>(m_seconds - static_cast<double>(elapsedMs) * 0.001);
}

double cRealTimeCountDown::getFinishTime() const
{
    return static_cast<double>(m_startMs) * 0.001 + m_seconds;
}

void cRealTimeCountDown::setFinishTime(double finish)
{
    m_startMs = nowMs();
    double left = 0.0;
    if (!std::isfinite(finish)) {
        left = 0.0;
    } else if (finish < kFirstWallClockSecond) {
        // An older save: seconds on the 32-bit clock, whose wrap every 49.7
        // days leaves only the time left modulo that period; the nearest
        // value is the best reading of it.
        left = std::remainder(finish - static_cast<double>(getClockMs32()) * 0.001,
                              clockPeriodSeconds);
    } else {
        left = finish - static_cast<double>(m_startMs) * 0.001;
    }
    m_seconds = std::clamp(left, -maxSecondsLeft, maxSecondsLeft);
}

std::u16string cRealTimeCountDown::getTimeLeftText() const
{
    const float left = getTimeLeft();
    return left > 0.0f ? formatTimeLeft(left) : std::u16string();
}
