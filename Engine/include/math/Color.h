// Float colour in the order r, g, b, a (Direct3D's colour layout), nominally 0..1,
// and its packing into the 32-bit values the graphics device takes.
#pragma once

#include <cstdint>

namespace Engine
{

struct cColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr cColor() = default;
    constexpr cColor(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // From 0xAARRGGBB.
    explicit cColor(uint32_t argb);

    // From 0xRRGGBB; alpha keeps its value.
    void setRgb(uint32_t rgb);
    // Packs to 0xAARRGGBB: 1 or more gives 255, 0 or less gives 0, otherwise the
    // component times 255 rounded half up.
    uint32_t toArgb() const;
    uint32_t getArgb() const { return toArgb(); }
    // The same packing with red in the low byte (0xAABBGGRR).
    uint32_t toAbgr() const;

    // Neither clamps; alpha takes part.
    cColor operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    cColor operator+(const cColor& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const cColor&) const = default;
};

static_assert(sizeof(cColor) == 16);

} // namespace Engine
