// Two-dimensional value types: cVector2, cMatrix3 and cRect.
#include "math/Matrix3.h"
#include "math/Rect.h"
#include "math/Scalar.h"
#include "math/Vector2.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

float cVector2::length() const
{
    return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y)));
}

float cVector2::angle() const
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float cVector2::angle(const cVector2& other) const
{
    const float l1 = length();
    const float l2 = other.length();
    if (l1 == 0.0f || l2 == 0.0f)
        return 0.0f;
    const float cosine = (x / l1) * (other.x / l2) + (y / l1) * (other.y / l2);
    // Rounding can push the cosine of parallel vectors just past 1, where acos has
    // no value; the clamp turns that into the angle 0 (or pi) it stands for.
    return static_cast<float>(std::acos(static_cast<double>(std::clamp(cosine, -1.0f, 1.0f))));
}

cVector2& cVector2::normalize()
{
    const float l = length();
    if (l == 0.0f)
        return *this;
    const float inv = 1.0f / l;
    x *= inv;
    y *= inv;
    return *this;
}

cVector2& cVector2::setLength(float l)
{
    if (x == 0.0f && y == 0.0f)
        return *this;
    const float current = length();
    // A tiny vector whose squared length underflows to 0 has no usable direction.
    if (current == 0.0f)
        return *this;
    const float factor = l / current;
    x *= factor;
    y *= factor;
    return *this;
}

cVector2& cVector2::rotate(float degrees)
{
    cMatrix3 rotation;
    rotation.setRotation(degrees);
    *this = rotation.transform(*this);
    return *this;
}

void cMatrix3::setRotation(float degrees)
{
    const float a = degrees * degToRad;
    const float c = mathCos(a);
    const float s = mathSin(a);
    m[0] = c;
    m[1] = -s;
    m[2] = 0.0f;
    m[3] = s;
    m[4] = c;
    m[5] = 0.0f;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 1.0f;
}

cVector2 cMatrix3::transform(const cVector2& p) const
{
    return {m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]};
}

void cRect::addPoint(float x, float y)
{
    if (empty) {
        minX = maxX = x;
        minY = maxY = y;
        empty = false;
        return;
    }
    if (x < minX)
        minX = x;
    if (y < minY)
        minY = y;
    if (x > maxX)
        maxX = x;
    if (y > maxY)
        maxY = y;
}

bool cRect::contains(const cVector2& p) const
{
    return minX <= p.x && p.x < maxX && minY <= p.y && p.y < maxY;
}

cVector2 cRect::getCenter() const
{
    return {(maxX + minX) * 0.5f, (maxY + minY) * 0.5f};
}

} // namespace Engine
