// What the game reports for scripted runs (--trace FILE): mode switches, dialogs
// shown, sounds played, analytics events, and every diagnostic line. One line per
// report: "<frame>\t<kind>\t<text>". Without --trace nothing is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

bool traceOpen(const std::string& path);
void traceClose();
bool traceEnabled();
void traceEvent(std::string_view kind, std::string_view text);
// The frame number written with each line; the frame step sets it.
void traceSetFrame(uint64_t frame);

} // namespace Engine
