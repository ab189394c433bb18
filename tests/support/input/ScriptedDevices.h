// Input devices for tests: the test sets their buffered events, states and
// read results before each update of the input service.
#pragma once

#include "input/InputDevices.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace inputTest
{

using namespace Engine;

class cScriptedDevices final : public iInputDevices
{
  public:
    // One device's scripted state; the call counters only ever grow, so a test compares them with
    // the values it read before the update.
    struct sDevice {
        std::vector<sDeviceEvent> events;
        eDeviceResult result = eDeviceResult::Ok;
        bool acquired = true;
        int acquireCalls = 0, unacquireCalls = 0, discardCalls = 0;
    };

    bool hasJoystick() override { return joystick; }
    void setWindowActive(bool active) override { windowActive = active; }
    // Marks the device acquired even when acquireSucceeds is false, so a failed acquire is told
    // apart only by the return value.
    bool acquire(eInputDevice device) override
    {
        ++of(device).acquireCalls;
        of(device).acquired = true;
        return acquireSucceeds;
    }
    bool unacquire(eInputDevice device) override
    {
        ++of(device).unacquireCalls;
        of(device).acquired = false;
        return true;
    }
    // Logs "exclusive " plus the device's enum value as one digit and "+" or "-", e.g. "exclusive
    // 1+" for device 1 set exclusive.
    void setExclusive(eInputDevice device, bool exclusive) override
    {
        log.push_back(std::string("exclusive ") + char('0' + int(device)) +
                      (exclusive ? "+" : "-"));
    }
    // On entry count is the caller's buffer capacity; on return it is the number of events copied.
    eDeviceResult readEvents(eInputDevice device, sDeviceEvent* out, uint32_t& count) override
    {
        sDevice& d = of(device);
        const eDeviceResult result = d.result;
        // BufferOverflow still hands over the queued events, as Ok does; any other result hands
        // over none and leaves the queue as it is.
        if (result != eDeviceResult::Ok && result != eDeviceResult::BufferOverflow) {
            count = 0;
            return result;
        }
        // With capacity 2 and three queued events, two are copied and the clear below drops all
        // three.
        count = std::min<uint32_t>(count, uint32_t(d.events.size()));
        std::copy_n(d.events.begin(), count, out);
        d.events.clear();
        return result;
    }
    void discardEvents(eInputDevice device) override
    {
        ++of(device).discardCalls;
        of(device).events.clear();
    }
    eDeviceResult readKeyboard(std::array<uint8_t, 256>& out) override
    {
        ++keyboardReads;
        out = keys;
        return keyboardResult;
    }
    // Hands over the scripted mouse state once and then resets it, so a movement set before one
    // update is not reported again in the next.
    eDeviceResult readMouse(sMouseState& state) override
    {
        state = mouse;
        mouse = sMouseState{};
        return of(eInputDevice::Mouse).result;
    }
    // Unlike the mouse, the joystick state is kept and reported again at every read.
    eDeviceResult readJoystick(sJoystickState& state) override
    {
        state = stick;
        return of(eInputDevice::Joystick).result;
    }
    bool mouseButtonsSwapped() override { return swapped; }
    void pointerPosition(int& x, int& y) override
    {
        x = pointerX;
        y = pointerY;
    }
    tCursorHandle currentCursor() override { return savedCursor; }
    void applyCursor(tCursorHandle cursor) override { appliedCursors.push_back(cursor); }

    // Indexes devices by the enum's value, which must be below 3.
    sDevice& of(eInputDevice device) { return devices[size_t(device)]; }
    // Queues a press with kPressedBit as its data; release below queues the same offset with data
    // 0.
    void press(eInputDevice device, uint32_t offset)
    {
        of(device).events.push_back({offset, kPressedBit});
    }
    void release(eInputDevice device, uint32_t offset) { of(device).events.push_back({offset, 0}); }

    std::array<sDevice, 3> devices;
    bool joystick = true;
    bool windowActive = true;
    bool swapped = false;
    bool acquireSucceeds = true;
    std::array<uint8_t, 256> keys{};
    eDeviceResult keyboardResult = eDeviceResult::Ok;
    int keyboardReads = 0;
    sMouseState mouse;
    sJoystickState stick;
    int pointerX = 0, pointerY = 0;
    // A non-null handle, so a test can check that this saved cursor is the one later passed to
    // applyCursor.
    tCursorHandle savedCursor = reinterpret_cast<tCursorHandle>(0x10);
    std::vector<tCursorHandle> appliedCursors;
    std::vector<std::string> log;
};

} // namespace inputTest
