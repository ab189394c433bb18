// Countdowns on a manual wall clock (including the wrap of its low 32 bits
// and a clock set back) and on frame time.
#include "system/CountDown.h"

#include "Platform.h"

#include <gtest/gtest.h>

namespace
{

// Installs a manual wall clock for the test's length.
class cClockFixture : public ::testing::Test
{
  protected:
    void start(int64_t wallMs)
    {
        m_clock = std::make_unique<Engine::platform::cManualClock>(wallMs);
        Engine::platform::setClock(m_clock.get());
    }
    void TearDown() override { Engine::platform::setClock(nullptr); }
    void advance(int64_t ms) { m_clock->advanceMs(ms); }

    std::unique_ptr<Engine::platform::cManualClock> m_clock;
};

constexpr int64_t wrapMs = int64_t(1) << 32;

} // namespace

using RealTimeCountDown = cClockFixture;

TEST_F(RealTimeCountDown, CountsWallClockSeconds)
{
    start(1'700'000'000'000);
    cRealTimeCountDown countDown;
    countDown.start(10.0f);
    advance(4000);
    EXPECT_NEAR(countDown.getTimeLeft(), 6.0f, 0.001f);
    EXPECT_FALSE(countDown.getTimeLeftText().empty());
    advance(8000);
    EXPECT_NEAR(countDown.getTimeLeft(), -2.0f, 0.001f);
    EXPECT_TRUE(countDown.getTimeLeftText().empty());

    cRealTimeCountDown restarted;
    restarted.start(30.0f);
    advance(10000);
    restarted.restart();
    EXPECT_NEAR(restarted.getTimeLeft(), 30.0f, 0.001f);
}

TEST_F(RealTimeCountDown, FinishTimeRestoresTheCountdown)
{
    start(1'700'000'000'000);
    cRealTimeCountDown first;
    first.start(60.0f);
    const float now32 = static_cast<float>(getClockMs32()) * 0.001f;
    EXPECT_FLOAT_EQ(first.getFinishTime(), now32 + 60.0f);
    advance(20000);
    cRealTimeCountDown restored;
    restored.setFinishTime(first.getFinishTime());
    // The stored float keeps the finish to within its precision (< 1 s here).
    EXPECT_NEAR(restored.getTimeLeft(), first.getTimeLeft(), 0.6f);
    EXPECT_NEAR(restored.getTimeLeft(), 40.0f, 0.6f);
}

TEST_F(RealTimeCountDown, SurvivesTheWrapOfThe32BitClock)
{
    // Two seconds before the low 32 bits wrap.
    start(wrapMs * 395 - 2000);
    cRealTimeCountDown running;
    running.start(10.0f);
    const float stored = running.getFinishTime();
    advance(5000);
    EXPECT_NEAR(running.getTimeLeft(), 5.0f, 0.001f);

    // Restored from the stored finish time after the wrap.
    cRealTimeCountDown restored;
    restored.setFinishTime(stored);
    EXPECT_NEAR(restored.getTimeLeft(), 5.0f, 0.6f);
    advance(6000);
    EXPECT_LT(restored.getTimeLeft(), 0.0f);
    EXPECT_NEAR(running.getTimeLeft(), -1.0f, 0.001f);
}

TEST_F(RealTimeCountDown, ClockSetBackAddsTheTimeBack)
{
    start(1'700'000'000'000);
    cRealTimeCountDown countDown;
    countDown.start(10.0f);
    // A clock set back by 3 s: the differences stay small signed numbers, so
    // the countdown shows 13 s, never a wrapped-around 49 days.
    m_clock = std::make_unique<Engine::platform::cManualClock>(1'700'000'000'000 - 3000);
    Engine::platform::setClock(m_clock.get());
    EXPECT_NEAR(countDown.getTimeLeft(), 13.0f, 0.001f);
    advance(13000);
    EXPECT_NEAR(countDown.getTimeLeft(), 0.0f, 0.001f);
}

TEST(FrameCountDown, CountsFrameTime)
{
    sCountDown countDown;
    countDown.init(2.0f);
    EXPECT_TRUE(countDown.update(0.5f)) << "elapsed right after init";
    countDown.restart();
    const bool expected[] = {false, false, false, true, true};
    for (const bool elapsed : expected)
        EXPECT_EQ(countDown.update(0.5f), elapsed);
    EXPECT_FLOAT_EQ(countDown.m_remaining, 0.0f);

    countDown.init(3.0f);
    countDown.m_remaining = 1.0f;
    countDown.invert();
    EXPECT_FLOAT_EQ(countDown.m_remaining, 2.0f);
    countDown.setPeriod(5.0f);
    EXPECT_FLOAT_EQ(countDown.m_remaining, 2.0f);
    countDown.restart();
    EXPECT_FLOAT_EQ(countDown.m_remaining, 5.0f);
}
