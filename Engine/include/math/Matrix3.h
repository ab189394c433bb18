// 3x3 float matrix for two-dimensional points as row vectors (x, y, 1): m[6] and
// m[7] are the translation.
#pragma once

#include "math/Vector2.h"

namespace Engine
{

struct cMatrix3 {
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    // The rotation by the angle in degrees; on the y-down screen a positive angle
    // turns clockwise.
    void setRotation(float degrees);
    cVector2 transform(const cVector2& p) const;
};

static_assert(sizeof(cMatrix3) == 36);

} // namespace Engine
