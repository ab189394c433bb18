// The graphics device's host on the platform layer's window (see PlatformGraphicsHost.h).
#include "graphics/PlatformGraphicsHost.h"

#include "platform/Window.h"
#include "platform/gpu/Display.h"

namespace Engine
{

// Each method passes straight through to the platform layer's main window or desktop calls, with
// no state of its own.
void* cPlatformGraphicsHost::nativeWindow()
{
    return platform::nativeWindowHandle();
}

void cPlatformGraphicsHost::desktopSize(int& width, int& height)
{
    platform::gpu::desktopSize(width, height);
}

void cPlatformGraphicsHost::workArea(int& width, int& height)
{
    platform::gpu::desktopWorkArea(width, height);
}

void cPlatformGraphicsHost::frameExtent(int& extraWidth, int& extraHeight)
{
    platform::gpu::mainWindowFrameExtent(extraWidth, extraHeight);
}

void cPlatformGraphicsHost::placeWindow(bool fullscreen, int width, int height)
{
    platform::gpu::placeMainWindow(fullscreen, width, height);
}

void cPlatformGraphicsHost::showWindow()
{
    platform::showWindow();
}

// Converts the client area's position and size into its two corners, (x, y) and (x + w, y + h);
// for example x 10, y 20, w 640, h 480 gives (10, 20) and (650, 500). When the platform call
// fails, false is returned and out is left as it was.
bool cPlatformGraphicsHost::windowRect(cRect& out)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (!platform::gpu::mainWindowClientRect(x, y, w, h))
        return false;
    out = cRect(float(x), float(y), float(x + w), float(y + h));
    return true;
}

} // namespace Engine
