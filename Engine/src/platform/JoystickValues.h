// Joystick values as the input service expects them: axes on -32768..32768 and
// point-of-view hats in hundredths of a degree clockwise from up, -1 when centred.
// SDL gives axes on -32768..32767 and hats as direction bits.
#pragma once

#include <cstdint>

namespace Engine::platform
{

constexpr int32_t kHatCentred = -1;

constexpr int32_t joystickAxisValue(int16_t raw)
{
    // Stretches the positive half so that full deflection reads the same both ways.
    return raw <= 0 ? raw : (int32_t(raw) * 32768 + 16383) / 32767;
}

// Bits: 1 up, 2 right, 4 down, 8 left. Opposite bits together (broken hardware)
// read as centred.
constexpr int32_t joystickHatValue(uint32_t bits)
{
    switch (bits & 0x0F) {
    case 0x01:
        return 0;
    case 0x03:
        return 4500;
    case 0x02:
        return 9000;
    case 0x06:
        return 13500;
    case 0x04:
        return 18000;
    case 0x0C:
        return 22500;
    case 0x08:
        return 27000;
    case 0x09:
        return 31500;
    default:
        return kHatCentred;
    }
}

} // namespace Engine::platform
