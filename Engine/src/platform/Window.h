// The main window and its event queue. Native events are translated here into
// the engine's window messages (WindowMessages.h) and into the device state the
// input service reads (InputState.h). In headless runs the window exists on
// SDL's dummy driver, so the same code path runs without a display.
#pragma once

#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>

namespace Engine::platform
{

struct sWindowDesc {
    std::u16string title;
    int width = 960;
    int height = 640;
    // Create an OpenGL-capable window (false in headless runs).
    bool openGl = true;
};

// Initialises the video subsystem and creates the hidden main window.
// Returns false (and logs why) when no window can be had.
bool createMainWindow(const sWindowDesc& desc);
void destroyMainWindow();
bool hasMainWindow();

// Takes the next engine message from the queue without waiting; false when the
// queue is empty. One native event can yield several messages (a key press is a
// key-down and, for Enter/Backspace/Escape, a synthesised character).
bool pollMessage(sWindowMessage& out);
// Queues a message for the engine's own loop (close request, quit).
void postMessage(const sWindowMessage& message);

void showWindow();
void setWindowTitle(const std::u16string& title);
// Pixels in BGRA byte order (A8R8G8B8 little-endian), rows top first.
bool setWindowIcon(const uint8_t* bgra, int width, int height);
void setWindowSize(int width, int height);
void getWindowSize(int& width, int& height);
void setFullscreen(bool fullscreen);
bool isMinimized();
void restoreWindow();
void raiseWindow();
bool windowFitsDesktop(int width, int height);
// Pointer position in client coordinates (may be negative or beyond the size).
void getCursorPosition(int& x, int& y);
// Holds the pointer inside the main window (the mouse in exclusive use) or lets
// it go. Holding asks the window system to confine the pointer; without a
// window nothing is held.
void holdPointer(bool held);
// Whether the pointer is held, as last asked of the window system.
bool pointerHeld();

// The native window, for the GPU backend inside this folder only.
void* nativeWindowHandle();
// Whether the main window can carry an OpenGL context. False when it was asked
// without one or when the video driver has none (the dummy driver): the GPU
// layer then takes its recording backend.
bool mainWindowHasOpenGl();

} // namespace Engine::platform
