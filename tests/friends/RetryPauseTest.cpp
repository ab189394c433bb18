// The pause before a failed social request is asked again: its length over a
// run of failures and successes, and frame times that must not shorten it.
#include "friends/RetryPause.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Starts the wait of a failure and counts the whole seconds of frame time
// until it ends (-1 when it does not end within an hour).
int secondsOfPause(cRetryPause& pause)
{
    pause.onFailure();
    for (int seconds = 1; seconds <= 3600; ++seconds)
        if (pause.update(1.0f))
            return seconds;
    return -1;
}

} // namespace

TEST(RetryPauseTest, FailuresDoubleThePauseUpToTheLongestAndASuccessStartsAgain)
{
    const struct {
        std::string outcomes; // F: a failure and its wait, S: a success
        std::vector<int> pauses;
    } cases[] = {
        {"F", {30}},
        {"FFFFFF", {30, 60, 120, 240, 240, 240}},
        {"FFSF", {30, 60, 30}},
        {"FSFSF", {30, 30, 30}},
        {"FFFSFF", {30, 60, 120, 30, 60}},
        {"SSF", {30}},
    };
    for (const auto& c : cases) {
        cRetryPause pause;
        std::vector<int> pauses;
        for (const char outcome : c.outcomes) {
            if (outcome == 'F')
                pauses.push_back(secondsOfPause(pause));
            else
                pause.onSuccess();
        }
        EXPECT_EQ(pauses, c.pauses) << c.outcomes;
    }
}

TEST(RetryPauseTest, OnlyPositiveFrameTimeCountsAndTheEndIsToldOnce)
{
    cRetryPause pause;
    EXPECT_FALSE(pause.update(100.0f)) << "nothing to wait for";
    pause.onFailure();
    for (const float dt : {0.0f, -50.0f, std::nanf(""), -INFINITY}) {
        EXPECT_FALSE(pause.update(dt)) << dt;
        EXPECT_TRUE(pause.isWaiting()) << dt;
    }
    EXPECT_FALSE(pause.update(29.5f));
    EXPECT_TRUE(pause.update(0.5f));
    EXPECT_FALSE(pause.isWaiting());
    EXPECT_FALSE(pause.update(1.0f)) << "the end is told once";

    // A success during a wait ends it without telling an end.
    pause.onFailure();
    pause.onSuccess();
    EXPECT_FALSE(pause.isWaiting());
    EXPECT_FALSE(pause.update(1000.0f));
    EXPECT_EQ(pause.getNextPause(), cRetryPause::kFirstSeconds);
}
