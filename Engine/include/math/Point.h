// Integer positions and sizes.
#pragma once

#include <cstdint>

namespace Engine
{

// Integer position or size held as two 32-bit coordinates, added and subtracted component by
// component and compared member by member.
struct cPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr cPoint() = default;
    constexpr cPoint(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr cPoint operator+(const cPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr cPoint operator-(const cPoint& o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const cPoint&) const = default;
};

// Holds the type to exactly two 32-bit integers with no padding.
static_assert(sizeof(cPoint) == 8);

} // namespace Engine
