#include "Trace.h"

#include <cstdio>

namespace Engine
{

namespace
{
std::FILE* g_trace = nullptr;
uint64_t g_frame = 0;
} // namespace

bool traceOpen(const std::string& path)
{
    traceClose();
    g_trace = std::fopen(path.c_str(), "w");
    return g_trace != nullptr;
}

void traceClose()
{
    if (g_trace != nullptr) {
        std::fclose(g_trace);
        g_trace = nullptr;
    }
}

bool traceEnabled()
{
    return g_trace != nullptr;
}

void traceSetFrame(uint64_t frame)
{
    g_frame = frame;
}

void traceEvent(std::string_view kind, std::string_view text)
{
    if (g_trace == nullptr)
        return;
    // Flushed per line so that a crash still leaves the trace up to its cause.
    std::fprintf(g_trace, "%llu\t%.*s\t%.*s\n", static_cast<unsigned long long>(g_frame),
                 static_cast<int>(kind.size()), kind.data(), static_cast<int>(text.size()),
                 text.data());
    std::fflush(g_trace);
}

} // namespace Engine
