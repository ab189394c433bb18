// Axis-aligned float rectangle: widget and sprite bounds. The minimum edges belong
// to the rectangle, the maximum edges do not.
#pragma once

#include "math/Point.h"
#include "math/Vector2.h"

namespace Engine
{

struct cRect {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    // Set until the first addPoint; nothing else looks at it.
    bool empty = true;

    constexpr cRect() = default;
    constexpr cRect(float x0, float y0, float x1, float y1)
        : minX(x0), minY(y0), maxX(x1), maxY(y1), empty(false)
    {
    }
    // A copy is never empty, even when its source was: it holds definite corners.
    constexpr cRect(const cRect& o)
        : minX(o.minX), minY(o.minY), maxX(o.maxX), maxY(o.maxY), empty(false)
    {
    }
    constexpr cRect(const cPoint& position, int32_t width, int32_t height)
        : minX(static_cast<float>(position.x)), minY(static_cast<float>(position.y)),
          maxX(static_cast<float>(int64_t{position.x} + width)),
          maxY(static_cast<float>(int64_t{position.y} + height)), empty(false)
    {
    }
    constexpr cRect& operator=(const cRect&) = default;

    // An empty rectangle becomes the point; otherwise each bound the point passes
    // moves out to it.
    void addPoint(float x, float y);
    bool contains(const cVector2& p) const;
    cVector2 getCenter() const;
    float getWidth() const { return maxX - minX; }
    float getHeight() const { return maxY - minY; }
};

} // namespace Engine
