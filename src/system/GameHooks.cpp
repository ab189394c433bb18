// The game's start and shutdown hooks (see GameHooks.h).
#include "system/GameHooks.h"

#include "Math.h"
#include "Platform.h"
#include "Profile.h"
#include "blazeparticles/BlazeParticles.h"
#include "common/FrameCallbacks.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/LoadingScreen.h"
#include "common/PointerInput.h"
#include "common/gfxRenderer.h"
#include "common/gfxSpriteResources.h"
#include "friends/SocialLayer.h"
#include "game/Game.h"
#include "help/TutorialManager.h"
#include "interfaces/IEngine.h"
#include "interfaces/IInput.h"
#include "interfaces/ILogic.h"
#include "interfaces/IResourceManager.h"
#include "net/IHttpTransport.h"
#include "system/GameState.h"
#include "tournament/TournamentSetup.h"
#include "ui/guiWidgets.h"

bool onEngineStart(void* /*argument*/)
{
    // A seeded run repeats exactly, particle effects included.
    if (const auto seed = Engine::platform::runOptions().seed) {
        Engine::randSeed(*seed);
        BlazeParticles::SeedRandom(*seed);
    }
    connectSpriteTextures();
    registerGuiWidgets();

    resetModeSwitch();
    if (Engine::iLogic* logic = Engine::iLogic::instance()) {
        logic->setRenderCallback(onRender);
        logic->setUpdateCallback(onUpdate);
        logic->setPauseCallback(onPause);
        logic->setReloadProfileCallback(onReloadProfile);
        if (Engine::iInput* input = Engine::iInput::instance())
            input->addCharHandler(onKeyFilter, nullptr);
    }
    if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
        resources->setReloadHook(startLoadingScreen);
    // The primary pointer is watched from the first frame, so that a tap on
    // the splash's first frame counts; a press an earlier run of the engine in
    // this process left behind would otherwise hide that tap.
    pointerStateCache.clear();
    hasInputChanged(0);
    startSocialLayer();
    if (Engine::iEngine* engine = Engine::iEngine::instance()) {
        engine->m_httpTransport = Engine::createHttpTransport();
        engine->setExitRequestHandler(showExitConfirmation);
    }
    return true;
}

bool onEngineShutdown(void* /*argument*/)
{
    if (Engine::iLogic* logic = Engine::iLogic::instance())
        logic->setSuspended(true);
    if (g_gameMode == kGameModeBattle && g_game != nullptr) {
        if (cTutorialManager* tutorials = getTutorialManager())
            tutorials->releaseTutorials();
    }
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
    unloadMode(g_gameMode);
    deleteExitConfirmation();
    // The manager goes first: queued operations and the registry's replies
    // could still reach it.
    deleteTournamentManager();
    // Queued operations go while the objects they may touch still exist.
    stopSocialLayer();
    deleteGameObjects();
    if (Engine::iEngine* engine = Engine::iEngine::instance()) {
        delete engine->m_httpTransport;
        engine->m_httpTransport = nullptr;
        engine->setExitRequestHandler(nullptr);
    }
    delete Engine::cProfile::instance();
    gfxRenderer::destroyInstance();
    deleteBlockerScreens();
    if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
        resources->setReloadHook(nullptr);
    disconnectSpriteTextures();
    return true;
}
