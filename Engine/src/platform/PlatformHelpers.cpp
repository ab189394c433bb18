// The engine's free system helpers, each a thin call into the platform layer.
#include "Platform.h"

#include "TextConversions.h"
#include "Trace.h"
#include "platform/Window.h"

#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Engine
{

namespace
{

// Trace lines are one line each: line breaks inside a debug text become blanks
// and the trailing ones go.
void traceDebug(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    traceEvent("debug", text);
}

// Length of the UTF-8 sequence that starts with this byte.
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return 2;
}

} // namespace

int64_t getTimeMs()
{
    return platform::clock().wallMs();
}

void sleep(int milliseconds)
{
    platform::clock().sleepMs(milliseconds);
}

std::u16string getAppDataFolder()
{
    return utf8ToWide(platform::userDataFolder());
}

void quit()
{
    platform::postMessage({platform::kMsgQuit, 0, 0});
}

std::string getAppId()
{
    return "org.zirudorave.stable.zirudorave";
}

std::string getDeviceId()
{
    return "linux";
}

std::string getLanguage()
{
    return platform::languageCode();
}

float getPlatformVersion()
{
    return FLT_MAX;
}

std::string formatSystemError()
{
    return platform::lastSystemErrorText();
}

void wideToNarrow(char* out, std::u16string_view wide, size_t size)
{
    if (out == nullptr || size == 0)
        return;
    const std::string utf8 = wideToUtf8(wide);
    size_t length = 0;
    // The conversion only yields whole sequences; stop before one that would not fit.
    while (length < utf8.size()) {
        const size_t next = length + sequenceLength(static_cast<unsigned char>(utf8[length]));
        if (next > size - 1)
            break;
        length = next;
    }
    std::memcpy(out, utf8.data(), length);
    out[length] = '\0';
}

void wideToNarrow(char* out, const char16_t* wide, size_t size)
{
    wideToNarrow(out, wide != nullptr ? std::u16string_view(wide) : std::u16string_view(), size);
}

bool showAd(const std::string&)
{
    return false;
}

void debugPrint(const char* format, ...)
{
    if (!traceEnabled() || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length >= 0) {
        std::string text(size_t(length), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, args);
        traceDebug(std::move(text));
    }
    va_end(args);
}

void debugPrintString(const std::string& text)
{
    if (traceEnabled())
        traceDebug(text);
}

} // namespace Engine
