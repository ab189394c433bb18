// The input service: reads the keyboard, mouse and joystick once per frame,
// takes typed characters and key-down codes from the window in between, and
// hands everything to the callbacks registered under input codes
// (interfaces/IInput.h). Created by the engine after the graphics device and
// kept for the life of the program.
#pragma once

#include "input/InputDevices.h"
#include "input/InputHandlers.h"
#include "interfaces/IEngine.h"
#include "interfaces/IInput.h"
#include "math/Vector2.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace Engine
{

// Client-area position in, scene position out.
using tPointerMapping = void (*)(const cVector2& client, cVector2& scene);

// The mapping the engine installs: the graphics device's window-to-scene
// conversion (the 4:3 area of a full screen), the same one that gives the
// logic its mouse position; unchanged while there is no graphics device.
void graphicsPointerMapping(const cVector2& client, cVector2& scene);

class cInput final : public iInput
{
  public:
    static constexpr uint32_t kBufferSize = 1024;

    // Reads the platform's devices.
    explicit cInput(const sEngineParams& params);
    cInput(const sEngineParams& params, std::unique_ptr<iInputDevices> devices);
    ~cInput() override;

    void addKeyHandler(int code, tButtonCallback callback, void* instance) override;
    void removeKeyHandler(int code, tButtonCallback callback, void* instance) override;
    void clearKeyHandlers(int code) override;
    void clearAllKeyHandlers() override;
    void addCharHandler(tCharCallback callback, void* instance) override;
    void clearCharHandlers() override;
    void removeCharHandler(tCharCallback callback, void* instance) override;
    const std::u16string& getEmptyText() override;
    void addMouseAxisHandler(tAxisCallback callback, void* instance) override;
    void removeMouseAxisHandler(tAxisCallback callback, void* instance) override;
    void addKeyDownHandler(tKeyDownCallback callback, void* instance) override;
    void removeKeyDownHandler(tKeyDownCallback callback, void* instance) override;
    void clearKeyDownHandlers() override;
    void addJoystickAxisHandler(tAxisCallback callback, void* instance) override;
    void removeJoystickAxisHandler(tAxisCallback callback, void* instance) override;
    void pushChar(uint16_t character) override;
    void pushKeyDown(uint32_t virtualKey) override;
    void requestClick() override { m_clickRequested = true; }
    void requestWheelReset() override { m_wheelResetRequested = true; }
    void update() override;
    bool isKeyDown(int keyCode) override;
    bool wasKeyPressed() override { return m_keyPressed; }
    const std::string& getKeyName(int keyCode) override;
    bool isMouseExclusive() override { return m_mouseExclusive; }
    void setMouseExclusive(bool exclusive) override;
    bool hasJoystick() override { return m_devices->hasJoystick(); }
    using iInput::isPointerDown;
    bool isPointerDown() override { return m_pointerDown; }
    void clearPointerDown() override { m_pointerDown = false; }
    unsigned getPointerPressCount() override { return m_pointerPresses; }
    void setCursor(tCursorHandle cursor) override;
    void restoreCursor() override;
    tCursorHandle getCursor() override { return m_cursor; }
    bool isJoystickExclusive() override { return m_joystickExclusive; }
    void setJoystickExclusive(bool exclusive) override;
    bool getPointerPosition(int pointer, cVector2* position) override;

    // The window gained or lost activation.
    bool acquireDevices();
    bool unacquireDevices();

    // How a client-area position becomes a scene position, for every pointer
    // position the service reports; null (the start) leaves it unchanged.
    void setPointerMapping(tPointerMapping mapping) { m_pointerMapping = mapping; }

  private:
    using tCall = sInputHandler<tButtonCallback>;

    void buildKeyNames();
    // False when the device's data must be skipped this frame.
    bool usable(eInputDevice device, eDeviceResult result, const char* what);
    void appendHandlers(int code, std::vector<tCall>& calls) const;
    void readKeyboardEvents(std::vector<tCall>& calls);
    void readMouseEvents(std::vector<tCall>& calls);
    void readJoystickEvents(std::vector<tCall>& calls);
    void readMouseState();
    void readJoystickState();
    void deliverCharacters();
    void deliverKeyDowns();
    // The pointer in scene coordinates, through the mapping.
    cVector2 pointerInScene();

    bool m_keyPressed = false;
    bool m_keyPressedPending = false;
    void* m_window = nullptr;
    std::unique_ptr<iInputDevices> m_devices;
    std::array<sDeviceEvent, kBufferSize> m_keyboard_buffer{};
    std::array<sDeviceEvent, kBufferSize> m_mouse_buffer{};
    std::array<sDeviceEvent, kBufferSize> m_joystick_buffer{};
    std::array<uint16_t, kBufferSize> m_charQueue{};
    uint32_t m_charCount = 0;
    std::array<uint32_t, kBufferSize> m_keyQueue{};
    uint32_t m_keyCount = 0;
    std::array<cInputHandlers<tButtonCallback>, kInputCodeCount> m_handlers;
    cInputHandlers<tAxisCallback> m_mouseAxisHandlers;
    cInputHandlers<tCharCallback> m_charHandlers;
    cInputHandlers<tKeyDownCallback> m_keyDownHandlers;
    cInputHandlers<tAxisCallback> m_joystickAxisHandlers;
    std::array<uint8_t, 256> m_keyState{};
    bool m_keyStateValid = false;
    std::map<int, std::string> m_keyNames;
    bool m_mouseExclusive = false;
    bool m_joystickExclusive = false;
    bool m_pointerDown = false;
    unsigned m_pointerPresses = 0;
    tCursorHandle m_cursor = nullptr;
    tCursorHandle m_savedCursor = nullptr;
    bool m_clickRequested = false;
    bool m_wheelResetRequested = false;
    // The run's trace is written during this update.
    bool m_tracing = false;
    tPointerMapping m_pointerMapping = nullptr;
};

} // namespace Engine
