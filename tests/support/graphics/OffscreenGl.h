// Set-up of the tests that draw on a real OpenGL context without a display:
// SDL's offscreen video driver, with the graphics debug lines gathered so a
// test that finds no context can say why when it skips.
#pragma once

#include "graphics/GraphicsDebug.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace offscreenGl
{

// Runs create (which makes graphics on OpenGL) on the offscreen driver. Nothing
// when that worked; otherwise the thrown message and the debug lines, for
// GTEST_SKIP.
inline std::optional<std::string> create(const std::function<void()>& create)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    Engine::setGraphicsDebugListener(
        [&why](std::string_view line) { why += std::string(line) + " "; });
    try {
        create();
    } catch (const char* message) {
        Engine::setGraphicsDebugListener(nullptr);
        return std::string(message) + " " + why;
    }
    Engine::setGraphicsDebugListener(nullptr);
    return std::nullopt;
}

} // namespace offscreenGl
