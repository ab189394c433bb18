#include <gtest/gtest.h>

#include "Platform.h"
#include "logic/Timer.h"

namespace
{

// Installs a manual clock for the life of a test.
class TimerTest : public ::testing::Test
{
  protected:
    void SetUp() override { Engine::platform::setClock(&m_clock); }
    void TearDown() override { Engine::platform::setClock(nullptr); }

    // One frame: the frame's work takes workMs, then the timer ticks.
    void frame(Engine::cTimer& timer, int64_t workMs)
    {
        m_clock.advanceMs(workMs);
        timer.tick();
    }

    Engine::platform::cManualClock m_clock{1'000'000};
};

TEST_F(TimerTest, FastFrameIsStretchedToTheMaximumRate)
{
    Engine::cTimer timer({15.0f, 200.0f});
    const int64_t before = m_clock.monotonicUs();
    frame(timer, 1);
    // 1 ms of work, then a sleep up to 1/200 s.
    EXPECT_EQ(m_clock.monotonicUs() - before, 5000);
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.005f, 1e-6f);
}

TEST_F(TimerTest, SlowFrameDoesNotSleep)
{
    Engine::cTimer timer({15.0f, 200.0f});
    const int64_t before = m_clock.monotonicUs();
    frame(timer, 30);
    EXPECT_EQ(m_clock.monotonicUs() - before, 30000);
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.030f, 1e-6f);
}

TEST_F(TimerTest, StallIsBoundedByTheMinimumRate)
{
    Engine::cTimer timer({15.0f, 200.0f});
    frame(timer, 1000);
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(timer.getDeltaTime(), 1.0f / 15.0f);
    EXPECT_TRUE(timer.takeFrameDue());
}

TEST_F(TimerTest, ResetGivesOneZeroFrame)
{
    Engine::cTimer timer({15.0f, 200.0f});
    frame(timer, 20);
    timer.reset();
    EXPECT_EQ(timer.getRealDeltaTime(), 0.0f);
    frame(timer, 20);
    EXPECT_EQ(timer.getRealDeltaTime(), 0.0f);
    EXPECT_EQ(timer.getDeltaTime(), 0.0f);
    frame(timer, 20);
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.020f, 1e-6f);
}

TEST_F(TimerTest, TimeScaleAppliesToGameTimeOnly)
{
    Engine::cTimer timer({15.0f, 200.0f});
    timer.setTimeScale(0.5f);
    frame(timer, 40);
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.040f, 1e-6f);
    EXPECT_NEAR(timer.getDeltaTime(), 0.020f, 1e-6f);
    EXPECT_EQ(timer.getGameDeltaTime(), timer.getDeltaTime());
}

TEST_F(TimerTest, ClockGoingBackwardsCountsAsOneMillisecond)
{
    Engine::cTimer timer({15.0f, 1000.0f});
    frame(timer, 10);
    const float before = timer.getTime();
    m_clock.advanceMs(-500);
    timer.tick();
    // One millisecond for the backwards reading, then nothing more: the
    // 1/1000 s frame is already reached.
    EXPECT_NEAR(timer.getTime() - before, 0.001f, 1e-5f);
    EXPECT_GT(timer.getRealDeltaTime(), 0.0f);
}

TEST_F(TimerTest, TimeStaysPreciseAfterHours)
{
    Engine::cTimer timer({15.0f, 200.0f});
    m_clock.advanceMs(5 * 3600 * 1000);
    timer.tick();
    frame(timer, 7);
    EXPECT_NEAR(timer.getRealDeltaTime(), 0.007f, 1e-6f);
}

TEST_F(TimerTest, MeasuresFramesPerSecond)
{
    Engine::cTimer timer({15.0f, 200.0f});
    for (int i = 0; i < 30; ++i)
        frame(timer, 20);
    EXPECT_NEAR(timer.getFps(), 50.0f, 3.0f);
}

TEST_F(TimerTest, MinFpsCanBeChanged)
{
    Engine::cTimer timer({15.0f, 200.0f});
    timer.setMinFps(30.0f);
    EXPECT_EQ(timer.getMinFps(), 30.0f);
    frame(timer, 1000);
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), 1.0f / 30.0f);
}

// Every tick of a run is a due frame while the rate stays below the due rate
// (200 per second), from the first tick on: the frames before the timer's first
// measurement were once left undrawn (295 of 300 under --fixed-dt 0.016).
TEST_F(TimerTest, EveryFrameIsDueFromTheFirstTick)
{
    for (const int64_t workMs : {16, 10}) {
        Engine::cTimer timer({15.0f, 200.0f});
        int due = 0;
        for (int i = 0; i < 300; ++i) {
            frame(timer, workMs);
            due += timer.takeFrameDue() ? 1 : 0;
        }
        EXPECT_EQ(due, 300) << workMs << " ms of work per frame";
    }
}

// Above the due rate, frames are thinned once the rate is measured, but the
// frames before that measurement are all due.
TEST_F(TimerTest, FramesAboveTheDueRateAreThinnedAfterTheFirstMeasurement)
{
    Engine::cTimer timer({15.0f, 1000.0f});
    int dueBefore = 0;
    int ticksBefore = 0;
    for (;;) {
        frame(timer, 1);
        const bool isDue = timer.takeFrameDue();
        if (timer.getFps() > 0.0f)
            break;
        dueBefore += isDue ? 1 : 0;
        ++ticksBefore;
    }
    EXPECT_GT(ticksBefore, 50);
    EXPECT_EQ(dueBefore, ticksBefore);
    int due = 0;
    for (int i = 0; i < 1000; ++i) {
        frame(timer, 1);
        due += timer.takeFrameDue() ? 1 : 0;
    }
    // 1 ms frames at a due rate of 200 per second: about one in five.
    EXPECT_NEAR(due, 200, 20);
}

} // namespace
