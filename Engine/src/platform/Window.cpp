// The main window on SDL2 and the engine's message queue. Messages the engine
// posts itself go ahead of the native ones; native events are translated one at
// a time (EventPump.cpp) so the queue never waits.
#include "platform/Window.h"

#include "Platform.h"
#include "TextConversions.h"
#include "platform/EventPump.h"
#include "platform/InputStateWriter.h"
#include "platform/PlatformLog.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

namespace Engine::platform
{

namespace
{

SDL_Window* g_window = nullptr;
bool g_hasOpenGl = false;
bool g_pointerHeld = false;
std::deque<sWindowMessage> g_posted;
std::deque<sWindowMessage> g_translated;

bool videoReady()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void requestOpenGlAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// The pointer can only be read from the desktop where the driver knows the
// desktop, and only when no script drives it: scripted pointer events reach the
// pump without moving the real pointer.
bool pointerFromDesktop()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0 && runOptions().inputFile.empty();
}

void shutDownVideo()
{
    closeJoystick();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

} // namespace

bool createMainWindow(const sWindowDesc& desc)
{
    if (g_window != nullptr)
        return true;
    // The window's close button asks the game to confirm; SDL must not turn it
    // into a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Headless runs ignore SDL_VIDEODRIVER; other runs honour it, so an earlier
    // headless window in this process must not leave its choice behind.
    if (runOptions().headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("SDL_InitSubSystem(video): ") + SDL_GetError());
        return false;
    }
    // A headless run reads no real device, so a joystick cannot steer a scripted run.
    if (!runOptions().headless && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        logWarning(std::string("SDL_InitSubSystem(joystick): ") + SDL_GetError());

    const std::string title = wideToUtf8(desc.title);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (desc.openGl) {
        requestOpenGlAttributes();
        flags |= SDL_WINDOW_OPENGL;
    }
    g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                desc.width, desc.height, flags);
    g_hasOpenGl = g_window != nullptr && desc.openGl;
    if (g_window == nullptr && desc.openGl) {
        logWarning(std::string("SDL_CreateWindow with OpenGL: ") + SDL_GetError() +
                   "; the window has no OpenGL context");
        g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    desc.width, desc.height, SDL_WINDOW_HIDDEN);
    }
    if (g_window == nullptr) {
        logError(std::string("SDL_CreateWindow: ") + SDL_GetError());
        shutDownVideo();
        return false;
    }
    SDL_StartTextInput();
    setReportedMinimized(false);
    return true;
}

void destroyMainWindow()
{
    holdPointer(false);
    if (g_window != nullptr) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
    }
    g_hasOpenGl = false;
    g_posted.clear();
    g_translated.clear();
    if (videoReady())
        shutDownVideo();
    resetInputState();
    setReportedMinimized(false);
}

bool hasMainWindow()
{
    return g_window != nullptr;
}

bool mainWindowHasOpenGl()
{
    return g_hasOpenGl;
}

void* nativeWindowHandle()
{
    return g_window;
}

bool pollMessage(sWindowMessage& out)
{
    if (!g_posted.empty()) {
        out = g_posted.front();
        g_posted.pop_front();
        return true;
    }
    if (g_translated.empty() && videoReady()) {
        const uint32_t windowId = g_window != nullptr ? SDL_GetWindowID(g_window) : 0;
        SDL_Event event;
        while (g_translated.empty() && SDL_PollEvent(&event) != 0)
            translateEvent(event, windowId, g_translated);
    }
    if (g_translated.empty())
        return false;
    out = g_translated.front();
    g_translated.pop_front();
    return true;
}

void postMessage(const sWindowMessage& message)
{
    g_posted.push_back(message);
}

void showWindow()
{
    if (g_window != nullptr)
        SDL_ShowWindow(g_window);
}

void setWindowTitle(const std::u16string& title)
{
    if (g_window != nullptr)
        SDL_SetWindowTitle(g_window, wideToUtf8(title).c_str());
}

bool setWindowIcon(const uint8_t* bgra, int width, int height)
{
    if (g_window == nullptr || bgra == nullptr || width <= 0 || height <= 0)
        return false;
    // The surface only borrows the pixels; SDL copies them into the icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(bgra), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return false;
    SDL_SetWindowIcon(g_window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void setWindowSize(int width, int height)
{
    if (g_window != nullptr)
        SDL_SetWindowSize(g_window, width, height);
}

void getWindowSize(int& width, int& height)
{
    width = 0;
    height = 0;
    if (g_window != nullptr)
        SDL_GetWindowSize(g_window, &width, &height);
}

void setFullscreen(bool fullscreen)
{
    if (g_window == nullptr)
        return;
    // Full screen always keeps the desktop's resolution; the display mode never changes.
    if (SDL_SetWindowFullscreen(g_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logWarning(std::string("SDL_SetWindowFullscreen: ") + SDL_GetError());
}

bool isMinimized()
{
    if (g_window == nullptr)
        return false;
    return reportedMinimized() || (SDL_GetWindowFlags(g_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void restoreWindow()
{
    if (g_window == nullptr)
        return;
    setReportedMinimized(false);
    SDL_RestoreWindow(g_window);
}

void raiseWindow()
{
    if (g_window == nullptr)
        return;
    SDL_ShowWindow(g_window);
    SDL_RaiseWindow(g_window);
}

bool windowFitsDesktop(int width, int height)
{
    if (!videoReady())
        return false;
    const int display = g_window != nullptr ? std::max(SDL_GetWindowDisplayIndex(g_window), 0) : 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    // Hidden windows and some drivers report no frame; the client size alone counts then.
    if (g_window == nullptr ||
        SDL_GetWindowBordersSize(g_window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return width + left + right <= usable.w && height + top + bottom <= usable.h;
}

void getCursorPosition(int& x, int& y)
{
    if (g_window != nullptr && pointerFromDesktop()) {
        int windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(g_window, &windowX, &windowY);
        x -= windowX;
        y -= windowY;
        return;
    }
    x = inputState().mouseX;
    y = inputState().mouseY;
}

void holdPointer(bool held)
{
    if (g_window == nullptr) {
        g_pointerHeld = false;
        return;
    }
    if (held == g_pointerHeld)
        return;
    SDL_SetWindowGrab(g_window, held ? SDL_TRUE : SDL_FALSE);
    g_pointerHeld = held;
}

bool pointerHeld()
{
    return g_pointerHeld;
}

} // namespace Engine::platform
