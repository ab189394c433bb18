/*
 * Checks the scalar helpers: the angle constants as stored floats, and the wrappers that compute
 * in double and round back to float. It compares the fast square-root pair exactly with values of
 * their bit-level recipe, and bounds their relative error over about nine decades. Zero and
 * subnormal inputs to fastSqrt must match std::sqrt exactly.
 */
#include <gtest/gtest.h>

#include "Math.h"

#include <cmath>

using namespace Engine;

TEST(MathScalar, ConstantsAreTheStoredSinglePrecisionValues)
{
    EXPECT_EQ(twoPi, 6.2831855f);
    EXPECT_EQ(halfPi, 1.5707964f);
    EXPECT_EQ(degToRad, 0.017453292f);
    // The quotients of the stored floats, not of exact pi.
    EXPECT_EQ(radToDeg, 1.0f / 0.017453292f);
    EXPECT_EQ(radToDeg, 57.29578f);
    EXPECT_NE(static_cast<double>(radToDeg), 57.29577951308232);
    EXPECT_EQ(invTwoPi, 1.0f / 6.2831855f);
    EXPECT_NEAR(radToDeg * degToRad, 1.0f, 1e-7f);
}

TEST(MathScalar, WrappersGoThroughDoubleAndBack)
{
    // Ceiling and floor round toward plus and minus infinity, so -1.2 goes to -1 and -2.
    EXPECT_EQ(mathCeil(1.2f), 2.0f);
    EXPECT_EQ(mathCeil(-1.2f), -1.0f);
    EXPECT_EQ(mathFloor(-1.2f), -2.0f);
    EXPECT_EQ(mathAbs(-3.5f), 3.5f);
    EXPECT_EQ(mathSin(0.5f), static_cast<float>(std::sin(static_cast<double>(0.5f))));
    EXPECT_EQ(mathCos(0.5f), static_cast<float>(std::cos(static_cast<double>(0.5f))));
    EXPECT_EQ(mathTan(0.5f), static_cast<float>(std::tan(static_cast<double>(0.5f))));
    EXPECT_EQ(mathPow(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(mathSqr(-3.0f), 9.0f);
}

TEST(MathScalar, FastRootsFollowTheRecipe)
{
    struct sCase {
        float x;
        float invSqrt;
        float sqrt;
    };
    // Values of the bit-level recipe evaluated step by step in float.
    const sCase cases[] = {
        {2.0f, 0.705937505f, 1.41420782f},
        {9.0f, 0.331952482f, 2.99992275f},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(fastInvSqrt(c.x), c.invSqrt) << c.x;
        EXPECT_EQ(fastSqrt(c.x), c.sqrt) << c.x;
    }
    // Below 1 the signed shift gives a negative estimate that the recipe folds back.
    EXPECT_NEAR(fastSqrt(0.25f), 0.5f, 1e-4f);
    EXPECT_NEAR(fastSqrt(0.01f), 0.1f, 1e-5f);
    // x runs from 0.001, times 3.7 each step, to below 1e6. The inverse root stays within 0.7% and
    // the root within 0.01%.
    for (float x = 0.001f; x < 1e6f; x *= 3.7f) {
        EXPECT_NEAR(fastInvSqrt(x) * std::sqrt(x), 1.0f, 7e-3f) << x;
        EXPECT_NEAR(fastSqrt(x) / std::sqrt(x), 1.0f, 1e-4f) << x;
    }
}

TEST(MathScalar, FastSqrtOfZeroAndSubnormalsIsExact)
{
    // Exact, with no estimate error at zero or subnormal inputs.
    EXPECT_EQ(fastSqrt(0.0f), 0.0f);
    EXPECT_EQ(fastSqrt(1e-40f), std::sqrt(1e-40f));
}
