// Where the network code reports what went wrong with a request or a reply.
// Lines go to standard error and to the run trace; a test or a later log service
// can take them instead through setHttpErrorSink.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Engine
{

using tHttpErrorSink = std::function<void(std::string_view line)>;

// One error line, without a trailing newline; the "(EE) " tag is added here.
void logHttpError(std::string_view text);

// Replaces the destination of the error lines; an empty sink restores the default.
void setHttpErrorSink(tHttpErrorSink sink);

// At most maxBytes of text, with every byte outside printable ASCII replaced by
// '?', so that a hostile reply or URL cannot forge log lines.
std::string printableExcerpt(std::string_view text, size_t maxBytes = 200);

} // namespace Engine
