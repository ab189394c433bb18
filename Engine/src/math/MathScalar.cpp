// Float wrappers of the C math functions and the fast roots. The fast roots follow
// a fixed bit-level recipe, step by step in float, so that every build gives the
// same results.
#include "math/Scalar.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine
{

namespace
{

uint32_t floatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsToFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

constexpr uint32_t kRootMagic = 0xBE800000u;

} // namespace

float mathCeil(float x)
{
    return static_cast<float>(std::ceil(static_cast<double>(x)));
}
float mathFloor(float x)
{
    return static_cast<float>(std::floor(static_cast<double>(x)));
}
float mathAbs(float x)
{
    return static_cast<float>(std::fabs(static_cast<double>(x)));
}
float mathSin(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float mathCos(float x)
{
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float mathTan(float x)
{
    return static_cast<float>(std::tan(static_cast<double>(x)));
}

float mathPow(float base, float exponent)
{
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

float mathSqr(float x)
{
    return x * x;
}

float fastInvSqrt(float x)
{
    const float y0 = bitsToFloat((kRootMagic - floatBits(x)) >> 1);
    return (1.47f - x * 0.47f * y0 * y0) * y0;
}

float fastSqrt(float x)
{
    // For 0 and subnormal inputs the estimate is so large that y1 * y1 overflows
    // and the recipe yields NaN or -inf; the exact root is the sound answer there.
    if (x >= 0.0f && x < FLT_MIN)
        return std::sqrt(x);
    // The signed shift is part of the recipe: below 1 it makes the estimate
    // negative, which the absolute value below removes.
    const auto diff = static_cast<int32_t>(kRootMagic - floatBits(x));
    const float y0 = bitsToFloat(static_cast<uint32_t>(diff >> 1));
    const float y1 = std::fabs((1.47f - x * 0.47f * y0 * y0) * y0);
    return (3.0f - y1 * y1 * x) * y1 * 0.5f * x;
}

} // namespace Engine
