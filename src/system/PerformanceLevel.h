// How fast this machine draws, measured once by the main menu and kept in the
// settings ("device" / "performance"): the particle catalogue picks its
// lighter variant at the lowest level.
#pragma once

#include <cstdint>

enum ePerformanceLevel : int {
    PERFOMANCE_LOW = 0,
    PERFOMANCE_NORMAL = 1,
    PERFOMANCE_MAX = 2,
};

extern int performanceLevel;

// Stores the level and names it in the debug log.
void setPerformanceLevel(int level);
// The level for a measured frame rate: below 16 low, below 25 normal, else max.
int performanceLevelForRate(double framesPerSecond);

// A performance-counter interval in microseconds; 0 for a frequency of 0 or less.
struct sPerfInterval {
    static int64_t getMicroseconds(int64_t start, int64_t stop, int64_t frequency);
};
