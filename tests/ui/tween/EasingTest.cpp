// The easing curves: values worked out by hand at chosen times, the start and
// end values of every curve, the bounce borders, and what a duration the curves
// cannot divide by gives.
#include "ui/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

using namespace tween;

namespace
{

// Checks each easing curve, reached by transition number through getEasing, against hand-worked
// values, then runs every transition and equation through four sweeps: exact start and end values,
// the end at once for an unusable duration, and finite results inside the duration. The helpers
// ease and label turn a transition and equation number into a curve call and a trace name. The two
// name tables must stay in transition and equation number order, since label indexes them
// directly. MyTest is held to looser end checks, through kMyTestEnd, and is the one curve expected
// to jump at the segment borders.
const char* const kTransitionNames[kTransitionCount] = {
    "Linear",  "Sine",  "Quint", "Quart",  "Quad", "Expo",
    "Elastic", "Cubic", "Circ",  "Bounce", "Back", "MyTest",
};
// Indexed by kEaseIn, kEaseOut and kEaseInOut, so those must be 0, 1 and 2 for label to pick the
// right word.
const char* const kEquationNames[3] = {"in", "out", "in-out"};

// Any equation other than kEaseIn or kEaseOut falls through to easeInOut, and the getEasing result
// is dereferenced as it comes, so transition must lie in 0..kTransitionCount-1.
float ease(int transition, int equation, float t, float b, float c, float d)
{
    const Easing& easing = *getEasing(transition);
    if (equation == kEaseIn)
        return easing.easeIn(t, b, c, d);
    if (equation == kEaseOut)
        return easing.easeOut(t, b, c, d);
    return easing.easeInOut(t, b, c, d);
}

std::string label(int transition, int equation)
{
    return std::string(kTransitionNames[transition]) + " " + kEquationNames[equation];
}

// The fraction of the way at time t of a unit tween (start 0, change 1,
// duration 1), worked out from the curves' formulas.
struct sMidPoint {
    int transition;
    int equation;
    float t;
    // Held as double so the worked constants keep full precision; the float result is then
    // compared within 2e-6.
    double expected;
};

const double kRootThreeQuarters = 0.86602540378443865; // sqrt(0.75)
const double kRootHalf = 0.70710678118654752;          // sin(pi/4) = cos(pi/4)

const sMidPoint kMidPoints[] = {
    {kLinear, kEaseIn, 0.5f, 0.5},
    {kLinear, kEaseOut, 0.25f, 0.25},
    {kLinear, kEaseInOut, 0.75f, 0.75},
    {kQuad, kEaseIn, 0.5f, 0.25},
    {kQuad, kEaseOut, 0.5f, 0.75},
    {kQuad, kEaseInOut, 0.25f, 0.125},
    {kQuad, kEaseInOut, 0.75f, 0.875},
    {kCubic, kEaseIn, 0.5f, 0.125},
    {kCubic, kEaseOut, 0.5f, 0.875},
    {kCubic, kEaseInOut, 0.25f, 0.0625},
    {kCubic, kEaseInOut, 0.75f, 0.9375},
    {kQuart, kEaseIn, 0.5f, 0.0625},
    {kQuart, kEaseOut, 0.5f, 0.9375},
    {kQuart, kEaseInOut, 0.25f, 0.03125},
    {kQuart, kEaseInOut, 0.75f, 0.96875},
    {kQuint, kEaseIn, 0.5f, 0.03125},
    {kQuint, kEaseOut, 0.5f, 0.96875},
    {kQuint, kEaseInOut, 0.25f, 0.015625},
    {kQuint, kEaseInOut, 0.75f, 0.984375},
    {kSine, kEaseIn, 0.5f, 1.0 - kRootHalf},
    {kSine, kEaseOut, 0.5f, kRootHalf},
    {kSine, kEaseInOut, 0.5f, 0.5},
    {kSine, kEaseInOut, 0.25f, (1.0 - kRootHalf) / 2.0},
    {kExpo, kEaseIn, 0.5f, 0.03125},
    {kExpo, kEaseOut, 0.5f, 0.96875},
    {kExpo, kEaseInOut, 0.25f, 0.015625},
    {kExpo, kEaseInOut, 0.75f, 0.984375},
    {kCirc, kEaseIn, 0.5f, 1.0 - kRootThreeQuarters},
    {kCirc, kEaseOut, 0.5f, kRootThreeQuarters},
    {kCirc, kEaseInOut, 0.25f, (1.0 - kRootThreeQuarters) / 2.0},
    {kCirc, kEaseInOut, 0.75f, (1.0 + kRootThreeQuarters) / 2.0},
    // At these times the sine's phase is 30 or 150 degrees: sin = +-0.5.
    {kElastic, kEaseIn, 0.5f, -0.015625},
    {kElastic, kEaseIn, 0.8f, -0.125},
    {kElastic, kEaseOut, 0.5f, 1.015625},
    // Phase 2 pi (-0.6125 / 0.45): sin(-490 degrees) = -sin(50 degrees).
    {kElastic, kEaseInOut, 0.25f, 0.5 * 0.03125 * 0.76604444311897804},
    {kElastic, kEaseInOut, 0.75f, 1.0 - 0.5 * 0.03125 * 0.76604444311897804},
    {kBack, kEaseIn, 0.5f, 0.25 * (2.70158 * 0.5 - 1.70158)},
    {kBack, kEaseOut, 0.5f, 0.25 * (-2.70158 * 0.5 + 1.70158) + 1.0},
    {kBack, kEaseInOut, 0.25f, 0.125 * (3.5949094 * 0.5 - 2.5949094)},
    {kBack, kEaseInOut, 0.75f, 0.5 * (0.25 * (-3.5949094 * 0.5 + 2.5949094) + 2.0)},
    // Second segment: k (0.5 - 1.5 / 2.75)^2 + 0.75 with (..)^2 = 1 / 484.
    {kBounce, kEaseOut, 0.5f, 7.5625 / 484.0 + 0.75},
    {kBounce, kEaseIn, 0.5f, 1.0 - (7.5625 / 484.0 + 0.75)},
    {kBounce, kEaseInOut, 0.25f, 0.5 * (1.0 - (7.5625 / 484.0 + 0.75))},
    {kBounce, kEaseInOut, 0.75f, 0.5 * (7.5625 / 484.0 + 0.75) + 0.5},
    {kBounce, kEaseOut, 0.2f, 7.5625 * 0.04},
    // Third and fourth segments: offsets of -1/55 and -1/220 from their centres.
    {kBounce, kEaseOut, 0.8f, 7.5625 / 3025.0 + 0.9375},
    {kBounce, kEaseOut, 0.95f, 7.5625 / 48400.0 + 0.984375},
    {kMyTest, kEaseOut, 0.8f, 5.5625 / 3025.0 + 0.9375},
    {kMyTest, kEaseOut, 0.5f, 5.5625 / 484.0 + 0.75},
    {kMyTest, kEaseIn, 0.5f, 1.0 - (5.5625 / 484.0 + 0.75)},
    {kMyTest, kEaseInOut, 0.75f, 0.5 * (5.5625 / 484.0 + 0.75) + 0.5},
};

TEST(EasingTest, MidPointsFollowTheFormulas)
{
    for (const sMidPoint& m : kMidPoints) {
        SCOPED_TRACE(label(m.transition, m.equation) + " at t=" + std::to_string(m.t));
        EXPECT_NEAR(ease(m.transition, m.equation, m.t, 0.0f, 1.0f, 1.0f), m.expected, 2e-6);
        // The same fraction of the way on a longer, shifted, falling tween.
        const float b = 30.0f, c = -80.0f, d = 2.5f;
        // Example: Quad in at t = 0.5 becomes time 1.25 of 2.5 and must give 30 − 80 · 0.25 = 10;
        // the tolerance is 100 times wider because the change of −80 multiplies the float error of
        // the unit case.
        EXPECT_NEAR(ease(m.transition, m.equation, m.t * d, b, c, d), b + c * m.expected, 2e-4);
    }
}

// Start values, change and duration of the end-point sweep: whole and
// fractional, rising and falling, durations of a frame to a minute.
struct sRange {
    float b, c, d;
};
// {3, 0, 1} has no change, so every curve must return exactly 3 at both ends.
const sRange kRanges[] = {
    {0.0f, 1.0f, 1.0f},
    {0.0f, 100.0f, 0.3f},
    {-5.0f, 12.5f, 0.75f},
    {640.0f, -320.0f, 2.0f},
    {0.1f, 0.7f, 1.0f / 60.0f},
    {1.0f, -1.0f, 60.0f},
    {3.0f, 0.0f, 1.0f},
    // Here c * d / d misses c by an ulp.
    {1.5f, 440.649048f, 9.32564068f},
};

// How far MyTest's ease out falls short of the end.
constexpr float kMyTestEnd = 0.99586779f;

TEST(EasingTest, EveryCurveStartsAtTheStartAndEndsAtTheEnd)
{
    for (int transition = 0; transition < kTransitionCount; ++transition) {
        for (int equation = kEaseIn; equation <= kEaseInOut; ++equation) {
            for (const sRange& r : kRanges) {
                SCOPED_TRACE(label(transition, equation) + " b=" + std::to_string(r.b) +
                             " c=" + std::to_string(r.c) + " d=" + std::to_string(r.d));
                const float start = ease(transition, equation, 0.0f, r.b, r.c, r.d);
                // t is d itself, so each curve must map the end of the duration to b + c with
                // nothing left over, even in the last range, where c * d / d rounds away from c.
                const float end = ease(transition, equation, r.d, r.b, r.c, r.d);
                // Scales with the size of the values: for {640, −320, 2} it allows 9.6e-4, for {3,
                // 0, 1} only 3e-6.
                const float tolerance = 1e-6f * (std::fabs(r.b) + std::fabs(r.c));
                // Every other curve must hit both ends exactly; MyTest's out curve stops at
                // kMyTestEnd of the change, and its in and in-out curves carry that shortfall
                // over.
                if (transition != kMyTest) {
                    EXPECT_EQ(start, r.b);
                    EXPECT_EQ(end, r.b + r.c);
                } else if (equation == kEaseIn) {
                    // The in curve runs the out curve backwards, so the shortfall moves to the
                    // start: b + c · (1 − kMyTestEnd).
                    EXPECT_NEAR(start, r.b + r.c * (1.0f - kMyTestEnd), tolerance);
                    EXPECT_EQ(end, r.b + r.c);
                } else if (equation == kEaseOut) {
                    EXPECT_EQ(start, r.b);
                    EXPECT_NEAR(end, r.b + r.c * kMyTestEnd, tolerance);
                } else {
                    // In-out halves both: its first half is a half-size in curve, its second a
                    // half-size out curve raised by c/2.
                    EXPECT_NEAR(start, r.b + r.c * (1.0f - kMyTestEnd) * 0.5f, tolerance);
                    EXPECT_NEAR(end, r.b + r.c * (0.5f + kMyTestEnd * 0.5f), tolerance);
                }
            }
        }
    }
}

TEST(EasingTest, ExpoElasticAndBounceEndsAreExact)
{
    // None of 0.1, 0.7 and 0.3 is exact in binary float, so an end reached only to within an ulp
    // fails these exact comparisons.
    const float b = 0.1f, c = 0.7f, d = 0.3f;
    EXPECT_EQ(Expo().easeIn(0.0f, b, c, d), b);
    EXPECT_EQ(Elastic().easeIn(0.0f, b, c, d), b);
    EXPECT_EQ(Elastic().easeInOut(0.0f, b, c, d), b);
    EXPECT_EQ(Expo().easeOut(d, b, c, d), b + c);
    EXPECT_EQ(Expo().easeInOut(d, b, c, d), b + c);
    EXPECT_EQ(Elastic().easeOut(d, b, c, d), b + c);
    EXPECT_EQ(Elastic().easeInOut(d, b, c, d), b + c);
    EXPECT_EQ(Bounce().easeOut(d, b, c, d), b + c);
    EXPECT_EQ(Bounce().easeOut(1.0f, 0.0f, 1.0f, 1.0f), 1.0f);
    // Unlike Bounce, MyTest stops short of 1; EXPECT_FLOAT_EQ allows a few ulps around kMyTestEnd.
    EXPECT_FLOAT_EQ(MyTest().easeOut(1.0f, 0.0f, 1.0f, 1.0f), kMyTestEnd);
}

// Bounce's parabolas meet at their borders; MyTest's weaker spring leaves a
// jump at each one.
TEST(EasingTest, BounceIsContinuousAndMyTestJumpsAtTheSegmentBorders)
{
    const float borders[] = {0.36363637f, 0.72727275f, 0.90909094f};
    for (float border : borders) {
        SCOPED_TRACE(border);
        // nextafter toward 0 gives the largest float below the border, so each pair of calls sits
        // on the two sides of it with no gap; Bounce may differ by at most 1e-5, while MyTest must
        // differ by more than 0.01.
        const float below = std::nextafter(border, 0.0f);
        EXPECT_NEAR(Bounce().easeOut(below, 0.0f, 1.0f, 1.0f),
                    Bounce().easeOut(border, 0.0f, 1.0f, 1.0f), 1e-5);
        EXPECT_GT(std::fabs(MyTest().easeOut(below, 0.0f, 1.0f, 1.0f) -
                            MyTest().easeOut(border, 0.0f, 1.0f, 1.0f)),
                  0.01f);
    }
}

TEST(EasingTest, AnUnusableDurationGivesTheEndAtOnce)
{
    // 1e-40 is a subnormal float, below numeric_limits<float>::min(), which the last checks show
    // is still usable; infinity likewise lies past max(), which is usable.
    const float durations[] = {0.0f, -1.0f, 1e-40f, std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
    for (int transition = 0; transition < kTransitionCount; ++transition) {
        for (int equation = kEaseIn; equation <= kEaseInOut; ++equation) {
            for (float d : durations) {
                SCOPED_TRACE(label(transition, equation) + " d=" + std::to_string(d));
                // Start 2, change 3: both t = 0 and t = 0.5 must already give the end, 5, exactly.
                EXPECT_EQ(ease(transition, equation, 0.0f, 2.0f, 3.0f, d), 5.0f);
                EXPECT_EQ(ease(transition, equation, 0.5f, 2.0f, 3.0f, d), 5.0f);
            }
        }
    }
    EXPECT_FALSE(isUsableDuration(0.0f));
    EXPECT_TRUE(isUsableDuration(std::numeric_limits<float>::min()));
    EXPECT_TRUE(isUsableDuration(std::numeric_limits<float>::max()));
}

// Inside 0..d no curve may give NaN or infinity, down to the smallest usable
// duration and up to very long ones.
TEST(EasingTest, NoCurveLeavesTheFiniteRangeInsideItsDuration)
{
    // Spans the smallest normal float to 1e30, so every curve's arithmetic with d is tried near
    // both ends of the float range.
    const float durations[] = {
        std::numeric_limits<float>::min(), 2.5e-38f, 1e-6f, 1.0f / 60.0f, 0.3f, 7.0f, 1e6f, 1e30f};
    const int steps = 512;
    for (int transition = 0; transition < kTransitionCount; ++transition) {
        for (int equation = kEaseIn; equation <= kEaseInOut; ++equation) {
            for (float d : durations) {
                for (int i = 0; i <= steps; ++i) {
                    const float t = i == steps ? d : d * (static_cast<float>(i) / steps);
                    const float value = ease(transition, equation, t, -250.0f, 900.0f, d);
                    if (!std::isfinite(value)) {
                        ADD_FAILURE() << label(transition, equation) << " d=" << d << " t=" << t
                                      << " gives " << value;
                        // Stops at the first bad time for this curve and duration, so a broken
                        // curve reports once per duration rather than up to 513 times.
                        break;
                    }
                }
            }
        }
    }
}

TEST(EasingTest, CircStaysDefinedOutsideItsDuration)
{
    for (int equation = kEaseIn; equation <= kEaseInOut; ++equation) {
        // Times before 0 and past the end of the unit tween, where 1 − t² is negative, so a plain
        // square root of it would give NaN; every Circ equation must still return a finite value.
        for (float t : {-1.0f, -0.25f, 1.25f, 2.0f})
            EXPECT_TRUE(std::isfinite(ease(kCirc, equation, t, 0.0f, 1.0f, 1.0f)))
                << kEquationNames[equation] << " t=" << t;
    }
}

TEST(EasingTest, TheTableHoldsOneCurveOfEachKindByTransitionNumber)
{
    // Must list the classes in kTransitionNames order; typeid(*easing) gives the object's dynamic
    // type, so each slot must hold exactly that class, not a subclass.
    const std::type_info* kinds[kTransitionCount] = {
        &typeid(Linear), &typeid(Sine),   &typeid(Quint),   &typeid(Quart),
        &typeid(Quad),   &typeid(Expo),   &typeid(Elastic), &typeid(Cubic),
        &typeid(Circ),   &typeid(Bounce), &typeid(Back),    &typeid(MyTest),
    };
    for (int transition = 0; transition < kTransitionCount; ++transition) {
        const Easing* easing = getEasing(transition);
        ASSERT_NE(easing, nullptr) << transition;
        EXPECT_EQ(typeid(*easing), *kinds[transition]) << transition;
        // A second call must return the same pointer, so there is one object per transition, not a
        // new one per call.
        EXPECT_EQ(getEasing(transition), easing);
    }
    // Numbers just outside 0..kTransitionCount−1 give null.
    EXPECT_EQ(getEasing(-1), nullptr);
    EXPECT_EQ(getEasing(kTransitionCount), nullptr);
}

} // namespace
