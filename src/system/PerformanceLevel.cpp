// The performance level (see PerformanceLevel.h).
#include "system/PerformanceLevel.h"

#include "Platform.h"

// Normal until setPerformanceLevel runs, so code that reads it before any measurement or saved
// setting gets the middle level.
int performanceLevel = PERFOMANCE_NORMAL;

void setPerformanceLevel(int level)
{
    performanceLevel = level;
    // A value outside the three known levels is still stored; only its log name falls back to this
    // text.
    const char* name = "PERFOMANCE_UNKNOWN!";
    if (level == PERFOMANCE_LOW)
        name = "PERFOMANCE_LOW";
    else if (level == PERFOMANCE_NORMAL)
        name = "PERFOMANCE_NORMAL";
    else if (level == PERFOMANCE_MAX)
        name = "PERFOMANCE_MAX";
    Engine::debugPrint("Performance level: %s", name);
}

int performanceLevelForRate(double framesPerSecond)
{
    // Worked cases: 15.9 fps gives low, 16.0 and 24.9 give normal, 25.0 gives max.
    if (framesPerSecond < 16.0)
        return PERFOMANCE_LOW;
    if (framesPerSecond < 25.0)
        return PERFOMANCE_NORMAL;
    return PERFOMANCE_MAX;
}

int64_t sPerfInterval::getMicroseconds(int64_t start, int64_t stop, int64_t frequency)
{
    if (frequency <= 0)
        return 0;
    // Whole seconds and the rest apart, so that long intervals cannot overflow.
    const int64_t ticks = stop - start;
    // Example with a nanosecond clock: frequency 1000000000 and 2500000000 ticks give 2 * 1000000
    // + 500000000 * 1000000 / 1000000000 = 2500000 µs.
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}
