// Storage of the device state the event pump keeps and the input service reads.
#include "platform/InputStateWriter.h"

namespace Engine::platform
{

namespace
{

sInputState g_state;
std::vector<sButtonEvent> g_events;

} // namespace

const sInputState& inputState()
{
    return g_state;
}

sInputState& mutableInputState()
{
    return g_state;
}

void takeRelativeMotion(int& dx, int& dy, int& wheel)
{
    dx = g_state.mouseDx;
    dy = g_state.mouseDy;
    wheel = g_state.wheel;
    g_state.mouseDx = 0;
    g_state.mouseDy = 0;
    g_state.wheel = 0;
}

void pushButtonEvent(eInputDevice device, int button, bool pressed)
{
    // Once kButtonEventCapacity events are waiting, later ones are dropped until takeButtonEvents
    // empties the buffer.
    if (g_events.size() >= kButtonEventCapacity)
        return;
    g_events.push_back({device, static_cast<uint8_t>(button), pressed});
}

void takeButtonEvents(std::vector<sButtonEvent>& out)
{
    // Clearing out before the swap hands the caller the gathered events and leaves g_events empty
    // for the next frame.
    out.clear();
    out.swap(g_events);
}

void resetInputState()
{
    // Reassigning a default sInputState also sets the joystick hats back to -1, centred.
    g_state = sInputState{};
    g_events.clear();
}

} // namespace Engine::platform
