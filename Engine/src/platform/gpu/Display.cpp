// Desktop and main-window queries on SDL (see Display.h).
#include "platform/gpu/Display.h"

#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>

namespace Engine::platform::gpu
{

namespace
{

// What a desktop without a known mode is taken to be.
constexpr int kFallbackWidth = 1024;
constexpr int kFallbackHeight = 768;

// The main window handle cast to SDL's type; it can be null, and every function below checks for
// that before using it.
SDL_Window* window()
{
    return static_cast<SDL_Window*>(nativeWindowHandle());
}

int displayIndex()
{
    // No window means display 0, and SDL's negative error result is clamped to 0, so the SDL
    // display queries always get an index of 0 or more.
    return window() != nullptr ? std::max(SDL_GetWindowDisplayIndex(window()), 0) : 0;
}

} // namespace

void desktopSize(int& width, int& height)
{
    SDL_DisplayMode mode{};
    // Video not initialised, a failed mode query or a non-positive size all give the 1024 x 768
    // fallback.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(displayIndex(), &mode) != 0 ||
        mode.w <= 0 || mode.h <= 0) {
        width = kFallbackWidth;
        height = kFallbackHeight;
        return;
    }
    width = mode.w;
    height = mode.h;
}

void desktopWorkArea(int& width, int& height)
{
    SDL_Rect usable{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 ||
        SDL_GetDisplayUsableBounds(displayIndex(), &usable) != 0 || usable.w <= 0 ||
        usable.h <= 0) {
        // The full desktop size stands in, so this function also always yields a positive size.
        desktopSize(width, height);
        return;
    }
    width = usable.w;
    height = usable.h;
}

void mainWindowFrameExtent(int& extraWidth, int& extraHeight)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    // Unknown borders count as zero. For example, borders of 30 top, 4 left, 4 bottom and 4 right
    // give an extent of 8 x 34.
    if (window() == nullptr ||
        SDL_GetWindowBordersSize(window(), &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    extraWidth = left + right;
    extraHeight = top + bottom;
}

void placeMainWindow(bool fullscreen, int width, int height)
{
    if (window() == nullptr)
        return;
    // Full screen ignores width and height.
    if (fullscreen) {
        setFullscreen(true);
        return;
    }
    setFullscreen(false);
    SDL_SetWindowSize(window(), width, height);
    // Centres the window on the display it is on now.
    SDL_SetWindowPosition(window(), SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex()),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex()));
}

bool mainWindowClientRect(int& x, int& y, int& width, int& height)
{
    if (window() == nullptr)
        return false;
    SDL_GetWindowPosition(window(), &x, &y);
    SDL_GetWindowSize(window(), &width, &height);
    return true;
}

} // namespace Engine::platform::gpu
