// What the input service reads its three devices through: buffered button
// events and immediate states, acquired and released with the window's focus,
// in the shapes the service was designed around (button offsets with bit 0x80
// for a press, 256 key bytes, relative mouse counts, absolute joystick axes).
// The platform's devices stand behind it in the game; tests put in their own.
#pragma once

#include "interfaces/IInput.h"
#include "platform/InputState.h"

#include <array>
#include <cstdint>

namespace Engine
{

using platform::eInputDevice;

enum class eDeviceResult {
    Ok,
    // Events were lost because the buffer was full; those read are good.
    BufferOverflow,
    // The device was taken away (for example by another program); report it.
    InputLost,
    // The device is not acquired: acquire it and skip its data this frame.
    NotAcquired,
    Failed,
};

// One button event: the key code, mouse button or joystick button, and bit
// 0x80 of data set for a press.
struct sDeviceEvent {
    uint32_t m_offset = 0;
    uint32_t m_data = 0;
};

inline constexpr uint32_t kPressedBit = 0x80;

struct sMouseState {
    // Counts gathered since the previous read.
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_wheel = 0;
    std::array<uint8_t, 8> m_buttons{};
};

struct sJoystickState {
    // X, Y, Z, rotation X, Y, Z, slider 0, slider 1: -32768..32768.
    std::array<int32_t, 8> m_axes{};
    // Hundredths of a degree; -1 when centred.
    std::array<int32_t, 4> m_hats{-1, -1, -1, -1};
    std::array<uint8_t, 32> m_buttons{};
};

class iInputDevices
{
  public:
    virtual ~iInputDevices() = default;

    virtual bool hasJoystick() = 0;
    // Devices serve only the active window: while it is inactive, acquiring fails.
    virtual void setWindowActive(bool active) = 0;
    virtual bool acquire(eInputDevice device) = 0;
    virtual bool unacquire(eInputDevice device) = 0;
    // Exclusive use keeps the device from other programs while the window is active.
    virtual void setExclusive(eInputDevice device, bool exclusive) = 0;

    // Moves at most count buffered events into events; count becomes the
    // number moved.
    virtual eDeviceResult readEvents(eInputDevice device, sDeviceEvent* events,
                                     uint32_t& count) = 0;
    virtual void discardEvents(eInputDevice device) = 0;
    // Bit 0x80 of a key's byte is set while it is held.
    virtual eDeviceResult readKeyboard(std::array<uint8_t, 256>& keys) = 0;
    virtual eDeviceResult readMouse(sMouseState& state) = 0;
    virtual eDeviceResult readJoystick(sJoystickState& state) = 0;

    // The desktop's left-handed setting, when the service must apply it itself.
    virtual bool mouseButtonsSwapped() = 0;
    // The pointer in the main window's client coordinates.
    virtual void pointerPosition(int& x, int& y) = 0;
    virtual tCursorHandle currentCursor() = 0;
    virtual void applyCursor(tCursorHandle cursor) = 0;
};

} // namespace Engine
