// 4x4 float matrix, row-major, for three-dimensional points as row vectors
// (x, y, z, 1): row 3 is the translation, as the graphics device expects it.
// A default matrix is the identity.
#pragma once

#include "math/Vector3.h"

namespace Engine
{

struct cMatrix4 {
    float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                     {0.0f, 1.0f, 0.0f, 0.0f},
                     {0.0f, 0.0f, 1.0f, 0.0f},
                     {0.0f, 0.0f, 0.0f, 1.0f}};

    constexpr cMatrix4() = default;
    // Rows 0..2 are the axes (with 0 in column 3), row 3 the position (with 1).
    cMatrix4(const cVector3& axis1, const cVector3& axis2, const cVector3& axis3,
             const cVector3& position);

    float* data() { return &m[0][0]; }
    const float* data() const { return &m[0][0]; }

    void setIdentity();
    void setScaling(const cVector3& v);
    void setTranslation(const cVector3& v);

    cMatrix4 scale(float f) const;
    cMatrix4 operator+(const cMatrix4& o) const;
    // this x other.
    cMatrix4 operator*(const cMatrix4& o) const;
    cMatrix4& operator*=(const cMatrix4& o);

    // Column 3 is ignored; there is no division by w.
    cVector3 transformPoint(const cVector3& p) const;
    // The lengths of the three axis rows.
    cVector3 getAxisLengths() const;
    // Sets the three axis rows to the given lengths, keeping their directions.
    void setAxisLengths(const cVector3& v);
    // Inverts the matrix as an affine transform. A singular matrix is left as it is.
    void inverse();
};

static_assert(sizeof(cMatrix4) == 64);

} // namespace Engine
