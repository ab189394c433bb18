// The twelve easing curves. Each expression is evaluated in float, left to
// right as the formula reads, because a different order moves results by an
// ulp and tweens that compare against exact end values would notice.
#include "ui/tween/Easing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tween
{

namespace
{

// The float nearest pi; the Sine and Elastic angles are built from it in single precision, so
// their results at the ends are only near the exact values.
constexpr float kPi = 3.14159265358979f;

// A curve given no usable duration is complete at once.
float completed(float b, float c)
{
    return b + c;
}

float pow2(float x)
{
    // std::pow with two float arguments picks the float overload, which keeps the Expo and Elastic
    // curves in single precision like the rest.
    return std::pow(2.0f, x);
}

// Keeps a square root defined for callers that pass t outside 0..d; inside
// that range the argument is never negative anyway.
float rootOf(float x)
{
    return std::sqrt(std::max(x, 0.0f));
}

// The shared bounce shape on 0..1 with spring constant k; both bounces differ
// only in k.
float bounceShape(float u, float k)
{
    // Four parabolas of the same curvature k, each with its own centre and height, so every later
    // arc is a smaller hop. With k = 7.5625, at u = 1 w is about 0.0454546, k w² is about 0.015625
    // and the result is 1. With MyTest's 5.5625 the same point gives about 0.995868.
    if (u < 0.36363637f)
        return k * (u * u);
    if (u < 0.72727275f) {
        const float w = u - 0.54545456f;
        return k * (w * w) + 0.75f;
    }
    // Only this border is compared in double, against the quotient 2.5 / 2.75; a float literal
    // there could move a u lying right at the border into the other segment.
    if (static_cast<double>(u) < 2.5 / 2.75) {
        const float w = u - 0.8181818f;
        return k * (w * w) + 0.9375f;
    }
    const float w = u - 0.95454544f;
    return k * (w * w) + 0.984375f;
}

constexpr float kBounceSpring = 7.5625f;
constexpr float kMyTestSpring = 5.5625f;

} // namespace

bool isUsableDuration(float d)
{
    // NaN fails both comparisons, zero, negatives and subnormals fail the lower bound, and
    // +infinity fails the upper one; every variant's guard therefore catches them before dividing
    // by d.
    return d >= FLT_MIN && d <= FLT_MAX;
}

float Linear::easeIn(float t, float b, float c, float d) const
{
    // (c * d) / d can miss c by an ulp, and a tween must land on its end value.
    if (!isUsableDuration(d) || t == d)
        return completed(b, c);
    return c * t / d + b;
}

float Linear::easeOut(float t, float b, float c, float d) const
{
    // Linear has one shape, so out and in-out reuse the in variant, including its exact landing at
    // t == d.
    return easeIn(t, b, c, d);
}

float Linear::easeInOut(float t, float b, float c, float d) const
{
    return easeIn(t, b, c, d);
}

float Quad::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    // x is the fraction of the duration; nothing here clamps it, so a t beyond d carries the curve
    // past b + c.
    const float x = t / d;
    return c * (x * x) + b;
}

float Quad::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float x = t / d;
    // At x = 1 this is b - c(1)(-1) = b + c, and at x = 0 it is b.
    return b - c * x * (x - 2.0f);
}

float Quad::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    // u runs from 0 to 2 over the duration and h is half the change. At u = 2 the second branch
    // gives b - h((-1)(1) - 1) = b + 2h = b + c.
    const float u = t / (d * 0.5f);
    const float h = c * 0.5f;
    if (u < 1.0f)
        return h * (u * u) + b;
    return b - h * ((u - 3.0f) * (u - 1.0f) - 1.0f);
}

float Cubic::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float x = t / d;
    return c * (x * x * x) + b;
}

float Cubic::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    // u runs from -1 to 0, so u³ + 1 rises from 0 to 1.
    const float u = t / d - 1.0f;
    return c * (u * u * u + 1.0f) + b;
}

float Cubic::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / (d * 0.5f);
    const float h = c * 0.5f;
    if (u < 1.0f)
        return h * (u * u * u) + b;
    // In the second half v runs from -1 to 0; at u = 1, v³ + 2 = 1, so both halves meet at b + h.
    const float v = u - 2.0f;
    return h * (v * v * v + 2.0f) + b;
}

float Quart::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float x = t / d;
    return c * (x * x * x * x) + b;
}

float Quart::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / d - 1.0f;
    // u⁴ - 1 falls from 0 to -1, hence the subtraction from b.
    return b - c * (u * u * u * u - 1.0f);
}

float Quart::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / (d * 0.5f);
    const float h = c * 0.5f;
    if (u < 1.0f)
        return h * (u * u * u * u) + b;
    const float v = u - 2.0f;
    return b - h * (v * v * v * v - 2.0f);
}

float Quint::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float x = t / d;
    return c * (x * x * x * x * x) + b;
}

float Quint::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / d - 1.0f;
    return c * (u * u * u * u * u + 1.0f) + b;
}

float Quint::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / (d * 0.5f);
    const float h = c * 0.5f;
    if (u < 1.0f)
        return h * (u * u * u * u * u) + b;
    const float v = u - 2.0f;
    return h * (v * v * v * v * v + 2.0f) + b;
}

float Sine::easeIn(float t, float b, float c, float d) const
{
    // The float nearest pi / 2 has a cosine of about -4.4e-8, not 0, which
    // would leave the end an ulp or two past b + c.
    if (!isUsableDuration(d) || t == d)
        return completed(b, c);
    return c - c * std::cos(t / d * (kPi * 0.5f)) + b;
}

float Sine::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    return c * std::sin(t / d * (kPi * 0.5f)) + b;
}

float Sine::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    // cos(kPi t / d) falls from 1 to about -1, so -(cos - 1) · c/2 rises from 0 to about c.
    return b - (std::cos(kPi * t / d) - 1.0f) * (c * 0.5f);
}

float Expo::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    // The exponential never reaches 0; without this check t = 0 would give b + 2^-10 c, about b +
    // 0.000977 c.
    if (t == 0.0f)
        return b;
    return c * pow2(10.0f * (t / d - 1.0f)) + b;
}

float Expo::easeOut(float t, float b, float c, float d) const
{
    // Likewise, at t = d the value 1 - 2^-10 would stop about 0.000977 c short of the end.
    if (!isUsableDuration(d) || t == d)
        return completed(b, c);
    return (1.0f - pow2(-10.0f * t / d)) * c + b;
}

float Expo::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d) || t == d)
        return completed(b, c);
    if (t == 0.0f)
        return b;
    // At u = 1 both halves give b + c/2, because 2^0 = 1.
    const float u = t / (d * 0.5f);
    if (u < 1.0f)
        return c * 0.5f * pow2(10.0f * (u - 1.0f)) + b;
    return (2.0f - pow2(-10.0f * (u - 1.0f))) * (c * 0.5f) + b;
}

float Circ::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float x = t / d;
    // At x = 0 the root is 1 and the value is b; at x = 1 the root is 0 and the value is b + c.
    return b - (rootOf(1.0f - x * x) - 1.0f) * c;
}

float Circ::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / d - 1.0f;
    return rootOf(1.0f - u * u) * c + b;
}

float Circ::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / (d * 0.5f);
    const float h = c * 0.5f;
    if (u < 1.0f)
        return b - h * (rootOf(1.0f - u * u) - 1.0f);
    const float v = u - 2.0f;
    return (rootOf(1.0f - v * v) + 1.0f) * h + b;
}

float Elastic::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    if (t == 0.0f)
        return b;
    const float x = t / d;
    // At x = 1 the formula would give b - c · sin(-pi/2), which is b + c only up to rounding, so
    // the end is returned exactly.
    if (x == 1.0f)
        return b + c;
    // p is the oscillation period in time, 0.3 of the duration, and s a quarter of it, which puts
    // the sine's phase at -pi/2 when u = 0.
    const float p = d * 0.3f;
    const float s = p * 0.25f;
    const float u = x - 1.0f;
    return b - pow2(10.0f * u) * c * std::sin((u * d - s) * (kPi * 2.0f) / p);
}

float Elastic::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    if (t == 0.0f)
        return b;
    const float x = t / d;
    if (x == 1.0f)
        return b + c;
    const float p = d * 0.3f;
    const float s = p * 0.25f;
    return pow2(-10.0f * x) * c * std::sin((x * d - s) * (kPi * 2.0f) / p) + c + b;
}

float Elastic::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    if (t == 0.0f)
        return b;
    const float u = t / (d * 0.5f);
    if (u == 2.0f)
        return b + c;
    // The in-out variant uses the longer period 0.45 d; each half carries half the change, and u =
    // 2 returns the exact end.
    const float p = d * 0.45f;
    const float s = p * 0.25f;
    const float e = u - 1.0f;
    const float a = (e * d - s) * (kPi * 2.0f) / p;
    if (u < 1.0f)
        return b - pow2(10.0f * e) * c * std::sin(a) * 0.5f;
    return pow2(-10.0f * e) * c * std::sin(a) * 0.5f + c + b;
}

float Back::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / d;
    // The literals 2.70158 and 1.70158 differ by 1, so at u = 1 the bracket is about 1 and the
    // value about b + c. At u = 0.5 the bracket is -0.35079, which gives b - 0.0877 c, a dip below
    // the start.
    return c * (u * u) * (2.70158f * u - 1.70158f) + b;
}

float Back::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / d - 1.0f;
    return c * ((u * u) * (2.70158f * u + 1.70158f) + 1.0f) + b;
}

float Back::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    const float u = t / (d * 0.5f);
    const float h = c * 0.5f;
    // The in-out literals also differ by 1, so both halves meet at b + h when u = 1 and end at b +
    // c when u = 2.
    if (u < 1.0f)
        return h * (u * u) * (3.5949094f * u - 2.5949094f) + b;
    const float v = u - 2.0f;
    return h * ((v * v) * (3.5949094f * v + 2.5949094f) + 2.0f) + b;
}

// Bounce and MyTest share all of SpringBounce's code and differ only in the spring passed here.
Bounce::Bounce() : SpringBounce(kBounceSpring) {}

MyTest::MyTest() : SpringBounce(kMyTestSpring) {}

float SpringBounce::easeIn(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    // The ease in mirrors the ease out in time and value: at t = d it reads easeOut(0) = 0 and
    // returns b + c. At t = 0 it returns b only if the ease out ends at c; MyTest's start is about
    // b + 0.0041 c.
    return c - easeOut(d - t, 0.0f, c, d) + b;
}

float SpringBounce::easeOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    // t / d is not clamped, so times outside 0..d follow the outer arcs.
    return bounceShape(t / d, m_spring) * c + b;
}

float SpringBounce::easeInOut(float t, float b, float c, float d) const
{
    if (!isUsableDuration(d))
        return completed(b, c);
    // Each half runs a whole curve at double speed with half the change. At t = d/2 the second
    // branch takes over: easeOut(0) · 0.5 + c/2 + b = b + c/2.
    if (t < d * 0.5f)
        return easeIn(t * 2.0f, 0.0f, c, d) * 0.5f + b;
    return easeOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

const Easing* getEasing(int transition)
{
    // The function-local instances are built on the first call and shared by every caller.
    static const Linear linear;
    static const Sine sine;
    static const Quint quint;
    static const Quart quart;
    static const Quad quad;
    static const Expo expo;
    static const Elastic elastic;
    static const Cubic cubic;
    static const Circ circ;
    static const Bounce bounce;
    static const Back back;
    static const MyTest myTest;
    // Each slot's index is its Transition value, so the order here must follow the enum.
    static const Easing* const table[kTransitionCount] = {
        &linear,  &sine,  &quint, &quart,  &quad, &expo,
        &elastic, &cubic, &circ,  &bounce, &back, &myTest,
    };
    // Negative and too-large numbers give null, and TweenParam then writes 0 into its targets.
    if (transition < 0 || transition >= kTransitionCount)
        return nullptr;
    return table[transition];
}

} // namespace tween
