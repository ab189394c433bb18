// Translation of native events into engine messages and device state; used by
// the main window's queue (Window.cpp) only.
#pragma once

#include "platform/WindowMessages.h"

#include <SDL.h>

#include <deque>

namespace Engine::platform
{

// Appends the engine messages one native event yields (possibly none) and keeps
// the device state current. windowId is the main window's; window events of
// other windows are ignored.
void translateEvent(const SDL_Event& event, uint32_t windowId, std::deque<sWindowMessage>& out);

// Whether the main window was last reported minimised (real or scripted events).
bool reportedMinimized();
void setReportedMinimized(bool minimized);

// Closes the joystick opened by the pump, if any.
void closeJoystick();

} // namespace Engine::platform
