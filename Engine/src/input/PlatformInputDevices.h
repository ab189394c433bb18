// The input devices of this platform: the device state and the button events
// that the platform's event pump keeps (platform/InputState.h). Each device
// keeps its own share of the events while it is acquired and drops them while
// it is not, as the window's focus comes and goes. The mouse in exclusive use
// holds the pointer inside the window while it is acquired.
#pragma once

#include "input/InputDevices.h"

#include <array>
#include <vector>

namespace Engine
{

class cPlatformInputDevices final : public iInputDevices
{
  public:
    ~cPlatformInputDevices() override;
    bool hasJoystick() override;
    void setWindowActive(bool active) override { m_windowActive = active; }
    bool acquire(eInputDevice device) override;
    bool unacquire(eInputDevice device) override;
    void setExclusive(eInputDevice device, bool exclusive) override;
    eDeviceResult readEvents(eInputDevice device, sDeviceEvent* events, uint32_t& count) override;
    void discardEvents(eInputDevice device) override;
    eDeviceResult readKeyboard(std::array<uint8_t, 256>& keys) override;
    eDeviceResult readMouse(sMouseState& state) override;
    eDeviceResult readJoystick(sJoystickState& state) override;
    // The desktop has already applied a left-handed setting.
    bool mouseButtonsSwapped() override { return false; }
    void pointerPosition(int& x, int& y) override;
    tCursorHandle currentCursor() override { return nullptr; }
    void applyCursor(tCursorHandle cursor) override;

    // Events kept per device between two reads, like a device's buffer.
    static constexpr size_t kQueueSize = 1024;

  private:
    struct sDevice {
        bool m_acquired = false;
        bool m_overflow = false;
        std::vector<sDeviceEvent> m_queue;
    };

    sDevice& state(eInputDevice device) { return m_devices[size_t(device)]; }
    // Sorts the events the pump gathered since the last call to their devices.
    void collect();

    std::array<sDevice, 3> m_devices;
    std::vector<platform::sButtonEvent> m_incoming;
    bool m_windowActive = true;
    // The mouse is in exclusive use: the pointer is held while it is acquired.
    bool m_mouseExclusive = false;
    bool m_exclusiveWarned = false;
    bool m_cursorWarned = false;
};

} // namespace Engine
