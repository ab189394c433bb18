// How long a frame of a fixed frame time waits on the real clock: only while
// a request to a server is open, and only for what is left of its time.
#include "logic/FramePacing.h"

#include <gtest/gtest.h>

#include <limits>

TEST(FramePacingTest, AFrameWaitsOnlyForTheRestOfItsTimeWhileARequestIsOpen)
{
    const struct {
        double fixedDt;
        int64_t startMs;
        int64_t nowMs;
        size_t openRequests;
        int waitMs;
    } cases[] = {
        {0.016, 1000, 1000, 1, 16}, // the frame has just begun
        {0.016, 1000, 1004, 3, 12}, // part of the frame has gone
        {0.016, 1000, 1016, 1, 0},  // the frame lasted its time
        {0.016, 1000, 1050, 1, 0},  // a slow frame never waits
        {0.016, 1000, 1000, 0, 0},  // no request open: the run races on
        {0.0, 1000, 1000, 1, 0},    // no fixed frame time
        {-0.016, 1000, 1000, 1, 0}, // nonsense frame time
        {0.0001, 1000, 1000, 1, 1}, // a part of a millisecond rounds up
        {5.0, 1000, 1000, 1, 0},    // slow motion is not waited for
        {0.05, 1000, 990, 1, 50},   // the clock went back: a whole frame
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::fixedFrameWaitMs(c.fixedDt, c.startMs, c.nowMs, c.openRequests), c.waitMs)
            << c.fixedDt << " " << c.startMs << " " << c.nowMs << " " << c.openRequests;
}
