/*
 * Keeps the trace state in file-scope globals: an optional output file, an optional listener with
 * its context, the current frame number and a describing flag. traceEvent hands each event to the
 * listener first, then writes it to the file as a tab-separated line of frame, kind and text.
 * Tracing counts as enabled while either of the two is set.
 */
#include "Trace.h"

#include <cstdio>

namespace Engine
{

namespace
{
std::FILE* g_trace = nullptr;
uint64_t g_frame = 0;
bool g_describing = false;
tTraceListener g_listener = nullptr;
void* g_listenerContext = nullptr;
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
    return g_trace != nullptr || g_listener != nullptr;
}

void traceSetListener(tTraceListener listener, void* context)
{
    g_listener = listener;
    // The context is dropped along with the listener, so a later listener never receives a stale
    // context.
    g_listenerContext = listener != nullptr ? context : nullptr;
}

void traceSetFrame(uint64_t frame)
{
    g_frame = frame;
}

bool traceDescribesFrame()
{
    return g_describing;
}

void traceSetDescribing(bool describing)
{
    // The flag can only be raised while a file or listener is set; with neither, it stays false.
    g_describing = describing && traceEnabled();
}

void traceEvent(std::string_view kind, std::string_view text)
{
    if (g_listener != nullptr)
        g_listener(g_listenerContext, g_frame, kind, text);
    if (g_trace == nullptr)
        return;
    // Flushed per line so that a crash still leaves the trace up to its cause.
    std::fprintf(g_trace, "%llu\t%.*s\t%.*s\n", static_cast<unsigned long long>(g_frame),
                 static_cast<int>(kind.size()), kind.data(), static_cast<int>(text.size()),
                 text.data());
    std::fflush(g_trace);
}

} // namespace Engine
