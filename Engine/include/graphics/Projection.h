// The orthographic projection the two-dimensional drawing uses: left-handed,
// off-centre, depth range 0..1 as the device expects (the OpenGL backend maps
// it onto its own range). With top above bottom in numbers, y grows downward.
#pragma once

#include "Math.h"

namespace Engine
{

inline cMatrix4 orthoOffCenterLH(float left, float right, float bottom, float top, float zNear,
                                 float zFar)
{
    cMatrix4 m;
    m.m[0][0] = 2.0f / (right - left);
    m.m[1][1] = 2.0f / (top - bottom);
    m.m[2][2] = 1.0f / (zFar - zNear);
    m.m[3][0] = (left + right) / (left - right);
    m.m[3][1] = (top + bottom) / (bottom - top);
    m.m[3][2] = zNear / (zNear - zFar);
    m.m[3][3] = 1.0f;
    return m;
}

} // namespace Engine
