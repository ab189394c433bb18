// Fetches the GL entry points of GlFunctions.h from the current SDL context.
#include "platform/gpu/GlFunctions.h"

#include <SDL.h>

namespace Engine::platform::gpu
{

bool loadGlFunctions(sGl& gl, const char*& missing)
{
    missing = nullptr;
#define ZD_GL_LOAD(type, name)                                                                     \
    gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                           \
    if (gl.name == nullptr && missing == nullptr)                                                  \
        missing = "gl" #name;
    ZD_GL_FUNCTIONS(ZD_GL_LOAD)
#undef ZD_GL_LOAD
    return missing == nullptr;
}

} // namespace Engine::platform::gpu
