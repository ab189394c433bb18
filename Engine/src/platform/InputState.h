// The device state the input service reads once per frame. The platform's event
// pump keeps it current from the native events it handles (real or scripted), so
// scripted runs and real play go through the same code path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine::platform
{

struct sInputState {
    // Indexed by DirectInput key code; true while the key is held.
    std::array<bool, 256> keys{};
    // Pointer position in the main window's client coordinates.
    int mouseX = 0;
    int mouseY = 0;
    // Bit i set while button i is held: 0 left, 1 right, 2 middle, 3 and 4 extra.
    uint32_t mouseButtons = 0;
    // Accumulated since the last takeRelativeMotion().
    int mouseDx = 0;
    int mouseDy = 0;
    int wheel = 0;
    // First joystick, when one is attached. Axes -32768..32768; hats in
    // hundredths of a degree, -1 when centred.
    bool joystickPresent = false;
    std::array<int32_t, 8> joystickAxes{};
    std::array<int32_t, 4> joystickHats{-1, -1, -1, -1};
    std::array<bool, 32> joystickButtons{};
};

const sInputState& inputState();
// Returns the relative motion and wheel gathered since the last call and clears them.
// The wheel counts 120 per notch, as the mouse device reports it.
void takeRelativeMotion(int& dx, int& dy, int& wheel);

enum class eInputDevice : uint8_t { Keyboard, Mouse, Joystick };

// One press or release: keyboard by DirectInput key code, mouse button 0..7,
// joystick button 0..31.
struct sButtonEvent {
    eInputDevice device = eInputDevice::Keyboard;
    uint8_t button = 0;
    bool pressed = false;
};

// The most button events kept between two takes, like a device's event buffer;
// later ones are dropped until the next take.
constexpr size_t kButtonEventCapacity = 1024;

// Moves the presses and releases gathered since the last call into out (replacing
// its contents), in arrival order, so a key pressed and released within one frame
// is seen as both.
void takeButtonEvents(std::vector<sButtonEvent>& out);

} // namespace Engine::platform
