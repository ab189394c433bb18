// Line crossings and the stepwise turn (see Angles.h).
#include "game/towers/Angles.h"

#include "Platform.h"

#include <cmath>
#include <numbers>

bool intersectLines(const Engine::cVector2& p1, const Engine::cVector2& p2,
                    const Engine::cVector2& p3, const Engine::cVector2& p4, Engine::cVector2& out)
{
    const float d = (p1.x - p2.x) * (p3.y - p4.y) - (p1.y - p2.y) * (p3.x - p4.x);
    if (d == 0.0f || !std::isfinite(d))
        return false;
    const float a = p1.x * p2.y - p1.y * p2.x;
    const float b = p3.x * p4.y - p3.y * p4.x;
    const Engine::cVector2 crossing((a * (p3.x - p4.x) - (p1.x - p2.x) * b) / d,
                                    (a * (p3.y - p4.y) - (p1.y - p2.y) * b) / d);
    if (!std::isfinite(crossing.x) || !std::isfinite(crossing.y))
        return false;
    out = crossing;
    return true;
}

namespace
{

// Which side of the line through a and b the point lies on: the sign of the
// cross product.
float side(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

} // namespace

bool segmentsIntersect(const Engine::cVector2& p1, const Engine::cVector2& p2,
                       const Engine::cVector2& p3, const Engine::cVector2& p4)
{
    return side(p1, p2, p3) * side(p1, p2, p4) < 0.0f && side(p3, p4, p1) * side(p3, p4, p2) < 0.0f;
}

float shortestAngle(float target, float angle)
{
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    float h = target - angle;
    h -= twoPi * std::floor(h / twoPi);
    if (h > std::numbers::pi_v<float>)
        h -= twoPi;
    return h;
}

bool turnTowards(float step, float target, float tolerance, float span, float* angle)
{
    if (span <= 0.0f || angle == nullptr)
        return false;
    if (!(tolerance > 0.0f) || !std::isfinite(tolerance) || !std::isfinite(span) ||
        !std::isfinite(target) || !std::isfinite(*angle)) {
        Engine::debugPrint("(WW) turnTowards: tolerance %g, span %g, target %g: no turn",
                           static_cast<double>(tolerance), static_cast<double>(span),
                           static_cast<double>(target));
        return false;
    }
    constexpr float oneDegree = std::numbers::pi_v<float> / 180.0f;
    // A gun turns a few steps per frame; a span thousands of tolerances long
    // is a data fault and is cut short rather than stalling the frame.
    constexpr int kMostSteps = 4096;
    float sum = 0.0f;
    int steps = 0;
    do {
        const float h = shortestAngle(target, *angle);
        if (std::fabs(h) > oneDegree)
            *angle += h < 0.0f ? -step : step;
        if (tolerance > std::fabs(h))
            return true;
        const float next = sum + tolerance;
        // A tolerance too small to move the sum would never end the turn.
        if (next == sum || ++steps >= kMostSteps)
            return false;
        sum = next;
    } while (span > sum);
    return false;
}
