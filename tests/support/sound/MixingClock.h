// How much sound the current OpenAL device has mixed, by its own clock. The
// mixer, not the wall, moves it: on a loaded machine both the sound and this
// clock run late together, so a test that waits for it to pass a length waits
// for that much sound to have played, however slow the machine.
#pragma once

#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>

namespace zdtest
{

inline constexpr int64_t kNanosecondsPerMs = 1000000;

// Nanoseconds mixed since the device opened; -1 without a current device or a
// library that shows its clock.
inline int64_t mixedNanoseconds()
{
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
    if (device == nullptr || alcIsExtensionPresent(device, "ALC_SOFT_device_clock") != ALC_TRUE)
        return -1;
    const auto read =
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    if (read == nullptr)
        return -1;
    ALCint64SOFT clock = -1;
    read(device, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
    return clock;
}

} // namespace zdtest
