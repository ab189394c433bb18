// Three-dimensional float vector for meshes and the graphics device. Same layout
// as Direct3D's three-float vector. Its roots are the fast approximations of
// Scalar.h, because it runs per vertex and per frame.
#pragma once

namespace Engine
{

struct cMatrix4;

struct cVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr cVector3() = default;
    constexpr cVector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    float length() const;
    cVector3& normalize();
    // A vector of length 0 stays unchanged.
    cVector3& setLength(float l);
    // Replaces the vector by the point transformed with the matrix
    // (cMatrix4::transformPoint).
    cVector3& transform(const cMatrix4& m);

    constexpr cVector3 operator+(const cVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr cVector3 operator-(const cVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr cVector3 operator-() const { return {-x, -y, -z}; }
    constexpr cVector3 operator*(float f) const { return {x * f, y * f, z * f}; }
    constexpr cVector3& operator+=(const cVector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr cVector3& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    constexpr bool operator==(const cVector3&) const = default;
};

static_assert(sizeof(cVector3) == 12);

} // namespace Engine
