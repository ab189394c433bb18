// Two-dimensional float vector: positions, sizes and directions on the screen.
// Same layout as Direct3D's two-float vector. Lengths and angles use the exact
// library functions (cVector3 is the one that takes the fast roots).
#pragma once

#include "math/Point.h"

namespace Engine
{

struct cVector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr cVector2() = default;
    constexpr cVector2(float px, float py) : x(px), y(py) {}
    constexpr explicit cVector2(const cPoint& p)
        : x(static_cast<float>(p.x)), y(static_cast<float>(p.y))
    {
    }

    float length() const;
    // atan2(y, x).
    float angle() const;
    // The angle between the two directions, 0 to pi. Zero when either vector has
    // no length.
    float angle(const cVector2& other) const;
    // A zero vector stays zero.
    cVector2& normalize();
    // A vector of length 0 stays unchanged.
    cVector2& setLength(float l);
    // Turns the vector by the angle in degrees as cMatrix3::setRotation does: a
    // positive angle turns clockwise on the y-down screen.
    cVector2& rotate(float degrees);

    constexpr cVector2 operator+(const cVector2& o) const { return {x + o.x, y + o.y}; }
    constexpr cVector2 operator-(const cVector2& o) const { return {x - o.x, y - o.y}; }
    constexpr cVector2 operator-() const { return {-x, -y}; }
    constexpr cVector2 operator*(float f) const { return {x * f, y * f}; }
    constexpr cVector2 operator/(float f) const { return {x / f, y / f}; }
    constexpr cVector2& operator+=(const cVector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr cVector2& operator-=(const cVector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr cVector2& operator*=(float f)
    {
        x *= f;
        y *= f;
        return *this;
    }
    constexpr bool operator==(const cVector2&) const = default;
};

static_assert(sizeof(cVector2) == 8);

} // namespace Engine
