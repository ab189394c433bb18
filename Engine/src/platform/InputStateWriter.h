// The writing side of the device state, for the event pump of this folder only.
#pragma once

#include "platform/InputState.h"

namespace Engine::platform
{

sInputState& mutableInputState();
void pushButtonEvent(eInputDevice device, int button, bool pressed);
// Forgets everything: held keys and buttons, gathered motion, queued events.
void resetInputState();

} // namespace Engine::platform
