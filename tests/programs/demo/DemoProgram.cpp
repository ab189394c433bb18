/*
 * Parses the command line into the engine's shared run options, together with the program's extra
 * switches and its own completeness check. It then prepares the run environment, opens the trace
 * file when one is named, runs the engine once with the program's hooks, and closes the trace
 * after the run returns.
 */
#include "DemoProgram.h"

#include "Trace.h"

#include <cstdio>
#include <string>

namespace demo
{

namespace
{

bool parseArguments(int argc, char** argv, const sDemoProgram& program)
{
    Engine::platform::sRunOptions& options = Engine::platform::runOptions();
    std::string error;
    if (Engine::platform::parseRunSwitches(argc, argv, options, error, program.extraSwitches) !=
        Engine::platform::eSwitches::run)
        return false;
    // This check runs only after the engine's parse has succeeded, so it can read the values that
    // the extra switches wrote into the program's variables.
    if (program.ownSwitchesComplete != nullptr && !program.ownSwitchesComplete())
        return false;
    return options.frames > 0 && options.fixedDt > 0.0;
}

} // namespace

int runDemo(int argc, char** argv, const sDemoProgram& program)
{
    if (!parseArguments(argc, argv, program)) {
        std::fputs(program.usage, stderr);
        return 2;
    }
    const Engine::platform::sRunOptions& options = Engine::platform::runOptions();
    Engine::platform::prepareRunEnvironment(options);
    if (!options.traceFile.empty() && !Engine::traceOpen(options.traceFile)) {
        std::fprintf(stderr, "%s: cannot write %s\n", program.name, options.traceFile.c_str());
        return 2;
    }

    Engine::sEngineParams params;
    params.m_startHook = program.startHook;
    params.m_shutdownHook = program.shutdownHook;
    params.m_singleInstance = false;
    const int code = Engine::runEngine(params, [&program](const std::string& message) {
        std::fprintf(stderr, "%s: %s\n", program.name, message.c_str());
    });
    Engine::traceClose();
    return code;
}

} // namespace demo
