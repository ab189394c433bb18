// Where the graphics code's diagnostic lines go. They travel the engine's
// debug-output path, which --trace records; tests can also collect them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine
{

void graphicsDebugPrint(std::string_view text);
// Installs a listener that sees every line as well (tests); null removes it.
void setGraphicsDebugListener(std::function<void(std::string_view)> listener);

} // namespace Engine
