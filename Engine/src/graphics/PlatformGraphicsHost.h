// The graphics device's host on the real main window and desktop.
#pragma once

#include "graphics/GraphicsHost.h"

namespace Engine
{

class cPlatformGraphicsHost final : public iGraphicsHost
{
  public:
    void* nativeWindow() override;
    void desktopSize(int& width, int& height) override;
    void workArea(int& width, int& height) override;
    void frameExtent(int& extraWidth, int& extraHeight) override;
    void placeWindow(bool fullscreen, int width, int height) override;
    void showWindow() override;
    bool windowRect(cRect& out) override;
};

} // namespace Engine
