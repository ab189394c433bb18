// The border between SDL's events and the engine: window events become the
// messages of the engine's window procedure, key presses become virtual-key
// messages plus the control characters Windows would type, and every key, button
// and axis lands in the device state the input service reads.
#include "platform/EventPump.h"

#include "TextConversions.h"
#include "platform/InputStateWriter.h"
#include "platform/JoystickValues.h"
#include "platform/KeyCodes.h"
#include "platform/PlatformLog.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Engine::platform
{

namespace
{

// The wheel moves by this much per notch, as the mouse device reports it.
constexpr int kWheelDelta = 120;

// Set by minimize and restore events and by setReportedMinimized; on focus gain it chooses whether
// the activate message reports the window as active or as active while minimized.
bool g_minimized = false;
// Only one joystick is open at a time. Its id stays -1 while none is open, so no joystick event
// matches it.
SDL_Joystick* g_joystick = nullptr;
SDL_JoystickID g_joystickId = -1;

void push(std::deque<sWindowMessage>& out, uint32_t message, uint64_t wParam, int64_t lParam = 0)
{
    out.push_back({message, wParam, lParam});
}

// Keyboard message lParam: repeat count 1, scan code, extended-key flag,
// context (Alt held) and previous key state, as the window procedure gets them.
int64_t keyLParam(int dik, bool altHeld, bool repeat)
{
    // The repeat count of 1 sits in the low bits, and the low seven bits of dik go to bit 16.
    // dik's 0x80 bit becomes the extended flag at bit 24. For example, dik 0x9C with no Alt and no
    // repeat gives 0x1 | 0x1C0000 | 0x1000000 = 0x11C0001.
    int64_t lParam = 1 | (int64_t(dik & 0x7F) << 16);
    if ((dik & 0x80) != 0)
        lParam |= int64_t(1) << 24;
    if (altHeld)
        lParam |= int64_t(1) << 29;
    if (repeat)
        lParam |= int64_t(1) << 30;
    return lParam;
}

// SDL text input leaves out control characters; the window procedure expects the
// ones Windows types for these keys.
uint32_t controlCharacter(SDL_Keycode key)
{
    switch (key) {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

void translateKey(const SDL_KeyboardEvent& key, std::deque<sWindowMessage>& out)
{
    const bool down = key.type == SDL_KEYDOWN;
    const int dik = dikFromScancode(key.keysym.scancode);
    sInputState& state = mutableInputState();
    // The device state changes only when the key's state actually flips, and auto-repeats are
    // skipped, so a repeated or duplicate press pushes no button event. A dik of 0 has no slot,
    // but it can still produce a virtual-key message below.
    if (dik != 0 && key.repeat == 0 && state.keys[size_t(dik)] != down) {
        state.keys[size_t(dik)] = down;
        pushButtonEvent(eInputDevice::Keyboard, dik, down);
    }
    // Key releases stop here: the window procedure gets no key-up message.
    if (!down)
        return;

    // Keys pressed with Alt (but not with Ctrl, which makes AltGr-like chords)
    // are system keys: Alt+Enter reaches the window procedure as the full-screen
    // toggle and types nothing.
    const uint16_t mod = key.keysym.mod;
    // Alt+Enter is a system key, so it pushes a system key-down and no character. Ctrl+Alt+Enter
    // is not, so it pushes an ordinary key-down plus character 13.
    const bool system = (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
    const uint32_t vk = virtualKeyFromKey(key.keysym.sym, key.keysym.scancode);
    // A key without a virtual key can still push its control character.
    if (vk != 0)
        push(out, system ? kMsgSysKeyDown : kMsgKeyDown, vk,
             keyLParam(dik, system, key.repeat != 0));
    if (!system) {
        const uint32_t character = controlCharacter(key.keysym.sym);
        if (character != 0)
            push(out, kMsgChar, character, keyLParam(dik, false, key.repeat != 0));
    }
}

void translateWindowEvent(const SDL_WindowEvent& window, std::deque<sWindowMessage>& out)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        push(out, kMsgActivateApp, 1);
        // On gaining focus, the app-activation message comes before the window activation; on
        // losing focus the two are pushed in the reverse order.
        push(out, kMsgActivate, g_minimized ? kWaActiveWhileMinimized : kWaActive);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        // Keys and buttons released elsewhere never come back as events; like a
        // device that loses its window, everything reads as up.
        sInputState& state = mutableInputState();
        state.keys.fill(false);
        state.mouseButtons = 0;
        push(out, kMsgActivate, kWaInactive);
        push(out, kMsgActivateApp, 0);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        g_minimized = true;
        push(out, kMsgSysCommand, kScMinimize);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        g_minimized = false;
        push(out, kMsgSysCommand, kScRestore);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        push(out, kMsgSysCommand, kScMaximize);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        push(out, kMsgClose, 0);
        break;
    default:
        break;
    }
}

// Right maps to index 1 and middle to index 2, matching the flag order in mouseKeyFlags. Other
// buttons up to 8 map to their number minus one. Button 0 and anything above 8 give -1 and are
// ignored.
int mouseButtonIndex(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return sdlButton <= 8 ? sdlButton - 1 : -1;
    }
}

void translateMouseButton(const SDL_MouseButtonEvent& button)
{
    const int index = mouseButtonIndex(button.button);
    sInputState& state = mutableInputState();
    // The cursor position is taken from every button event, including buttons that are ignored.
    state.mouseX = button.x;
    state.mouseY = button.y;
    if (index < 0)
        return;
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    const uint32_t bit = 1u << index;
    // A press or release that matches the recorded state pushes no event.
    if (((state.mouseButtons & bit) != 0) == down)
        return;
    state.mouseButtons = down ? (state.mouseButtons | bit) : (state.mouseButtons & ~bit);
    pushButtonEvent(eInputDevice::Mouse, index, down);
}

// The button flags a mouse-move message carries: left 0x1, right 0x2, middle
// 0x10, extra buttons 0x20 and 0x40.
uint64_t mouseKeyFlags(uint32_t buttons)
{
    // Bit i of buttons selects kFlags[i]. For example, left plus middle (buttons 0b101) gives 0x01
    // | 0x10 = 0x11. Indexes 5 and up carry no flag.
    constexpr uint64_t kFlags[] = {0x01, 0x02, 0x10, 0x20, 0x40};
    uint64_t flags = 0;
    for (size_t i = 0; i < std::size(kFlags); ++i)
        if ((buttons & (1u << i)) != 0)
            flags |= kFlags[i];
    return flags;
}

void openJoystick(int deviceIndex)
{
    // While a joystick is open, newly added ones are ignored; one is opened only after the open
    // one is removed.
    if (g_joystick != nullptr)
        return;
    g_joystick = SDL_JoystickOpen(deviceIndex);
    if (g_joystick == nullptr) {
        logWarning(std::string("SDL_JoystickOpen: ") + SDL_GetError());
        return;
    }
    g_joystickId = SDL_JoystickInstanceID(g_joystick);
    sInputState& state = mutableInputState();
    state.joystickPresent = true;
    // The state is reset, then the current axis and hat positions are read in, so the stick reads
    // correctly before it sends any motion. Counts are clamped to the array sizes, and buttons
    // start up without events.
    state.joystickAxes.fill(0);
    state.joystickHats.fill(kHatCentred);
    state.joystickButtons.fill(false);
    const int axes = std::min(SDL_JoystickNumAxes(g_joystick), int(state.joystickAxes.size()));
    for (int i = 0; i < axes; ++i)
        state.joystickAxes[size_t(i)] = joystickAxisValue(SDL_JoystickGetAxis(g_joystick, i));
    const int hats = std::min(SDL_JoystickNumHats(g_joystick), int(state.joystickHats.size()));
    for (int i = 0; i < hats; ++i)
        state.joystickHats[size_t(i)] = joystickHatValue(SDL_JoystickGetHat(g_joystick, i));
}

void translateJoystick(const SDL_Event& event)
{
    sInputState& state = mutableInputState();
    switch (event.type) {
    case SDL_JOYDEVICEADDED:
        openJoystick(event.jdevice.which);
        return;
    case SDL_JOYDEVICEREMOVED:
        // Removing any other stick changes nothing. Removing the open one falls back to whichever
        // stick is at device index 0.
        if (event.jdevice.which == g_joystickId) {
            closeJoystick();
            if (SDL_NumJoysticks() > 0)
                openJoystick(0);
        }
        return;
    default:
        break;
    }
    // Only events from the open stick, and with indexes inside the state arrays, are applied.
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        if (event.jaxis.which == g_joystickId && event.jaxis.axis < state.joystickAxes.size())
            state.joystickAxes[event.jaxis.axis] = joystickAxisValue(event.jaxis.value);
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.which == g_joystickId && event.jhat.hat < state.joystickHats.size())
            state.joystickHats[event.jhat.hat] = joystickHatValue(event.jhat.value);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        const bool down = event.type == SDL_JOYBUTTONDOWN;
        const uint8_t button = event.jbutton.button;
        // As with keys, a button event is pushed only when the button's state changes.
        if (event.jbutton.which != g_joystickId || button >= state.joystickButtons.size() ||
            state.joystickButtons[button] == down)
            break;
        state.joystickButtons[button] = down;
        pushButtonEvent(eInputDevice::Joystick, button, down);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool reportedMinimized()
{
    return g_minimized;
}

void setReportedMinimized(bool minimized)
{
    g_minimized = minimized;
}

void closeJoystick()
{
    // With no joystick open, this only resets the device state.
    if (g_joystick != nullptr)
        SDL_JoystickClose(g_joystick);
    g_joystick = nullptr;
    g_joystickId = -1;
    sInputState& state = mutableInputState();
    state.joystickPresent = false;
    state.joystickAxes.fill(0);
    state.joystickHats.fill(kHatCentred);
    state.joystickButtons.fill(false);
}

void translateEvent(const SDL_Event& event, uint32_t windowId, std::deque<sWindowMessage>& out)
{
    sInputState& state = mutableInputState();
    switch (event.type) {
    case SDL_QUIT:
        push(out, kMsgQuit, 0);
        break;
    case SDL_WINDOWEVENT:
        // Window events for other windows are dropped.
        if (event.window.windowID == windowId)
            translateWindowEvent(event.window, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event.key, out);
        break;
    case SDL_TEXTINPUT:
        // Each UTF-16 unit is pushed as its own character message, so a character outside the
        // basic plane arrives as two surrogate messages.
        for (char16_t unit : utf8CStrToWide(event.text.text))
            push(out, kMsgChar, unit);
        break;
    case SDL_MOUSEMOTION:
        state.mouseX = event.motion.x;
        state.mouseY = event.motion.y;
        state.mouseDx += event.motion.xrel;
        state.mouseDy += event.motion.yrel;
        // The lParam packs y into the high 16 bits and x into the low 16, each truncated to 16
        // bits, so negative coordinates wrap. For example, x=5 and y=3 give 0x30005.
        push(out, kMsgMouseMove, mouseKeyFlags(state.mouseButtons),
             int64_t((uint32_t(uint16_t(event.motion.y)) << 16) | uint16_t(event.motion.x)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translateMouseButton(event.button);
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel is negated so that notches keep the same sign either way. Two notches
        // add 240 to the wheel total, which builds up across events like the mouse deltas.
        const int notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        state.wheel += notches * kWheelDelta;
        break;
    }
    default:
        // Every other event type goes to the joystick translation, which ignores anything that is
        // not a joystick event.
        translateJoystick(event);
        break;
    }
}

} // namespace Engine::platform
