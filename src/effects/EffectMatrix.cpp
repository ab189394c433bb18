// The effect matrix (see EffectMatrix.h).
#include "effects/EffectMatrix.h"

#include <cmath>

cMatrix::cMatrix() = default;

cMatrix::cMatrix(float angle)
{
    // The default axis is (0, 0, -1), so m_m[0][1] becomes -sin and m_m[1][0] becomes sin. With
    // angle pi/2 the column (1, 0) goes to (0, 1).
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    m_m[0][0] = c;
    m_m[1][1] = c;
    m_m[0][1] = m_axis[2] * s;
    m_m[1][0] = -m_m[0][1];
}

void cMatrix::setAxis(float x, float y, float z)
{
    m_axis[0] = x;
    m_axis[1] = y;
    m_axis[2] = z;
}

void cMatrix::setRotation(float angle)
{
    const float x = m_axis[0], y = m_axis[1], z = m_axis[2];
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    const float t = 1.0f - c;
    // This is the axis-angle form of a turn about (x, y, z), and it is a pure rotation only when
    // the axis has unit length. About (0, 0, 1), the upper 2 x 2 block equals the one
    // cMatrix(float) builds.
    m_m[0][0] = x * x * t + c;
    m_m[0][1] = x * y * t - z * s;
    m_m[0][2] = x * z * t + y * s;
    m_m[1][0] = x * y * t + z * s;
    m_m[1][1] = y * y * t + c;
    m_m[1][2] = y * z * t - x * s;
    m_m[2][0] = x * z * t - y * s;
    m_m[2][1] = y * z * t + x * s;
    m_m[2][2] = z * z * t + c;
}

void cMatrix::setTranslation(float x, float y, float z)
{
    // Only the fourth column changes, so a rotation set before or after stays as it is.
    m_m[0][3] = x;
    m_m[1][3] = y;
    m_m[2][3] = z;
}
