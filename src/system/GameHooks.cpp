#include "system/GameHooks.h"

#include "Math.h"
#include "platform/RunOptions.h"

bool onEngineStart(void* /*argument*/)
{
    if (const auto seed = Engine::platform::runOptions().seed)
        Engine::randSeed(*seed);
    return true;
}

bool onEngineShutdown(void* /*argument*/) { return true; }
