// Offscreen OpenGL devices keep SDL's video subsystem loaded for the rest of
// the process. A test about what happens without video shuts it down first,
// so that it also holds when run after such a test in one process.
#pragma once

#include <SDL.h>

namespace platformTest
{

inline void shutDownLeftoverVideo()
{
    while (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace platformTest
