// Diagnostic lines of the platform layer. They go to stderr with the engine's
// "(WW)"/"(EE)" tags and, in traced runs, into the trace, so a scripted run shows
// why a window or device could not be had. Until the log manager exists nothing
// else collects them; this stays the one place that writes them.
#pragma once

#include <string_view>

namespace Engine::platform
{

void logWarning(std::string_view text);
void logError(std::string_view text);

} // namespace Engine::platform
