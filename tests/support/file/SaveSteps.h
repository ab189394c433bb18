// The steps of saves (the temporary file made, each write, its flush, its
// rename, the folder's flush), for the tests that kill a process at each of
// them in turn: what the disk holds then must be the old file or the new one,
// whatever the machine's load.
#pragma once

#include "file/AtomicFile.h"

#include <csignal>
#include <functional>
#include <string>
#include <unistd.h>

namespace zdtest
{

using tSaveStep = Engine::cAtomicFile::eStep;
using tSaveStepListener = Engine::cAtomicFile::tStepListener;

// Tells every later save step to the listener; null stops listening.
inline void listenToSaveSteps(tSaveStepListener listener)
{
    Engine::cAtomicFile::setStepListener(std::move(listener));
}

// In a child process: from now on, each save step is told to the listener
// (if any), and the one numbered killAt (0 the next) stops the process with
// SIGKILL right after, as a kill from outside would.
inline void killAtSaveStep(int killAt, tSaveStepListener listener = nullptr)
{
    listenToSaveSteps(
        [killAt, listener, steps = 0](tSaveStep step, const std::string& path) mutable {
            if (listener)
                listener(step, path);
            if (steps++ == killAt)
                ::kill(::getpid(), SIGKILL);
        });
}

} // namespace zdtest
