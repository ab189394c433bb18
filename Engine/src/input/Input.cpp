/*
 * Implements the input service over an owned iInputDevices backend, with button handlers kept per
 * input code and separate registries for mouse axes, joystick axes, characters and key-downs.
 * Characters and key codes pushed by the window between frames wait in fixed queues until update
 * delivers them. Update then gathers every device's buffered button events into one list of calls
 * and runs it, and only then reads mouse and joystick axis state. Every device result passes
 * through usable, which reacquires a device found unacquired and skips that frame's data.
 * isKeyDown reads the keyboard state at most once between updates.
 */
#include "input/Input.h"

#include "Platform.h"
#include "Trace.h"
#include "input/InputTrace.h"
#include "input/PlatformInputDevices.h"
#include "interfaces/IGraphics.h"
#include "platform/KeyCodes.h"

namespace Engine
{

namespace
{

// Mouse event offsets from 8 and joystick offsets from 32 up are not buttons and are skipped.
constexpr int kMouseButtons = 8;
constexpr int kJoystickButtons = 32;

// Codes index m_handlers, so add, remove and clear ignore an out-of-range code silently.
bool validCode(int code)
{
    return code >= 0 && code < kInputCodeCount;
}

// UTF-16 surrogate ranges, used only so the trace shows a pair as one character.
bool highSurrogate(uint16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool lowSurrogate(uint16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

} // namespace

void graphicsPointerMapping(const cVector2& client, cVector2& scene)
{
    // With no graphics device the scene position equals the client position.
    if (iGraphics* graphics = iGraphics::instance())
        graphics->windowToScene(client, scene);
    else
        scene = client;
}

cInput::cInput(const sEngineParams& params)
    : cInput(params, std::make_unique<cPlatformInputDevices>())
{
}

// The backend is owned for the service's life; the cursor is saved before anything can change it,
// for restoreCursor and the destructor.
cInput::cInput(const sEngineParams& params, std::unique_ptr<iInputDevices> devices)
    : m_window(params.m_window), m_devices(std::move(devices))
{
    m_savedCursor = m_devices->currentCursor();
    buildKeyNames();
    clearAllKeyHandlers();
    // Devices start released: the window's activation, or the first update
    // that finds them so, acquires them.
    m_pointerDown = false;
}

cInput::~cInput()
{
    // The cursor found at construction goes back only if another one was set.
    if (m_cursor != m_savedCursor)
        m_devices->applyCursor(m_savedCursor);
}

void cInput::buildKeyNames()
{
    // Codes without a name get no entry here.
    for (int code = 0; code < 256; ++code) {
        const std::string_view name = platform::dikName(code);
        if (!name.empty())
            m_keyNames.emplace(code, std::string(name));
    }
}

void cInput::addKeyHandler(int code, tButtonCallback callback, void* instance)
{
    if (validCode(code))
        m_handlers[size_t(code)].add(callback, instance);
}

void cInput::removeKeyHandler(int code, tButtonCallback callback, void* instance)
{
    // A null callback removes nothing.
    if (validCode(code) && callback != nullptr)
        m_handlers[size_t(code)].remove(callback, instance);
}

void cInput::clearKeyHandlers(int code)
{
    if (validCode(code))
        m_handlers[size_t(code)].clear();
}

void cInput::clearAllKeyHandlers()
{
    for (auto& handlers : m_handlers)
        handlers.clear();
}

void cInput::addCharHandler(tCharCallback callback, void* instance)
{
    m_charHandlers.add(callback, instance);
}

void cInput::clearCharHandlers()
{
    m_charHandlers.clear();
}

void cInput::removeCharHandler(tCharCallback callback, void* instance)
{
    m_charHandlers.remove(callback, instance);
}

const std::u16string& cInput::getEmptyText()
{
    // Static, so the returned reference stays valid for the whole program.
    static const std::u16string empty;
    return empty;
}

void cInput::addMouseAxisHandler(tAxisCallback callback, void* instance)
{
    m_mouseAxisHandlers.add(callback, instance);
}

void cInput::removeMouseAxisHandler(tAxisCallback callback, void* instance)
{
    m_mouseAxisHandlers.remove(callback, instance);
}

void cInput::addKeyDownHandler(tKeyDownCallback callback, void* instance)
{
    m_keyDownHandlers.add(callback, instance);
}

void cInput::removeKeyDownHandler(tKeyDownCallback callback, void* instance)
{
    m_keyDownHandlers.remove(callback, instance);
}

void cInput::clearKeyDownHandlers()
{
    m_keyDownHandlers.clear();
}

void cInput::addJoystickAxisHandler(tAxisCallback callback, void* instance)
{
    m_joystickAxisHandlers.add(callback, instance);
}

void cInput::removeJoystickAxisHandler(tAxisCallback callback, void* instance)
{
    m_joystickAxisHandlers.remove(callback, instance);
}

void cInput::pushChar(uint16_t character)
{
    // At most kBufferSize (1024) units wait between updates; later ones are dropped until the next
    // update empties the queue.
    if (m_charCount < kBufferSize)
        m_charQueue[m_charCount++] = character;
}

void cInput::pushKeyDown(uint32_t virtualKey)
{
    // The flag is set even when the queue is full, so wasKeyPressed still sees the key.
    m_keyPressedPending = true;
    if (m_keyCount < kBufferSize)
        m_keyQueue[m_keyCount++] = virtualKey;
}

bool cInput::usable(eInputDevice device, eDeviceResult result, const char* what)
{
    // An overflowed buffer still holds the events that arrived, so they are read.
    switch (result) {
    case eDeviceResult::Ok:
    case eDeviceResult::BufferOverflow:
        return true;
    case eDeviceResult::InputLost:
        debugPrintString(std::string("(WW) Input lost while reading ") + what + ".");
        return false;
    case eDeviceResult::NotAcquired:
        // Reacquired for the next frame; this frame's data is skipped.
        m_devices->acquire(device);
        return false;
    case eDeviceResult::Failed:
        return false;
    }
    return false;
}

void cInput::appendHandlers(int code, std::vector<tCall>& calls) const
{
    // A code's own handlers come before those registered under kInputAnyButton.
    m_handlers[size_t(code)].appendTo(calls);
    m_handlers[kInputAnyButton].appendTo(calls);
}

void cInput::readKeyboardEvents(std::vector<tCall>& calls)
{
    // count goes in as the buffer's capacity and comes back as the number of events read; the loop
    // also stops at kBufferSize whatever comes back.
    uint32_t count = kBufferSize;
    const eDeviceResult result =
        m_devices->readEvents(eInputDevice::Keyboard, m_keyboard_buffer.data(), count);
    if (!usable(eInputDevice::Keyboard, result, "keyboard events"))
        return;
    for (uint32_t i = 0; i < count && i < kBufferSize; ++i) {
        const sDeviceEvent& event = m_keyboard_buffer[i];
        // Only offsets 0 to 255 are keys.
        if (event.m_offset > 255)
            continue;
        const bool pressed = (event.m_data & kPressedBit) != 0;
        const int key = int(event.m_offset);
        if (m_tracing)
            traceEvent("key", keyTraceText(pressed, key, getKeyName(key)));
        // A pressed key is shifted by kInputKeyPressed and a released one keeps its offset: key 28
        // pressed gives 28 + kInputKeyPressed, released gives 28.
        appendHandlers(key + (pressed ? kInputKeyPressed : 0), calls);
    }
}

void cInput::readMouseEvents(std::vector<tCall>& calls)
{
    uint32_t count = kBufferSize;
    const eDeviceResult result =
        m_devices->readEvents(eInputDevice::Mouse, m_mouse_buffer.data(), count);
    if (!usable(eInputDevice::Mouse, result, "mouse events") || count == 0)
        return;
    const bool swapped = m_devices->mouseButtonsSwapped();
    for (uint32_t i = 0; i < count && i < kBufferSize; ++i) {
        const sDeviceEvent& event = m_mouse_buffer[i];
        if (event.m_offset >= kMouseButtons)
            continue;
        int button = int(event.m_offset);
        // Swapping exchanges buttons 0 and 1 only, so the physical second button then drives
        // m_pointerDown.
        if (swapped && button < 2)
            button = 1 - button;
        const bool pressed = (event.m_data & kPressedBit) != 0;
        const int code = (pressed ? kInputMousePressed : kInputMouseReleased) + button;
        // Only the primary button's own events move it: a right click during a
        // drag must not end the drag.
        if (button == 0) {
            m_pointerDown = pressed;
            // Counts presses of the primary button only.
            if (pressed)
                ++m_pointerPresses;
        }
        if (m_tracing)
            traceEvent("pointer", pointerTraceText(pressed, button, pointerInScene()));
        appendHandlers(code, calls);
    }
}

void cInput::readJoystickEvents(std::vector<tCall>& calls)
{
    // Without a joystick no events are read.
    if (!m_devices->hasJoystick())
        return;
    uint32_t count = kBufferSize;
    const eDeviceResult result =
        m_devices->readEvents(eInputDevice::Joystick, m_joystick_buffer.data(), count);
    if (!usable(eInputDevice::Joystick, result, "joystick events"))
        return;
    for (uint32_t i = 0; i < count && i < kBufferSize; ++i) {
        const sDeviceEvent& event = m_joystick_buffer[i];
        if (event.m_offset >= kJoystickButtons)
            continue;
        const bool pressed = (event.m_data & kPressedBit) != 0;
        // Button n gives kInputJoystickPressed + n when pressed and kInputJoystickReleased + n
        // when released.
        appendHandlers((pressed ? kInputJoystickPressed : kInputJoystickReleased) +
                           int(event.m_offset),
                       calls);
    }
}

void cInput::readMouseState()
{
    sMouseState state;
    if (!usable(eInputDevice::Mouse, m_devices->readMouse(state), "the mouse state"))
        return;
    if (m_tracing && state.m_wheel != 0)
        traceEvent("pointer", wheelTraceText(state.m_wheel));
    // A still mouse is the common frame: no copy of the registry for it.
    if ((state.m_x == 0 && state.m_y == 0 && state.m_wheel == 0) || m_mouseAxisHandlers.empty())
        return;
    // Each handler gets only the nonzero values, in the order x, y, wheel.
    for (const auto& handler : m_mouseAxisHandlers.snapshot()) {
        if (state.m_x != 0)
            handler.m_callback(kInputMouseX, state.m_x, handler.m_instance);
        if (state.m_y != 0)
            handler.m_callback(kInputMouseY, state.m_y, handler.m_instance);
        if (state.m_wheel != 0)
            handler.m_callback(kInputMouseWheel, state.m_wheel, handler.m_instance);
    }
}

void cInput::readJoystickState()
{
    if (!m_devices->hasJoystick())
        return;
    sJoystickState state;
    if (!usable(eInputDevice::Joystick, m_devices->readJoystick(state), "the joystick state"))
        return;
    // Every axis is reported each frame even at zero; a hat whose value is -1 is skipped.
    for (const auto& handler : m_joystickAxisHandlers.snapshot()) {
        for (int axis = 0; axis < int(state.m_axes.size()); ++axis)
            handler.m_callback(kInputJoystickAxis + axis, state.m_axes[size_t(axis)],
                               handler.m_instance);
        for (int hat = 0; hat < int(state.m_hats.size()); ++hat) {
            if (state.m_hats[size_t(hat)] != -1)
                handler.m_callback(kInputJoystickHat + hat, state.m_hats[size_t(hat)],
                                   handler.m_instance);
        }
    }
}

// Characters and key codes go to the handlers registered at the moment of each
// call: a handler may remove itself or others (an edit box that closes on
// Enter does), so the walk runs over a copy and skips whatever left the
// registry meanwhile.
void cInput::deliverCharacters()
{
    // With no handlers and no trace the queued characters are simply dropped.
    const bool heard = !m_charHandlers.empty();
    if (!heard && !m_tracing) {
        m_charCount = 0;
        return;
    }
    std::vector<sInputHandler<tCharCallback>> handlers;
    if (heard)
        handlers = m_charHandlers.snapshot();
    // Each UTF-16 unit is delivered alone, so a surrogate pair reaches handlers as two calls; the
    // trace combines them, e.g. D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    for (uint32_t i = 0; i < m_charCount; ++i) {
        const uint16_t unit = m_charQueue[i];
        if (m_tracing) {
            // A surrogate pair is one character: traced once, at its first half.
            if (highSurrogate(unit) && i + 1 < m_charCount && lowSurrogate(m_charQueue[i + 1]))
                traceEvent("char", charTraceText(0x10000u + ((uint32_t(unit) - 0xD800u) << 10) +
                                                 (uint32_t(m_charQueue[i + 1]) - 0xDC00u)));
            else if (!lowSurrogate(unit) || i == 0 || !highSurrogate(m_charQueue[i - 1]))
                traceEvent("char", charTraceText(unit));
        }
        for (const auto& handler : handlers) {
            // A handler removed by an earlier call in this walk is skipped.
            if (m_charHandlers.contains(handler))
                handler.m_callback(unit, handler.m_instance);
        }
    }
    m_charCount = 0;
}

void cInput::deliverKeyDowns()
{
    if (!m_keyDownHandlers.empty()) {
        const auto handlers = m_keyDownHandlers.snapshot();
        // Each queued key goes to all handlers before the next key.
        for (uint32_t i = 0; i < m_keyCount; ++i) {
            for (const auto& handler : handlers) {
                if (m_keyDownHandlers.contains(handler))
                    handler.m_callback(int(m_keyQueue[i]), handler.m_instance);
            }
        }
    }
    // Cleared even with no handlers, so old keys never reach a handler added later.
    m_keyCount = 0;
}

void cInput::update()
{
    // Read once, so one update traces all or nothing.
    m_tracing = traceEnabled();
    deliverCharacters();
    deliverKeyDowns();
    // wasKeyPressed reports the pushKeyDown calls made before this update and holds that answer
    // until the next one.
    m_keyPressed = m_keyPressedPending;
    m_keyPressedPending = false;

    // Every button event of the frame is gathered first and the handlers are
    // called afterwards, so handlers may change the registries freely.
    std::vector<tCall> calls;
    readKeyboardEvents(calls);
    readMouseEvents(calls);
    readJoystickEvents(calls);
    // A requested click calls the handlers of the primary button's pressed and released codes
    // directly, without changing m_pointerDown or the press count.
    if (m_clickRequested) {
        m_clickRequested = false;
        if (m_tracing)
            traceEvent("click", "requested");
        m_handlers[kInputMousePressed].appendTo(calls);
        m_handlers[kInputMouseReleased].appendTo(calls);
    }
    // Run only after every device has been read, in the order keyboard, mouse, joystick, then the
    // requested click.
    for (const tCall& call : calls)
        call.m_callback(call.m_instance);

    // The zero wheel value is sent before this frame's mouse state, so a real wheel movement read
    // below comes after it.
    if (m_wheelResetRequested) {
        m_wheelResetRequested = false;
        for (const auto& handler : m_mouseAxisHandlers.snapshot())
            handler.m_callback(kInputMouseWheel, 0, handler.m_instance);
    }
    readMouseState();
    readJoystickState();
    // The next isKeyDown reads the keyboard again.
    m_keyStateValid = false;
}

bool cInput::isKeyDown(int keyCode)
{
    // Out-of-range codes answer false without reading the device.
    if (keyCode < 0 || keyCode > 255)
        return false;
    if (!m_keyStateValid) {
        // Cleared first so that a read that fails partway leaves no stale bits.
        m_keyState.fill(0);
        // A failed read leaves every key up.
        if (m_devices->readKeyboard(m_keyState) != eDeviceResult::Ok)
            m_keyState.fill(0);
        m_keyStateValid = true;
    }
    return (m_keyState[size_t(keyCode)] & kPressedBit) != 0;
}

const std::string& cInput::getKeyName(int keyCode)
{
    static const std::string none;
    if (keyCode < 0 || keyCode > 255)
        return none;
    // operator[] adds an empty name for a code with none the first time it is asked.
    return m_keyNames[keyCode];
}

void cInput::setMouseExclusive(bool exclusive)
{
    // Exclusivity is changed only on a released device, so the mouse is released, switched and
    // acquired again.
    if (exclusive == m_mouseExclusive)
        return;
    m_mouseExclusive = exclusive;
    m_devices->unacquire(eInputDevice::Mouse);
    m_devices->setExclusive(eInputDevice::Mouse, exclusive);
    m_devices->acquire(eInputDevice::Mouse);
}

void cInput::setJoystickExclusive(bool exclusive)
{
    // Without a joystick the flag stays as it was.
    if (!m_devices->hasJoystick() || exclusive == m_joystickExclusive)
        return;
    m_joystickExclusive = exclusive;
    m_devices->unacquire(eInputDevice::Joystick);
    m_devices->setExclusive(eInputDevice::Joystick, exclusive);
    m_devices->acquire(eInputDevice::Joystick);
}

void cInput::setCursor(tCursorHandle cursor)
{
    // The same cursor is not applied again.
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    m_devices->applyCursor(cursor);
}

void cInput::restoreCursor()
{
    // Applied unconditionally, even when the saved cursor is already current.
    m_cursor = m_savedCursor;
    m_devices->applyCursor(m_cursor);
}

cVector2 cInput::pointerInScene()
{
    int x = 0, y = 0;
    m_devices->pointerPosition(x, y);
    const cVector2 client(static_cast<float>(x), static_cast<float>(y));
    cVector2 scene = client;
    // Without a mapping the scene position is the client position.
    if (m_pointerMapping != nullptr)
        m_pointerMapping(client, scene);
    return scene;
}

bool cInput::getPointerPosition(int pointer, cVector2* position)
{
    // Only pointer 0, and only while the primary button is held; position may be null when only
    // the answer is wanted.
    if (pointer != 0 || !m_pointerDown)
        return false;
    if (position != nullptr)
        *position = pointerInScene();
    return true;
}

bool cInput::acquireDevices()
{
    m_devices->setWindowActive(true);
    // Each acquire runs before the && so a failure on one device does not stop the next from being
    // acquired.
    bool ok = m_devices->acquire(eInputDevice::Keyboard);
    ok = m_devices->acquire(eInputDevice::Mouse) && ok;
    if (m_devices->hasJoystick())
        ok = m_devices->acquire(eInputDevice::Joystick) && ok;
    // Whatever the mouse buffer holds at activation is dropped instead of being read by the next
    // update.
    m_devices->discardEvents(eInputDevice::Mouse);
    return ok;
}

bool cInput::unacquireDevices()
{
    // As in acquireDevices, every device is released even if one fails.
    m_devices->setWindowActive(false);
    bool ok = m_devices->unacquire(eInputDevice::Keyboard);
    ok = m_devices->unacquire(eInputDevice::Mouse) && ok;
    if (m_devices->hasJoystick())
        ok = m_devices->unacquire(eInputDevice::Joystick) && ok;
    return ok;
}

} // namespace Engine
