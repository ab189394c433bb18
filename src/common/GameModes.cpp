// The mode switch (see GameModes.h).
#include "common/GameModes.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/ModeSwitchDialogs.h"
#include "common/gfxRenderer.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/infobar/InfoPanel.h"
#include "interfaces/IGraphics.h"
#include "interfaces/ITime.h"
#include "missionselector/SelectionManager.h"
#include "sound/SoundManager.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "system/Splash.h"

#include <string>

// The current mode, -1 before the first switch; setGameMode stores the mode being left in
// g_previousGameMode.
int g_gameMode = -1;
int g_previousGameMode = -1;
// NotStarted until the first updateModeSwitch, Loading from each setGameMode until the scene's
// prepare succeeds, Loaded afterwards.
int g_modeSwitchState = kModeSwitchNotStarted;
// The renderer init result from the first switch step; while false an exit request quits at once.
bool g_rendererReady = false;

namespace
{

constexpr int kRendererQuads = 20000;

// The name last asked of playMusic, kept so that asking for it again changes nothing.
std::string s_currentMusic;

cInfoPanelLogic* infoPanelLogic()
{
    return infoPanelHolder ? infoPanelHolder->getLogic() : nullptr;
}

void startLoading(cResourceLoader* scene)
{
    if (scene != nullptr)
        scene->startLoading();
}

// The current mode's scene is ready when its prepare says so; a mode whose
// scene is missing has nothing to wait for.
bool prepareCurrentScene()
{
    switch (g_gameMode) {
    case 0:
        return g_splash == nullptr || g_splash->prepare();
    case 1: {
        if (g_mainMenu == nullptr)
            return true;
        const bool ready = g_mainMenu->prepare();
        // The main menu refreshes its profile button caption on every prepare call, ready or not.
        g_mainMenu->updateProfileButtonCaption();
        return ready;
    }
    case 2:
        return g_selectionManager == nullptr || g_selectionManager->prepare();
    case 3:
        return g_game == nullptr || g_game->prepare();
    default:
        return true;
    }
}

} // namespace

void resetModeSwitch()
{
    g_gameMode = -1;
    g_previousGameMode = -1;
    g_modeSwitchState = kModeSwitchNotStarted;
}

void setGameMode(int mode, bool unloadPrevious)
{
    // Asking for the current mode does nothing, not even an unload. Example, 2 to 3: previous
    // becomes 2, the info panel prepares for battle, the state turns Loading, mission selection
    // unloads if asked, the mode becomes 3, the panel shows and the game starts loading.
    if (mode == g_gameMode)
        return;
    g_previousGameMode = g_gameMode;
    // Both menu modes request the same setting's music; playMusic ignores a repeated name, so
    // going from 1 to 2 leaves it playing.
    if (mode == 1 || mode == 2)
        playMusic(wideToUtf8(getAppSetting("mainmenu_music")).c_str());
    else if (mode == 3 && infoPanelLogic() != nullptr)
        infoPanelLogic()->prepareForBattle();
    g_modeSwitchState = kModeSwitchLoading;
    // onLeft and unloadMode see the old mode, since g_gameMode changes only after them; with
    // unloadPrevious false the old scene keeps its resources.
    if (g_gameMode == kGameModeBattle && g_game != nullptr)
        g_game->onLeft();
    if (unloadPrevious)
        unloadMode(g_gameMode);
    if (g_explodingManager != nullptr)
        g_explodingManager->freeUnusedParticles();
    g_gameMode = mode;
    if (infoPanelLogic() != nullptr)
        infoPanelLogic()->onModeChanged(mode);
    Engine::traceEvent("mode", std::to_string(mode));
    Engine::debugPrint(" --- Precaching resources for mode: %d", mode);
    switch (mode) {
    case -1:
        setInfoPanelVisible(false);
        break;
    case 0:
        setInfoPanelVisible(false);
        resetBannerState();
        startLoading(g_splash);
        break;
    case 1:
        setInfoPanelVisible(false);
        startLoading(g_mainMenu);
        break;
    case 2:
        setInfoPanelVisible(true);
        resetBannerState();
        startLoading(g_selectionManager);
        break;
    case 3:
        if (isFirstGameSession() && Engine::g_reportSystem != nullptr)
            Engine::g_reportSystem->logEvent("go_to_batle");
        setInfoPanelVisible(true);
        resetBannerState();
        startLoading(g_game);
        break;
    default:
        break;
    }
}

void unloadMode(int mode)
{
    switch (mode) {
    case 0:
        if (g_splash != nullptr) {
            g_splash->unloadResources();
            delete g_splash;
            g_splash = nullptr;
        }
        break;
    case 1:
        if (g_mainMenu != nullptr) {
            g_mainMenu->unloadResources();
            g_mainMenu->m_performanceChanged = false;
        }
        break;
    case 2:
        if (g_selectionManager != nullptr)
            g_selectionManager->unloadResources();
        break;
    case 3:
        if (g_game != nullptr)
            g_game->unloadResources();
        break;
    default:
        break;
    }
}

void updateModeSwitch()
{
    // The first call marks the switch Loaded before anything else, initialises the renderer with
    // the screen size (1024 x 768 without a graphics interface), replaces the splash and switches
    // to it, which turns the state to Loading.
    if (g_modeSwitchState == kModeSwitchNotStarted) {
        g_modeSwitchState = kModeSwitchLoaded;
        int width = 1024;
        int height = 768;
        if (Engine::iGraphics* graphics = Engine::iGraphics::instance()) {
            width = graphics->getWidth();
            height = graphics->getHeight();
        }
        Engine::debugPrint("Screen size %d x %d", width, height);
        g_rendererReady = gfxRenderer::getInstance()->init(kRendererQuads, width, height);
        delete g_splash;
        g_splash = new cSplash();
        setGameMode(kGameModeSplash, true);
        return;
    }
    // While loading, each call asks the scene to prepare; only a true answer ends the switch.
    if (g_modeSwitchState != kModeSwitchLoading || !prepareCurrentScene())
        return;
    g_modeSwitchState = kModeSwitchLoaded;
    Engine::debugPrint(" --- Requested resources has been loaded.");
    if (Engine::iTime* timer = Engine::iTime::instance())
        timer->reset();
    // After the splash, every completed switch shows the compensation dialog again for as long as
    // the state keeps a positive compensation_amount.
    if (g_gameMode > kGameModeSplash && g_gameState != nullptr &&
        g_gameState->getInt("compensation_amount", 0) > 0)
        showCompensationDialog();
}

void playMusic(const char* name)
{
    Engine::cSoundManager* sound = Engine::cSoundManager::instance();
    // Example: playMusic("a") plays a; playMusic("") forgets it without stopping; playMusic("a")
    // then plays a again; playMusic(nullptr) stops it.
    if (name == nullptr) {
        s_currentMusic.clear();
        Engine::traceEvent("music", "stop");
        if (sound != nullptr)
            sound->stopMusic();
        return;
    }
    if (s_currentMusic == name)
        return;
    s_currentMusic = name;
    if (s_currentMusic.empty())
        return;
    Engine::traceEvent("music", s_currentMusic);
    if (sound != nullptr)
        sound->playMusic(s_currentMusic);
}

const char* getCurrentMusic()
{
    return s_currentMusic.c_str();
}

void setInfoPanelVisible(bool visible)
{
    // Visibility and input are always switched together; without an info panel nothing happens.
    if (!infoPanelHolder)
        return;
    infoPanelHolder->setVisible(visible);
    infoPanelHolder->setEnable(visible);
}

bool isInfoPanelVisible()
{
    return infoPanelHolder && infoPanelHolder->isVisible();
}

void showWindowedNotAvailable()
{
    Engine::iGraphics* graphics = Engine::iGraphics::instance();
    // The dialog appears only when the window does not fit the desktop.
    if (graphics != nullptr && !graphics->windowFitsDesktop())
        showWindowedNotAvailableDialog();
}
