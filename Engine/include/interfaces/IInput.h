// The input service as game code sees it: keyboard, mouse and joystick events
// handed to callbacks registered under input codes, typed characters and
// key-down codes from the window, and direct questions about the keyboard and
// the primary pointer.
//
// Input codes (one integer names every button event and axis report):
//   0..255      key released (DirectInput key code)
//   256..511    key pressed (256 + key code)
//   512..519    mouse button 0..7 released; 520..527 pressed (520 primary)
//   528..530    mouse movement X, Y and wheel (relative counts)
//   1024..1055  joystick button 0..31 released; 1056..1087 pressed
//   1088..1095  joystick axes X, Y, Z, rotation X, Y, Z, slider 0, slider 1
//   1096..1099  joystick hats 0..3 (hundredths of a degree)
//   1100        any button: runs after the handlers of every button event
#pragma once

#include "Singleton.h"

#include <cstdint>
#include <string>

namespace Engine
{

struct cVector2;

enum eInputCode : int {
    kInputKeyReleased = 0,
    kInputKeyPressed = 256,
    kInputMouseReleased = 512,
    kInputMousePressed = 520,
    kInputMouseX = 528,
    kInputMouseY = 529,
    kInputMouseWheel = 530,
    kInputJoystickReleased = 1024,
    kInputJoystickPressed = 1056,
    kInputJoystickAxis = 1088,
    kInputJoystickHat = 1096,
    kInputAnyButton = 1100,
    kInputCodeCount = 1101,
};

// Handler shapes; instance is handed back unchanged on every call.
using tButtonCallback = void (*)(void* instance);
using tCharCallback = void (*)(uint16_t character, void* instance);
using tKeyDownCallback = void (*)(int virtualKey, void* instance);
using tAxisCallback = void (*)(int code, int value, void* instance);
using tCursorHandle = void*;

// Each handler registry is an ordered set of (callback, instance) pairs: a pair
// is held once, and the handlers run in the order of the pairs (callback
// address, then instance), not in the order they were added.
class iInput : public cSingleton<iInput>
{
  public:
    ~iInput() override = default;

    // Codes outside 0..1100 and null callbacks are ignored.
    virtual void addKeyHandler(int code, tButtonCallback callback, void* instance) = 0;
    virtual void removeKeyHandler(int code, tButtonCallback callback, void* instance) = 0;
    virtual void clearKeyHandlers(int code) = 0;
    virtual void clearAllKeyHandlers() = 0;
    virtual void addCharHandler(tCharCallback callback, void* instance) = 0;
    virtual void clearCharHandlers() = 0;
    virtual void removeCharHandler(tCharCallback callback, void* instance) = 0;
    virtual const std::u16string& getEmptyText() = 0;
    virtual void addMouseAxisHandler(tAxisCallback callback, void* instance) = 0;
    virtual void removeMouseAxisHandler(tAxisCallback callback, void* instance) = 0;
    virtual void addKeyDownHandler(tKeyDownCallback callback, void* instance) = 0;
    virtual void removeKeyDownHandler(tKeyDownCallback callback, void* instance) = 0;
    virtual void clearKeyDownHandlers() = 0;
    virtual void addJoystickAxisHandler(tAxisCallback callback, void* instance) = 0;
    virtual void removeJoystickAxisHandler(tAxisCallback callback, void* instance) = 0;

    // From the window between frames: a typed UTF-16 unit and a key-down
    // virtual-key code. At most 1024 of each wait for the next update.
    virtual void pushChar(uint16_t character) = 0;
    virtual void pushKeyDown(uint32_t virtualKey) = 0;
    // A primary click (press, then release) delivered at the next update.
    virtual void requestClick() = 0;
    // A wheel report of 0 delivered at the next update.
    virtual void requestWheelReset() = 0;

    // Once per frame: delivers everything gathered since the last call.
    virtual void update() = 0;

    virtual bool isKeyDown(int keyCode) = 0;
    // A key-down message arrived before the latest update.
    virtual bool wasKeyPressed() = 0;
    // The display name of a DirectInput key code; empty for unnamed codes.
    virtual const std::string& getKeyName(int keyCode) = 0;
    virtual bool isMouseExclusive() = 0;
    virtual void setMouseExclusive(bool exclusive) = 0;
    virtual bool hasJoystick() = 0;
    // The primary button is down (only its own presses and releases change this).
    virtual bool isPointerDown() = 0;
    virtual void clearPointerDown() = 0;
    // How often the primary button has gone down so far. Two updates that both
    // find the button down yet differ here had a release and a new press between
    // them, which the down state alone cannot tell.
    virtual unsigned getPointerPressCount() { return 0; }
    virtual void setCursor(tCursorHandle cursor) = 0;
    virtual void restoreCursor() = 0;
    virtual tCursorHandle getCursor() = 0;
    virtual bool isJoystickExclusive() = 0;
    virtual void setJoystickExclusive(bool exclusive) = 0;
    // Only pointer 0 exists, and only while the primary button is down. The
    // position is in scene coordinates, mapped from the window's client area
    // exactly as the logic maps its mouse position.
    virtual bool getPointerPosition(int pointer, cVector2* position) = 0;

    // The names the engine frame uses for the same questions.
    bool isPointerActive() { return isPointerDown(); }
    bool isPointerDown(int pointer, cVector2* position)
    {
        return getPointerPosition(pointer, position);
    }
    void releasePointer() { clearPointerDown(); }
};

} // namespace Engine
