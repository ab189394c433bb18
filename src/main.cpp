// Program entry: reads the test switches, fills the engine's start parameters,
// runs the engine and reports a failed start in one clear line.
#include "EngineString.h"
#include "Trace.h"
#include "interfaces/IEngine.h"
#include "platform/RunOptions.h"
#include "platform/System.h"
#include "system/GameHooks.h"

#include "TextConversions.h"

#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern const unsigned char kProgramIcon[];
extern const std::size_t kProgramIcon_size;

namespace
{

const char* kUsage =
    "Usage: zirudorave [options]\n"
    "\n"
    "Options (they only choose how the game is driven and observed):\n"
    "  --help                 show this text\n"
    "  --headless             no window, no GPU, no sound device (dummy video, null audio)\n"
    "  --frames N             quit after N frames\n"
    "  --fixed-dt S           every frame lasts exactly S seconds; nothing sleeps\n"
    "  --seed N               seed the random generator with N\n"
    "  --data DIR             read the game's data from DIR\n"
    "  --user-dir DIR         keep settings, profiles and saves in DIR\n"
    "  --input FILE           play scripted input from FILE (format in README.md)\n"
    "  --screenshot F:FILE    save the frame F as a PNG picture (repeatable)\n"
    "  --trace FILE           write what the game reports (modes, dialogs, sounds,\n"
    "                         analytics, diagnostics) to FILE\n";

bool parseUnsigned(const char* text, uint64_t& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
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
    if (*end != '\0' || !(value > 0.0) || value > 10.0)
        return false;
    out = value;
    return true;
}

// Returns -1 to go on, otherwise the exit code.
int parseArguments(int argc, char** argv, Engine::platform::sRunOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto fail = [&](const char* what) {
            std::fprintf(stderr, "zirudorave: %s %s\n%s", arg.c_str(), what, kUsage);
            return 2;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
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
            if (!parseUnsigned(value, seed) || seed > 0xFFFFFFFFull)
                return fail("needs a number from 0 to 4294967295");
            options.seed = static_cast<uint32_t>(seed);
            ++i;
        } else if (arg == "--data" || arg == "--user-dir" || arg == "--input" || arg == "--trace") {
            if (value == nullptr || *value == '\0')
                return fail("needs a path");
            std::string& target = arg == "--data"       ? options.dataDir
                                  : arg == "--user-dir" ? options.userDir
                                  : arg == "--input"    ? options.inputFile
                                                        : options.traceFile;
            target = value;
            ++i;
        } else if (arg == "--screenshot") {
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
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    // The user's locale for texts, but numbers are always read and written with ".".
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    Engine::platform::sRunOptions& options = Engine::platform::runOptions();
    const int parsed = parseArguments(argc, argv, options);
    if (parsed >= 0)
        return parsed;

    if (!options.userDir.empty())
        setenv("ZIRUDORAVE_USER_DIR", options.userDir.c_str(), 1);
    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    if (!options.traceFile.empty() && !Engine::traceOpen(options.traceFile)) {
        std::fprintf(stderr, "zirudorave: cannot write the trace file %s\n",
                     options.traceFile.c_str());
        return 2;
    }

    Engine::sProgramInstance instance;
    instance.icon = kProgramIcon;
    instance.iconSize = kProgramIcon_size;

    Engine::sEngineParams params;
    params.m_instance = &instance;
    params.m_startHook = onEngineStart;
    params.m_shutdownHook = onEngineShutdown;

    int code = 0;
    try {
        Engine::iEngine* engine = Engine::createEngine(params);
        engine->run();
        delete engine;
    } catch (const char* message) {
        Engine::platform::showMessageBox("Zirudorave", message);
        code = 1;
    } catch (const Engine::cNarrowString& message) {
        Engine::platform::showMessageBox("Zirudorave", message);
        code = 1;
    } catch (const Engine::cWideString& message) {
        Engine::platform::showMessageBox("Zirudorave", wideToUtf8(message));
        code = 1;
    } catch (const std::exception& error) {
        Engine::platform::showMessageBox("Zirudorave", error.what());
        code = 1;
    }
    Engine::traceClose();
    return code;
}
