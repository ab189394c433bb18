// The one view of the non-portable services that the engine and the game may
// call: clocks, time and sleeping, the program's and the per-user folders, the
// browser, the clipboard, message boxes, the language, the network check, the
// program's test switches and the headless set-up, identity, system error texts
// and the debug sinks. Their implementations live in Engine/src/platform, the
// only code that talks to SDL, OpenGL and Linux; the GPU device interface the
// renderers draw through is GpuDevice.h beside this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// False, doing nothing, for an empty text or without a display.
bool copyToClipboard(const std::string& text);
// Opens a web page in the browser without a shell; only http: and https:
// addresses of at most 1023 characters are opened, anything else is refused.
bool openUrl(const std::string& url);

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

namespace Engine::platform
{

// The clocks every timing in the game reads. The system clock is the default;
// tests and --fixed-dt install another one, so timed behaviour replays exactly.
class iClock
{
  public:
    virtual ~iClock() = default;
    // Wall clock: milliseconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t wallMs() = 0;
    // Monotonic clock for intervals, microseconds from an arbitrary origin.
    virtual int64_t monotonicUs() = 0;
    virtual void sleepMs(int ms) = 0;
    // Gives the rest of the time slice to another thread.
    virtual void yield() = 0;
};

class cSystemClock final : public iClock
{
  public:
    int64_t wallMs() override;
    int64_t monotonicUs() override;
    void sleepMs(int ms) override;
    void yield() override;
};

// A clock that only moves when told to; sleeping advances it by the time slept.
class cManualClock : public iClock
{
  public:
    explicit cManualClock(int64_t startWallMs = 0) : m_startWallMs(startWallMs) {}
    int64_t wallMs() override { return m_startWallMs + m_nowUs / 1000; }
    int64_t monotonicUs() override { return m_nowUs; }
    void sleepMs(int ms) override
    {
        if (ms > 0)
            m_nowUs += int64_t(ms) * 1000;
    }
    void yield() override {}
    void advanceUs(int64_t us) { m_nowUs += us; }
    void advanceMs(int64_t ms) { m_nowUs += ms * 1000; }

  private:
    int64_t m_startWallMs;
    int64_t m_nowUs = 0;
};

// The clock in use. Never null: without an installed clock it is the system clock.
iClock& clock();
// Installs a clock (not owned); null restores the system clock.
void setClock(iClock* clock);

// Full path of the running program (/proc/self/exe), in the case the system gives.
std::string executablePath();
// The per-user data folder: $ZIRUDORAVE_USER_DIR, else $XDG_DATA_HOME, else
// ~/.local/share. Created 0700 when missing. No trailing slash.
std::string userDataFolder();
// Creates a folder and its parents with mode 0700.
bool createFolders(const std::string& path);

// A message box, or a line on stderr when there is no display.
void showMessageBox(const std::string& title, const std::string& text);
// The user's language code ("en", "de", "zh-Hans", ...) from LC_ALL/LC_MESSAGES/LANG.
std::string languageCode();
// True when an interface other than loopback is up; ZIRUDORAVE_NETWORK=on/off overrides.
bool networkAvailable();
// strerror of errno, for the engine's last-error text.
std::string lastSystemErrorText();

// The program's test switches (see --help). They only choose how the game is
// driven and observed (display, clock, input source, output files); they never
// change what the game does.

struct sRunOptions {
    bool headless = false;
    // Stop after this many frames; 0 runs until the player quits.
    uint64_t frames = 0;
    // Every frame lasts exactly this many seconds and nothing sleeps; 0 = real time.
    double fixedDt = 0.0;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string userDir;
    std::string inputFile;
    std::string traceFile;
    std::vector<std::pair<uint64_t, std::string>> screenshots;
};

sRunOptions& runOptions();

// A switch of one program beyond the common ones, taking one path-like value.
struct sExtraSwitch {
    const char* name;
    std::string* value;
};

enum class eSwitches { run, help, invalid };

// Reads the test switches into options. On `invalid`, error names the switch
// and what is wrong with it ("--frames needs a positive number of frames").
eSwitches parseRunSwitches(int argc, const char* const* argv, sRunOptions& options,
                           std::string& error, std::span<const sExtraSwitch> extra = {});

// Input made up while the game runs, by a driver of test runs (the random
// player): one command of the scripted-input format (README.md) without its
// frame, such as "move 480 320", "down", "keyup ESCAPE" or "text Ada". It is
// queued in the window system's event queue like a device's input, so it
// reaches the game at the next frame the way a player's does. Commands that
// span two frames ("click", "key") and malformed ones are refused: false, with
// the reason in error.
bool injectInput(const std::string& command, std::string& error);

// Prepares the process for the chosen run before the engine starts: the
// per-user folder of --user-dir, and for --headless no window, no GPU and no
// sound device (the dummy video driver and the null audio driver).
void prepareRunEnvironment(const sRunOptions& options);
// For offscreen OpenGL in tests and benchmarks: the offscreen video driver,
// which gives a context without a display, unless a driver was chosen outside.
void preferOffscreenVideo();

} // namespace Engine::platform
