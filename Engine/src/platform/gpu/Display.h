// What the graphics device asks of the desktop and the main window: the
// desktop's size and work area, the window frame, placing the window windowed
// or full screen (always at the desktop's own resolution) and where it is.
#pragma once

namespace Engine::platform::gpu
{

void desktopSize(int& width, int& height);
void desktopWorkArea(int& width, int& height);
// What the main window's frame adds to its client area; 0 when unknown.
void mainWindowFrameExtent(int& extraWidth, int& extraHeight);
void placeMainWindow(bool fullscreen, int width, int height);
// The client area in desktop coordinates; false without a window.
bool mainWindowClientRect(int& x, int& y, int& width, int& height);

} // namespace Engine::platform::gpu
