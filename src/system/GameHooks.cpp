#include "system/GameHooks.h"

#include "Math.h"
#include "Platform.h"
#include "common/gfxSpriteResources.h"
#include "ui/guiWidgets.h"

bool onEngineStart(void* /*argument*/)
{
    if (const auto seed = Engine::platform::runOptions().seed)
        Engine::randSeed(*seed);
    connectSpriteTextures();
    registerGuiWidgets();
    return true;
}

bool onEngineShutdown(void* /*argument*/)
{
    disconnectSpriteTextures();
    return true;
}
