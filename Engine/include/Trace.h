// What the game reports for scripted runs (--trace FILE): mode switches, dialogs
// shown, sounds played, analytics events, and every diagnostic line. One line per
// report: "<frame>\t<kind>\t<text>". Without --trace nothing is written. A
// listener (the scripted input's wait lines) hears every report as it is made,
// with or without a trace file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

bool traceOpen(const std::string& path);
void traceClose();
// True while reports are written or heard: only then are they worth making.
bool traceEnabled();
void traceEvent(std::string_view kind, std::string_view text);
// The frame number written with each line; the frame step sets it.
void traceSetFrame(uint64_t frame);
// True while a frame kept as a screenshot is drawn with reports on: what
// draws texts and pictures then reports each as a "drawn" line, so that a
// test knows what the kept picture shows. The frame step sets it.
bool traceDescribesFrame();
void traceSetDescribing(bool describing);

// Hears each report with the frame it was made at; not owned, null removes it.
using tTraceListener = void (*)(void* context, uint64_t frame, std::string_view kind,
                                std::string_view text);
void traceSetListener(tTraceListener listener, void* context);

} // namespace Engine
