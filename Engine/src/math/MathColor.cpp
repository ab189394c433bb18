// Packing and unpacking of cColor.
#include "math/Color.h"

namespace Engine
{

namespace
{

// The float nearest 1/255 (0.003921569); a byte times it is the component.
constexpr float kInv255 = 1.0f / 255.0f;

float byteToComponent(uint32_t value, int shift)
{
    return static_cast<float>((value >> shift) & 0xFFu) * kInv255;
}

uint32_t componentToByte(float c)
{
    if (c >= 1.0f)
        return 255u;
    // Written as "not above 0" so that NaN also packs as 0.
    if (!(c > 0.0f))
        return 0u;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

} // namespace

cColor::cColor(uint32_t argb)
    : r(byteToComponent(argb, 16)), g(byteToComponent(argb, 8)), b(byteToComponent(argb, 0)),
      a(byteToComponent(argb, 24))
{
}

void cColor::setRgb(uint32_t rgb)
{
    r = byteToComponent(rgb, 16);
    g = byteToComponent(rgb, 8);
    b = byteToComponent(rgb, 0);
}

uint32_t cColor::toArgb() const
{
    return componentToByte(a) << 24 | componentToByte(r) << 16 | componentToByte(g) << 8 |
           componentToByte(b);
}

uint32_t cColor::toAbgr() const
{
    return componentToByte(a) << 24 | componentToByte(b) << 16 | componentToByte(g) << 8 |
           componentToByte(r);
}

} // namespace Engine
