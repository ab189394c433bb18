// A tween writing its eased values: every property from its own start to its
// own end, null targets skipped, and unknown curves writing 0.
#include "ui/tween/TweenParam.h"

#include "ui/tween/Easing.h"

#include <gtest/gtest.h>

using namespace tween;

namespace
{

// Checks TweenParam on its own, with no runner. A positive delay leaves a tween neither running
// nor started. addProperty keeps each target with its own start and end values, null targets
// included. applyEasing writes the eased value for the current m_elapsed into each non-null
// target, or 0 when the transition or equation is unknown.
TEST(TweenParamTest, DelayDecidesWhetherItRunsFromTheStart)
{
    EXPECT_TRUE(TweenParam(1.0f, kLinear, kEaseIn, 0.0f).m_running);
    EXPECT_TRUE(TweenParam(1.0f, kLinear, kEaseIn, -2.0f).m_running);
    const TweenParam delayed(1.0f, kLinear, kEaseIn, 0.5f);
    EXPECT_FALSE(delayed.m_running);
    EXPECT_FALSE(delayed.m_started);
    EXPECT_EQ(delayed.m_elapsed, 0.0f);
}

TEST(TweenParamTest, EveryPropertyEasesBetweenItsOwnValues)
{
    float x = -1.0f, y = -1.0f;
    TweenParam tween(2.0f, kQuad, kEaseOut);
    tween.addProperty(&x, 10.0f, 20.0f);
    tween.addProperty(nullptr, 0.0f, 5.0f);
    tween.addProperty(&y, 4.0f, 0.0f);
    ASSERT_EQ(tween.m_properties.size(), 3u);
    EXPECT_EQ(tween.m_properties[0].m_initialValue, 10.0f);
    EXPECT_EQ(tween.m_properties[0].m_finalValue, 20.0f);

    // Quad out at half the duration is 0.75 of the way: x = 10 + 10 · 0.75 = 17.5, and y = 4 − 4 ·
    // 0.75 = 1.
    tween.m_elapsed = 1.0f;
    tween.applyEasing();
    EXPECT_FLOAT_EQ(x, 17.5f);
    EXPECT_FLOAT_EQ(y, 1.0f);

    tween.m_elapsed = 2.0f;
    tween.applyEasing();
    EXPECT_EQ(x, 20.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST(TweenParamTest, UnknownCurvesWriteZero)
{
    struct sCase {
        int transition;
        int equation;
    };
    // Equations 3 and −1 lie outside in, out and in-out; transitions −1 and kTransitionCount lie
    // outside the curve table.
    const sCase cases[] = {{kLinear, 3}, {kExpo, -1}, {-1, kEaseIn}, {kTransitionCount, kEaseOut}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.transition) + "/" + std::to_string(c.equation));
        float x = 7.0f, y = 8.0f;
        TweenParam tween(1.0f, c.transition, c.equation);
        tween.addProperty(&x, 1.0f, 2.0f);
        tween.addProperty(&y, 3.0f, 4.0f);
        tween.m_elapsed = 0.5f;
        tween.applyEasing();
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
    }
}

} // namespace
