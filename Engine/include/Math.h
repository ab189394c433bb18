// The engine's math value types, constants, scalar helpers and random numbers.
#pragma once

#include "math/Color.h"
#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Point.h"
#include "math/Random.h"
#include "math/Rect.h"
#include "math/Scalar.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
