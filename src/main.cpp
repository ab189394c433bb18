// Program entry: reads the test switches, fills the engine's start parameters,
// runs the engine and reports a failed start in one clear line.
#include "Platform.h"
#include "Trace.h"
#include "common/RandomPlayer.h"
#include "interfaces/IEngine.h"
#include "system/GameHooks.h"

#include <charconv>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The program's icon bytes and their count, passed to the engine through sProgramInstance.
extern const unsigned char kProgramIcon[];
extern const std::size_t kProgramIcon_size;

namespace
{

// Printed to stdout for --help, and to stderr after any switch error.
const char* kUsage =
    "Usage: zirudorave [options]\n"
    "\n"
    "Options (they only choose how the game is driven and observed):\n"
    "  --help                 show this text\n"
    "  --headless             no window, no GPU, no sound device (dummy video, null audio)\n"
    "  --frames N             quit after N frames\n"
    "  --fixed-dt S           every frame lasts exactly S seconds; nothing sleeps\n"
    "                         except while a request to a server is open\n"
    "  --seed N               seed the random generator with N\n"
    "  --data DIR             read the game's data from DIR\n"
    "  --user-dir DIR         keep settings, profiles and saves in DIR\n"
    "  --input FILE           play scripted input from FILE (format in README.md)\n"
    "  --screenshot F:FILE    save the frame F as a PNG picture (repeatable)\n"
    "  --trace FILE           write what the game reports (modes, dialogs, sounds,\n"
    "                         analytics, diagnostics) to FILE\n"
    "  --monkey SEED          a random player taps, drags and types, seeded with SEED\n";

// The seed of --monkey: a whole number from 0 to 4294967295.
bool parseMonkeySeed(const std::string& text, uint32_t& seed)
{
    // from_chars into uint32_t rejects a sign, leading spaces and values above 4294967295. It also
    // rejects an empty string, because no digits are found.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
    // The whole text must be digits: "12x" stops early and fails.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv)
{
    // The user's locale for texts, but numbers are always read and written with ".".
    std::setlocale(LC_ALL, "");
    // Must follow the LC_ALL call, which would otherwise set the numeric locale too.
    std::setlocale(LC_NUMERIC, "C");

    Engine::platform::sRunOptions& options = Engine::platform::runOptions();
    std::string switchError;
    std::string monkeySeed;
    // The platform parser fills monkeySeed when --monkey is given, alongside the switches it
    // knows.
    const Engine::platform::sExtraSwitch extraSwitches[] = {{"--monkey", &monkeySeed}};
    switch (Engine::platform::parseRunSwitches(argc, argv, options, switchError, extraSwitches)) {
    case Engine::platform::eSwitches::help:
        std::fputs(kUsage, stdout);
        return 0;
    case Engine::platform::eSwitches::invalid:
        std::fprintf(stderr, "zirudorave: %s\n%s", switchError.c_str(), kUsage);
        // Exit code 2 marks a bad command line, here and in the checks below.
        return 2;
    case Engine::platform::eSwitches::run:
        break;
    }
    // An empty value counts the same as no --monkey.
    if (!monkeySeed.empty()) {
        uint32_t seed = 0;
        if (!parseMonkeySeed(monkeySeed, seed)) {
            std::fprintf(stderr, "zirudorave: --monkey needs a number from 0 to 4294967295\n%s",
                         kUsage);
            return 2;
        }
        // The random player is started before the run environment is prepared and before the
        // engine runs.
        startRandomPlayer(seed);
    }
    Engine::platform::prepareRunEnvironment(options);
    // The trace is opened only when --trace was given. If it cannot be opened, the program stops
    // before the engine starts.
    if (!options.traceFile.empty() && !Engine::traceOpen(options.traceFile)) {
        std::fprintf(stderr, "zirudorave: cannot write the trace file %s\n",
                     options.traceFile.c_str());
        return 2;
    }

    // Lives on main's stack for the whole runEngine call, which receives only its address through
    // params.
    Engine::sProgramInstance instance;
    instance.icon = kProgramIcon;
    instance.iconSize = kProgramIcon_size;

    Engine::sEngineParams params;
    params.m_instance = &instance;
    params.m_startHook = onEngineStart;
    params.m_shutdownHook = onEngineShutdown;

    // The callback shows a start failure in a message box. The engine's result becomes the exit
    // code after the trace is closed.
    const int code = Engine::runEngine(params, [](const std::string& message) {
        Engine::platform::showMessageBox("Zirudorave", message);
    });
    Engine::traceClose();
    return code;
}
