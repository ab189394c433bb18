/*
 * Error lines for the network code go to a replaceable sink, or to debugPrintString while no sink
 * is set. Untrusted text is cut short and made printable before it goes into a line.
 */
#include "net/HttpLog.h"

#include "Platform.h"

#include <utility>

namespace Engine
{

namespace
{
tHttpErrorSink& errorSink()
{
    // A function-local static, so it is built at its first use and an empty function means "no
    // sink".
    static tHttpErrorSink sink;
    return sink;
}
} // namespace

void logHttpError(std::string_view text)
{
    std::string line = "(EE) ";
    line += text;
    if (const tHttpErrorSink& sink = errorSink()) {
        sink(line);
        return;
    }
    debugPrintString(line);
}

void setHttpErrorSink(tHttpErrorSink sink)
{
    errorSink() = std::move(sink);
}

std::string printableExcerpt(std::string_view text, size_t maxBytes)
{
    const bool cut = text.size() > maxBytes;
    std::string out(text.substr(0, maxBytes));
    for (char& c : out) {
        // Where char is signed, bytes from 0x80 up are negative, so this first test also replaces
        // them.
        if (c < 0x20 || c > 0x7e)
            c = '?';
    }
    if (cut)
        out += "...";
    return out;
}

} // namespace Engine
