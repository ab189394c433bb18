// Three-dimensional value types: cVector3 and cMatrix4. cVector3 takes the fast
// roots; the graphics device and the meshes call it per vertex.
#include "math/Matrix4.h"
#include "math/Scalar.h"
#include "math/Vector3.h"

namespace Engine
{

namespace
{

// Shared by length, normalize and setLength, so each of them takes exactly one fast root.
float squaredLength(const cVector3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

} // namespace

float cVector3::length() const
{
    // fastSqrt gives the exact root for 0, so a zero vector has length 0.
    return fastSqrt(squaredLength(*this));
}

cVector3& cVector3::normalize()
{
    // fastInvSqrt is an estimate with one refinement step, so the result is only close to unit
    // length, not exactly 1.
    const float inv = fastInvSqrt(squaredLength(*this));
    x *= inv;
    y *= inv;
    z *= inv;
    return *this;
}

cVector3& cVector3::setLength(float l)
{
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return *this;
    const float squared = squaredLength(*this);
    // A tiny vector whose squared length underflows to 0 has no usable direction.
    if (squared == 0.0f)
        return *this;
    // Scales by the wanted length over the current one: (3,4,0) with l = 10 has squared length 25,
    // root about 5, factor about 2, and becomes about (6,8,0).
    const float factor = l / fastSqrt(squared);
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

cVector3& cVector3::transform(const cMatrix4& m)
{
    *this = m.transformPoint(*this);
    return *this;
}

// The rows hold the three axes and the position. Points are row vectors multiplied from the left,
// so the translation sits in row 3.
cMatrix4::cMatrix4(const cVector3& axis1, const cVector3& axis2, const cVector3& axis3,
                   const cVector3& position)
    : m{{axis1.x, axis1.y, axis1.z, 0.0f},
        {axis2.x, axis2.y, axis2.z, 0.0f},
        {axis3.x, axis3.y, axis3.z, 0.0f},
        {position.x, position.y, position.z, 1.0f}}
{
}

void cMatrix4::setIdentity()
{
    *this = cMatrix4();
}

// Starts from the default matrix, the same one setIdentity uses, so earlier contents do not
// survive.
void cMatrix4::setScaling(const cVector3& v)
{
    *this = cMatrix4();
    m[0][0] = v.x;
    m[1][1] = v.y;
    m[2][2] = v.z;
}

void cMatrix4::setTranslation(const cVector3& v)
{
    *this = cMatrix4();
    m[3][0] = v.x;
    m[3][1] = v.y;
    m[3][2] = v.z;
}

cMatrix4 cMatrix4::scale(float f) const
{
    cMatrix4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = m[r][c] * f;
    return result;
}

cMatrix4 cMatrix4::operator+(const cMatrix4& o) const
{
    cMatrix4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = m[r][c] + o.m[r][c];
    return result;
}

// Entry (r,c) is row r of this times column c of o. With row vectors, p * (A * B) applies A first
// and then B.
cMatrix4 cMatrix4::operator*(const cMatrix4& o) const
{
    cMatrix4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c] +
                             m[r][3] * o.m[3][c];
    return result;
}

cMatrix4& cMatrix4::operator*=(const cMatrix4& o)
{
    *this = *this * o;
    return *this;
}

// Treats p as a row vector with w = 1. The fourth column is never read, so there is no perspective
// divide.
cVector3 cMatrix4::transformPoint(const cVector3& p) const
{
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

// The length of each of the first three rows, which is the scale along that axis when the rows
// hold axes.
cVector3 cMatrix4::getAxisLengths() const
{
    return {cVector3(m[0][0], m[0][1], m[0][2]).length(),
            cVector3(m[1][0], m[1][1], m[1][2]).length(),
            cVector3(m[2][0], m[2][1], m[2][2]).length()};
}

// Each axis row keeps its direction and gets the new length. A zero row stays zero because
// setLength returns early on it.
void cMatrix4::setAxisLengths(const cVector3& v)
{
    const float lengths[3] = {v.x, v.y, v.z};
    for (int r = 0; r < 3; ++r) {
        cVector3 axis(m[r][0], m[r][1], m[r][2]);
        axis.setLength(lengths[r]);
        m[r][0] = axis.x;
        m[r][1] = axis.y;
        m[r][2] = axis.z;
    }
}

// Assumes an affine matrix: only the upper 3x3 part and the translation row are read, and column 3
// is rewritten as 0,0,0,1.
void cMatrix4::inverse()
{
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];

    const float c00 = e * i - f * h;
    const float c01 = -(d * i - f * g);
    const float c02 = d * h - e * g;
    // Cofactor expansion along the first row.
    const float det = a * c00 + b * c01 + c * c02;
    // A singular matrix has no inverse; keeping it beats filling it with inf/NaN.
    if (det == 0.0f)
        return;

    const float c10 = -(b * i - c * h);
    const float c11 = a * i - c * g;
    const float c12 = -(a * h - b * g);
    const float c20 = b * f - c * e;
    const float c21 = -(a * f - c * d);
    const float c22 = a * e - b * d;

    // The inverse of the 3x3 part is the transposed cofactor matrix over det.
    const float inv[3][3] = {{c00 / det, c10 / det, c20 / det},
                             {c01 / det, c11 / det, c21 / det},
                             {c02 / det, c12 / det, c22 / det}};
    // The inverse translation is -t times the inverted 3x3 part. A pure translation by (5,0,0) has
    // the identity as inverse part and gets row 3 = (-5,0,0).
    const float tx = m[3][0], ty = m[3][1], tz = m[3][2];
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col)
            m[r][col] = inv[r][col];
        m[r][3] = 0.0f;
    }
    for (int col = 0; col < 3; ++col)
        m[3][col] = -(tx * inv[0][col] + ty * inv[1][col] + tz * inv[2][col]);
    m[3][3] = 1.0f;
}

} // namespace Engine
