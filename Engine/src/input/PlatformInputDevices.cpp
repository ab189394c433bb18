/*
 * Implements iInputDevices over the platform's event pump and input state. collect() moves the
 * pump's button events into one capped queue per device, and readEvents drains those queues. The
 * keyboard, mouse and joystick reads copy the current state and turn each held button into a 0x80
 * byte. Acquiring needs the window to be active, as set by setWindowActive. The mouse's exclusive
 * flag holds the pointer inside the window for as long as the mouse is acquired.
 */
#include "input/PlatformInputDevices.h"

#include "Platform.h"
#include "platform/Window.h"

#include <algorithm>

namespace Engine
{

void cPlatformInputDevices::collect()
{
    platform::takeButtonEvents(m_incoming);
    for (const platform::sButtonEvent& event : m_incoming) {
        sDevice& device = state(event.device);
        // Events for a released device are dropped here, not kept for later.
        if (!device.m_acquired)
            continue;
        // Once 1024 events are waiting, later ones are lost, and the flag makes the next
        // readEvents report BufferOverflow.
        if (device.m_queue.size() >= kQueueSize) {
            device.m_overflow = true;
            continue;
        }
        device.m_queue.push_back({event.button, event.pressed ? kPressedBit : 0u});
    }
    // The member vector is reused, so its storage stays for the next call.
    m_incoming.clear();
}

cPlatformInputDevices::~cPlatformInputDevices()
{
    if (m_mouseExclusive)
        platform::holdPointer(false);
}

bool cPlatformInputDevices::hasJoystick()
{
    return platform::inputState().joystickPresent;
}

bool cPlatformInputDevices::acquire(eInputDevice device)
{
    // Fails while the window is inactive, and for the joystick when none is present.
    if (!m_windowActive || (device == eInputDevice::Joystick && !hasJoystick()))
        return false;
    if (!state(device).m_acquired) {
        // Whatever arrived while the device was released is not delivered.
        collect();
        state(device).m_acquired = true;
    }
    // The mouse in exclusive use keeps the pointer inside the window while
    // it is acquired, as the focus comes back.
    if (device == eInputDevice::Mouse && m_mouseExclusive)
        platform::holdPointer(true);
    return true;
}

bool cPlatformInputDevices::unacquire(eInputDevice device)
{
    // Pending events are swept in first, so the cleared queue also takes them and they cannot
    // surface after the next acquire.
    collect();
    sDevice& released = state(device);
    released.m_acquired = false;
    released.m_queue.clear();
    released.m_overflow = false;
    // The pointer is let go whether or not the mouse was exclusive.
    if (device == eInputDevice::Mouse)
        platform::holdPointer(false);
    return true;
}

void cPlatformInputDevices::setExclusive(eInputDevice device, bool exclusive)
{
    if (device == eInputDevice::Mouse) {
        m_mouseExclusive = exclusive;
        if (!exclusive)
            platform::holdPointer(false);
        else if (state(device).m_acquired)
            platform::holdPointer(true);
        return;
    }
    // The window system offers no exclusive joystick (nor keyboard) here.
    if (exclusive && !m_exclusiveWarned) {
        m_exclusiveWarned = true;
        debugPrintString("(WW) Exclusive use of the joystick is not supported here; "
                         "the device stays shared.");
    }
}

eDeviceResult cPlatformInputDevices::readEvents(eInputDevice device, sDeviceEvent* events,
                                                uint32_t& count)
{
    collect();
    sDevice& source = state(device);
    if (!source.m_acquired) {
        count = 0;
        return eDeviceResult::NotAcquired;
    }
    // With count 16 and 40 events waiting, 16 are copied, 24 remain and count becomes 16.
    const size_t moved = std::min<size_t>(count, source.m_queue.size());
    std::copy_n(source.m_queue.begin(), moved, events);
    source.m_queue.erase(source.m_queue.begin(), source.m_queue.begin() + ptrdiff_t(moved));
    count = uint32_t(moved);
    // An overflow is reported once and then cleared, even when events are still waiting.
    const bool overflow = source.m_overflow;
    source.m_overflow = false;
    return overflow ? eDeviceResult::BufferOverflow : eDeviceResult::Ok;
}

void cPlatformInputDevices::discardEvents(eInputDevice device)
{
    collect();
    state(device).m_queue.clear();
    state(device).m_overflow = false;
}

eDeviceResult cPlatformInputDevices::readKeyboard(std::array<uint8_t, 256>& keys)
{
    if (!state(eInputDevice::Keyboard).m_acquired)
        return eDeviceResult::NotAcquired;
    const platform::sInputState& input = platform::inputState();
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = input.keys[i] ? uint8_t(kPressedBit) : 0;
    return eDeviceResult::Ok;
}

eDeviceResult cPlatformInputDevices::readMouse(sMouseState& mouse)
{
    int dx = 0, dy = 0, wheel = 0;
    // Motion gathered while released is dropped, as the device would.
    platform::takeRelativeMotion(dx, dy, wheel);
    if (!state(eInputDevice::Mouse).m_acquired)
        return eDeviceResult::NotAcquired;
    mouse.m_x = dx;
    mouse.m_y = dy;
    mouse.m_wheel = wheel;
    const uint32_t buttons = platform::inputState().mouseButtons;
    for (size_t i = 0; i < mouse.m_buttons.size(); ++i)
        mouse.m_buttons[i] = (buttons >> i) & 1u ? uint8_t(kPressedBit) : 0;
    return eDeviceResult::Ok;
}

eDeviceResult cPlatformInputDevices::readJoystick(sJoystickState& joystick)
{
    const platform::sInputState& input = platform::inputState();
    // With no joystick, the result is Failed, even when the joystick is not acquired.
    if (!input.joystickPresent)
        return eDeviceResult::Failed;
    if (!state(eInputDevice::Joystick).m_acquired)
        return eDeviceResult::NotAcquired;
    joystick.m_axes = input.joystickAxes;
    joystick.m_hats = input.joystickHats;
    for (size_t i = 0; i < joystick.m_buttons.size(); ++i)
        joystick.m_buttons[i] = input.joystickButtons[i] ? uint8_t(kPressedBit) : 0;
    return eDeviceResult::Ok;
}

// The same reading the logic takes for its mouse position.
void cPlatformInputDevices::pointerPosition(int& x, int& y)
{
    platform::getCursorPosition(x, y);
}

void cPlatformInputDevices::applyCursor(tCursorHandle /*cursor*/)
{
    // The cursor argument is ignored, and the warning is printed only once.
    if (!m_cursorWarned) {
        m_cursorWarned = true;
        debugPrintString("(WW) setCursor: the window keeps the system pointer here.");
    }
}

} // namespace Engine
