/*
 * Writes warnings and errors as one tagged line on standard error and, when tracing is on, repeats
 * the same tagged text as a "log" trace event.
 */
#include "platform/PlatformLog.h"

#include "Trace.h"

#include <cstdio>
#include <string>

namespace Engine::platform
{

namespace
{

void write(std::string_view tag, std::string_view text)
{
    std::fprintf(stderr, "%.*s %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(text.size()), text.data());
    if (traceEnabled())
        traceEvent("log", std::string(tag) + " " + std::string(text));
}

} // namespace

void logWarning(std::string_view text)
{
    write("(WW)", text);
}

void logError(std::string_view text)
{
    write("(EE)", text);
}

} // namespace Engine::platform
