// The engine's small system services as free functions: time, sleeping, the
// per-user folder, clipboard, browser, quitting, identity, language, system
// error texts, text conversion and the debug sinks. Everything past the
// platform layer reaches the operating system through these and the services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

// Wall-clock time in milliseconds since 1970-01-01 00:00:00 UTC; follows changes
// of the system clock (and the installed test clock).
int64_t getTimeMs();
void sleep(int milliseconds);

// The per-user data folder, created when missing, without a trailing separator.
std::u16string getAppDataFolder();

// Ends the engine's message loop after the current message.
void quit();

// Does nothing for an empty text.
void copyToClipboard(const std::string& text);
// Opens a web page in the browser; only http: and https: addresses of at most
// 1023 characters are opened.
void openUrl(const std::string& url);

// A constant of 32 characters in reverse-domain form.
std::string getAppId();
// "linux", also the name of the settings' platform section.
std::string getDeviceId();
// "en", "de", "es", "fr", "hu", "it", "ja", "ko", "ru" or "zh-Hans".
std::string getLanguage();
// The largest finite float: every version test of the game passes.
float getPlatformVersion();

// The text of the last system error; empty when the system has none.
std::string formatSystemError();
// Writes the wide text as UTF-8 into out, at most size - 1 bytes and always
// zero-terminated (nothing when size is 0). A character that does not fit whole
// is left out, so the output never ends in a cut sequence.
void wideToNarrow(char* out, std::u16string_view wide, size_t size);
void wideToNarrow(char* out, const char16_t* wide, size_t size);

// The advertising hook: nothing is ever shown here.
bool showAd(const std::string& placement);

// Debug sinks. They discard their text, except in traced runs, where each call
// becomes a trace line of kind "debug".
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void debugPrintString(const std::string& text);

} // namespace Engine
