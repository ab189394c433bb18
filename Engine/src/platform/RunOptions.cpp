// The program's test switches and the process set-up they ask for. Shared by
// the game and the test programs on the engine, so every program reads the
// switches the same way.
#include "Platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Engine::platform
{

namespace
{

// Accepts only a whole base-10 text that fits in uint64_t, and returns false on null, empty,
// out-of-range or trailing characters.
bool parseUnsigned(const char* text, uint64_t& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // strtoull negates a leading minus, so "-1" would parse as the largest value; checking text[0]
    // refuses it.
    if (errno != 0 || *end != '\0' || text[0] == '-')
        return false;
    out = value;
    return true;
}

bool parseSeconds(const char* text, double& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // !(value > 0.0) also refuses NaN, so only 0 < S <= 10 passes: "0.016" is kept, while "0",
    // "nan" and "11" fail.
    if (*end != '\0' || !(value > 0.0) || value > 10.0)
        return false;
    out = value;
    return true;
}

} // namespace

// A function-local static, so every caller shares the one instance, built on the first call.
sRunOptions& runOptions()
{
    static sRunOptions options;
    return options;
}

// Starts at 1 to skip the program name. A switch with a value consumes the next word through ++i.
// Parsing stops at the first bad switch, with "ARG message" in error, or at --help even after
// other switches were read.
eSwitches parseRunSwitches(int argc, const char* const* argv, sRunOptions& options,
                           std::string& error, std::span<const sExtraSwitch> extra)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto fail = [&](const char* what) {
            error = arg + " " + what;
            return eSwitches::invalid;
        };
        std::string* extraValue = nullptr;
        // When several extras share a name, the last one wins. An extra named like a built-in
        // switch never reaches the path branch, because the built-in branch comes first.
        for (const sExtraSwitch& candidate : extra)
            if (arg == candidate.name)
                extraValue = candidate.value;
        if (arg == "--help" || arg == "-h") {
            return eSwitches::help;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!parseUnsigned(value, options.frames) || options.frames == 0)
                return fail("needs a positive number of frames");
            ++i;
        } else if (arg == "--fixed-dt") {
            if (!parseSeconds(value, options.fixedDt))
                return fail("needs a frame time in seconds (0 < S <= 10)");
            ++i;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            // Bounding the seed to 32 bits makes the cast below exact.
            if (!parseUnsigned(value, seed) || seed > 0xFFFFFFFFull)
                return fail("needs a number from 0 to 4294967295");
            options.seed = static_cast<uint32_t>(seed);
            ++i;
        } else if (arg == "--data" || arg == "--user-dir" || arg == "--input" || arg == "--trace" ||
                   extraValue != nullptr) {
            if (value == nullptr || *value == '\0')
                return fail("needs a path");
            std::string& target = extraValue != nullptr ? *extraValue
                                  : arg == "--data"     ? options.dataDir
                                  : arg == "--user-dir" ? options.userDir
                                  : arg == "--input"    ? options.inputFile
                                                        : options.traceFile;
            target = value;
            ++i;
        } else if (arg == "--screenshot") {
            // With "120:shot.png", the first colon splits off frame 120 and file "shot.png". Later
            // colons stay in the file name, and an empty frame or file fails.
            const char* colon = value != nullptr ? std::strchr(value, ':') : nullptr;
            uint64_t frame = 0;
            if (colon == nullptr || colon[1] == '\0' ||
                !parseUnsigned(std::string(value, colon).c_str(), frame))
                return fail("needs FRAME:FILE.png");
            options.screenshots.emplace_back(frame, std::string(colon + 1));
            ++i;
        } else {
            return fail("is not an option");
        }
    }
    return eSwitches::run;
}

void prepareRunEnvironment(const sRunOptions& options)
{
    if (!options.userDir.empty())
        setenv("ZIRUDORAVE_USER_DIR", options.userDir.c_str(), 1);
    if (options.headless) {
        // Overwrite flag 1 replaces any driver already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
}

void preferOffscreenVideo()
{
    // Overwrite flag 0 keeps a driver already chosen, such as the dummy one set for --headless.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

} // namespace Engine::platform
