// The wall-clock countdown. Start times are the low 32 bits of the engine's
// millisecond clock; a stored finish time is taken relative to now modulo the
// clock's 2^32 ms period, so one stored before a wrap of the 32-bit clock still
// finishes at the right moment after it.
#include "system/CountDown.h"

#include "Platform.h"
#include "ui/guiAnchoring.h"

#include <cmath>

namespace
{

// The period of the 32-bit millisecond clock, in seconds.
constexpr double clockPeriodSeconds = 4294967.296;

} // namespace

uint32_t getClockMs32()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(Engine::getTimeMs()));
}

void cRealTimeCountDown::start(const float& seconds)
{
    m_startMs = getClockMs32();
    m_seconds = seconds;
}

void cRealTimeCountDown::restart()
{
    m_startMs = getClockMs32();
}

float cRealTimeCountDown::getTimeLeft() const
{
    const auto elapsedMs = static_cast<int32_t>(getClockMs32() - m_startMs);
    return m_seconds - static_cast<float>(elapsedMs) * 0.001f;
}

float cRealTimeCountDown::getFinishTime() const
{
    return static_cast<float>(m_startMs) * 0.001f + m_seconds;
}

void cRealTimeCountDown::setFinishTime(const float& finish)
{
    m_startMs = getClockMs32();
    double left = static_cast<double>(finish) - static_cast<double>(m_startMs) * 0.001;
    if (std::isfinite(left)) {
        left = std::remainder(left, clockPeriodSeconds);
    } else {
        left = 0.0;
    }
    m_seconds = static_cast<float>(left);
}

std::u16string cRealTimeCountDown::getTimeLeftText() const
{
    const float left = getTimeLeft();
    return left > 0.0f ? formatTimeLeft(left) : std::u16string();
}
