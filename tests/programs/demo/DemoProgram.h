// The common frame of the demo programs: their command line (the engine's run
// switches plus switches of their own), the headless set-up, the trace file
// and one engine run with their start and shutdown hooks.
#pragma once

#include "Platform.h"
#include "interfaces/IEngine.h"

#include <span>

namespace demo
{

struct sDemoProgram {
    // Names the program in its messages ("<name>: cannot write ...").
    const char* name = "";
    // Printed to stderr when the command line is refused.
    const char* usage = "";
    // Switches the program reads beside the engine's own.
    std::span<const Engine::platform::sExtraSwitch> extraSwitches;
    // Whether the program's own switches are complete; null when it has none
    // that must be given.
    bool (*ownSwitchesComplete)() = nullptr;
    Engine::tEngineHook startHook = nullptr;
    Engine::tEngineHook shutdownHook = nullptr;
};

// Runs the program: 2 for a refused command line (a run needs a number of
// frames and a fixed frame time) or a trace file that cannot be written, else
// what the engine's run returns.
int runDemo(int argc, char** argv, const sDemoProgram& program);

} // namespace demo
