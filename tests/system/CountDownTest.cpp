// Countdowns on a manual wall clock (including the wrap of its low 32 bits
// and a clock set back) and on frame time.
#include "system/CountDown.h"

#include "Platform.h"

#include <gtest/gtest.h>

#include <cmath>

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
constexpr double day = 86400.0;

// A countdown of that length started at that clock and restored that much
// later.
struct sRestoreCase {
    int64_t clockMs;
    double length;
    int64_t restoredAfterMs;
};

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
    start(1'700'000'000'123);
    cRealTimeCountDown first;
    first.start(60.0f);
    EXPECT_DOUBLE_EQ(first.getFinishTime(), 1'700'000'060.123);
    advance(20000);
    cRealTimeCountDown restored;
    restored.setFinishTime(first.getFinishTime());
    EXPECT_NEAR(restored.getTimeLeft(), first.getTimeLeft(), 0.001f);
    EXPECT_NEAR(restored.getTimeLeft(), 40.0f, 0.001f);
}

// Countdowns of any length are restored from their stored finish, the wrap
// of the clock's low 32 bits (every 49.7 days) included.
TEST_F(RealTimeCountDown, LongCountdownsSurviveARestart)
{
    const sRestoreCase cases[] = {
        {1'700'000'000'000, 3600.0, 60'000},
        {1'700'000'000'000, 24.0 * day, 60'000},
        {1'700'000'000'000, 30.0 * day, 60'000},
        {1'700'000'000'000, 30.0 * day, int64_t(29 * day * 1000)},
        {1'700'000'000'000, 400.0 * day, int64_t(50 * day * 1000)},
        {wrapMs * 395 - 2000, 60.0 * day, 5000},
    };
    for (const sRestoreCase& c : cases) {
        start(c.clockMs);
        cRealTimeCountDown running;
        running.start(static_cast<float>(c.length));
        // Written as the event store writes it: whole seconds.
        const double stored = std::round(running.getFinishTime());
        advance(c.restoredAfterMs);
        cRealTimeCountDown restored;
        restored.setFinishTime(stored);
        const double expected = c.length - static_cast<double>(c.restoredAfterMs) * 0.001;
        EXPECT_NEAR(restored.getTimeLeft(), expected, 1.0)
            << c.length / day << " days, restored after " << c.restoredAfterMs << " ms";
        EXPECT_FALSE(restored.getTimeLeftText().empty());
        EXPECT_NEAR(restored.getFinishTime(), stored, 0.001);
    }
}

// Saves of older versions hold the finish in seconds of the clock's low 32
// bits (a float sum of the start and the length); they still load.
TEST_F(RealTimeCountDown, FinishTimesOfOlderSavesStillLoad)
{
    const sRestoreCase cases[] = {
        {1'700'000'000'000, 7200.0, 60'000},
        {1'700'000'000'000, 10.0, 20'000},
        // Two seconds before the low 32 bits wrap, restored after the wrap.
        {wrapMs * 395 - 2000, 10.0, 5000},
        {wrapMs * 395 - 2000, day, 3'600'000},
    };
    for (const sRestoreCase& c : cases) {
        start(c.clockMs);
        const float older =
            static_cast<float>(getClockMs32()) * 0.001f + static_cast<float>(c.length);
        ASSERT_LT(older, cRealTimeCountDown::kFirstWallClockSecond);
        advance(c.restoredAfterMs);
        cRealTimeCountDown restored;
        restored.setFinishTime(std::round(older));
        const double expected = c.length - static_cast<double>(c.restoredAfterMs) * 0.001;
        // Within the rounding of the older float and of the whole seconds.
        EXPECT_NEAR(restored.getTimeLeft(), expected, 1.5) << c.length << " s";
        // Written back in the new form, it names the same moment.
        cRealTimeCountDown again;
        again.setFinishTime(std::round(restored.getFinishTime()));
        EXPECT_GE(again.getFinishTime(), cRealTimeCountDown::kFirstWallClockSecond);
        EXPECT_NEAR(again.getTimeLeft(), restored.getTimeLeft(), 0.5f) << c.length << " s";
    }
}

TEST_F(RealTimeCountDown, DamagedFinishTimesStayFinite)
{
    start(1'700'000'000'000);
    for (const double finish : {std::nan(""), 1e300, -1e300, -99999999999.0, 0.0}) {
        cRealTimeCountDown restored;
        restored.setFinishTime(finish);
        EXPECT_TRUE(std::isfinite(restored.getTimeLeft())) << finish;
        EXPECT_LT(std::fabs(restored.getFinishTime()), 1e10) << finish;
    }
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
