// The frame callbacks (see FrameCallbacks.h).
#include "common/FrameCallbacks.h"

#include "Platform.h"
#include "Profile.h"
#include "Trace.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/LoadingScreen.h"
#include "common/PointerInput.h"
#include "common/RandomPlayer.h"
#include "common/ResourceLoader.h"
#include "common/gfxRenderer.h"
#include "events/AchievementRules.h"
#include "events/EventStorage.h"
#include "events/Notification.h"
#include "events/RemindersManager.h"
#include "friends/FacebookComponent.h"
#include "friends/NetworkService.h"
#include "friends/ServerScore.h"
#include "friends/SocialLayer.h"
#include "game/BattleCamera.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/infobar/InfoPanel.h"
#include "graphics/ImageLoaderAccess.h"
#include "help/GameGuide.h"
#include "help/TutorialManager.h"
#include "interfaces/IFileManager.h"
#include "missionselector/SelectionManager.h"
#include "shop/TransactionsNotifier.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "system/Splash.h"
#include "tournament/TournamentSetup.h"
#include "ui/CheatsPanel.h"
#include "ui/Dialog.h"
#include "ui/DialogsManager.h"
#include "ui/ToolTip.h"

#include <memory>

namespace
{

// The exit question's layout; showExitConfirmation builds the dialog only after the file manager
// reports that this path exists.
constexpr const char* kExitConfirmationPath = "mainmenu/confirmation_exit.xml";

// The open exit question, or empty. While it is set, onUpdate updates only it and returns early,
// drawOverlays draws it last so it covers every other overlay, and a second exit request is
// ignored.
std::unique_ptr<cDialog> s_exitConfirmation;

// Draws only the current mode's scene; the splash mode first clears the screen to opaque black.
// Mode -1, or a mode whose scene object is null, draws nothing here.
void drawScene()
{
    switch (g_gameMode) {
    case 0:
        gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
        if (g_splash != nullptr)
            g_splash->draw();
        break;
    case 1:
        if (g_mainMenu != nullptr)
            g_mainMenu->draw();
        break;
    case 2:
        if (g_selectionManager != nullptr)
            g_selectionManager->draw();
        break;
    case 3:
        if (g_game != nullptr)
            g_game->draw();
        break;
    default:
        break;
    }
}

// Later draws cover earlier ones, so this order is the stacking order: tutorials, dialogs, the
// guide (mission selection only), tooltip, transactions notifier, info panel, notification, and
// the exit question on top.
void drawOverlays()
{
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->drawTutorials();
    if (g_dialogsManager != nullptr)
        g_dialogsManager->draw();
    if (g_gameMode == kGameModeMissionSelection && g_gameGuide != nullptr)
        g_gameGuide->draw();
    if (g_toolTip != nullptr)
        g_toolTip->draw();
    if (g_transactionsNotifier != nullptr)
        g_transactionsNotifier->draw();
    if (infoPanelHolder && infoPanelHolder->isVisible())
        infoPanelHolder->draw();
    if (cNotification* notification = getNotification())
        notification->draw();
    if (s_exitConfirmation)
        s_exitConfirmation->draw();
}

// Updates the current scene and turns its answer into a switch: a finished splash goes to the main
// menu, main menu answer 1 to mission selection, battle answer 1 to mission selection and 2 to the
// main menu; any other answer keeps the mode.
void updateScene(float dt)
{
    switch (g_gameMode) {
    case 0:
        if (g_splash != nullptr && g_splash->update(dt))
            setGameMode(kGameModeMainMenu, true);
        break;
    case 1:
        if (g_mainMenu != nullptr && g_mainMenu->update(dt) == 1)
            setGameMode(kGameModeMissionSelection, true);
        // setGameMode above may already have left the main menu this frame; the mode is checked
        // again so that a back press asks to exit only while the menu is still current.
        if (isBackRequested() && g_gameMode == kGameModeMainMenu)
            showExitConfirmation();
        break;
    case 2:
        if (g_selectionManager != nullptr)
            g_selectionManager->update(dt);
        break;
    case 3:
        if (g_game != nullptr) {
            const int answer = g_game->update(dt);
            if (answer == 1)
                setGameMode(kGameModeMissionSelection, true);
            else if (answer == 2)
                setGameMode(kGameModeMainMenu, true);
        }
        break;
    default:
        break;
    }
}

// The part of the update that runs while the current mode is loaded.
void updateLoadedMode(float dt)
{
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->updateTutorials(dt);
    // During the splash, notifications are not updated; the image loader and server score below
    // are skipped in the same way.
    if (g_gameMode != kGameModeSplash) {
        if (cNotification* notification = getNotification())
            notification->update(dt);
    }
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->update(dt);
    if (g_cheatsPanel != nullptr)
        g_cheatsPanel->updateHotkeys();
    // blocked collects whether something modal takes this frame: the tooltip's update answer, a
    // busy transactions notifier, then the dialogs manager. A blocked frame does not update the
    // scene.
    bool blocked = g_toolTip != nullptr && g_toolTip->update(dt);
    if (g_transactionsNotifier != nullptr) {
        g_transactionsNotifier->update(dt);
        if (g_transactionsNotifier->isBusy())
            blocked = true;
    }
    if (g_gameMode != kGameModeSplash) {
        if (g_imageLoader != nullptr)
            Engine::updateImageLoader(g_imageLoader, dt);
        if (g_serverScore != nullptr)
            g_serverScore->update();
    }
    if (iNetworkService* service = iNetworkService::instance())
        service->update();
    // The dialogs manager is updated only when nothing earlier blocked, and its answer blocks the
    // scene in turn.
    if (!blocked && g_dialogsManager != nullptr)
        blocked = g_dialogsManager->update(dt);
    if (infoPanelHolder && infoPanelHolder->isEnabled())
        infoPanelHolder->update(dt);
    // When blocked in battle, playOutBehindResult runs instead of the scene update; other modes
    // just skip the scene for this frame.
    if (!blocked)
        updateScene(dt);
    else if (g_gameMode == kGameModeBattle && g_game != nullptr)
        g_game->playOutBehindResult(dt);
}

} // namespace

void onRender()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->beginFrame();
    // A new screen size shows the battle field fitted to it again.
    if (g_screenSizeChanged && battleCameraHolder)
        battleCameraHolder->fit();
    // A held loading screen replaces all other drawing. Otherwise nothing is drawn before the
    // first mode-switch step, and while a mode is loading its scene is drawn without overlays.
    if (loadingScreenHolder) {
        loadingScreenHolder->draw();
    } else if (g_modeSwitchState != kModeSwitchNotStarted) {
        drawScene();
        if (g_modeSwitchState != kModeSwitchLoading)
            drawOverlays();
    }
    renderer->endFrame();
}

void onUpdate(float dt)
{
    stepRandomPlayer();
    // When the loading screen's step reports done, the holder is released so the next onRender
    // draws scenes again, the social component is updated, and a present game's info panel reloads
    // its resources.
    if (loadingScreenHolder) {
        if (loadingScreenHolder->step()) {
            loadingScreenHolder.reset();
            if (FacebookComponent* social = getFacebookComponent())
                social->update();
            if (g_game != nullptr && getInfoPanelLogic() != nullptr)
                getInfoPanelLogic()->reloadResources();
        }
        // Every early return still clears the back request, so a back press made during loading or
        // while the exit question is open is not carried into a later frame.
        clearBackRequest();
        return;
    }
    if (g_eventStorage)
        g_eventStorage->update(dt);
    if (g_explodingManager != nullptr)
        g_explodingManager->update(dt);
    if (s_exitConfirmation) {
        // A finished question quits the engine only when its result is 1; any finished answer
        // closes it.
        if (s_exitConfirmation->update(dt)) {
            if (s_exitConfirmation->getResult() == 1)
                Engine::quit();
            s_exitConfirmation.reset();
        }
        clearBackRequest();
        return;
    }
    updateSocialLayer(dt);
    updateTournaments(dt);
    beginInputFrame();
    // A press outside the allowed areas of an active blocker screen ends the frame here, before
    // the reminders, the mode update and the mode switch.
    if (hasBlockerScreens() && isPressOutsideBlockers())
        return;
    if (g_remindersManager != nullptr)
        g_remindersManager->update(dt);
    // Only a loaded mode gets its full update; while loading, updateModeSwitch below keeps asking
    // the scene to prepare, and on the first frame it starts the splash.
    if (g_modeSwitchState == kModeSwitchLoaded)
        updateLoadedMode(dt);
    if (battleCameraHolder)
        battleCameraHolder->updateDoubleClickZoom(dt);
    clearBackRequest();
    updateModeSwitch();
    if (g_gameGuide != nullptr)
        g_gameGuide->update(dt);
    endInputFrame();
}

void onPause(bool paused)
{
    // Pausing resets pointer state and pauses a running battle; the achievement check and the
    // paused flag run for both pause and resume.
    if (paused) {
        resetPointerState();
        if (g_gameMode == kGameModeBattle && g_game != nullptr)
            g_game->pauseOnDeactivate();
    }
    checkPlatformAchievement();
    setGamePaused(paused);
}

void onReloadProfile()
{
    // Backups are switched off while the state is rebuilt, so runBackup does nothing meanwhile;
    // the previous setting is restored afterwards.
    const bool backup = isBackupEnabled();
    setBackupEnabled(false);
    delete g_gameState;
    g_gameState = nullptr;
    // The profile is marked not to save before it is deleted; a new cGameState then loads the
    // profile again.
    if (Engine::cProfile* profile = Engine::cProfile::instance()) {
        profile->setSaveDisabled(true);
        delete profile;
    }
    g_gameState = new cGameState();
    g_gameState->loadProfile();
    if (g_eventStorage)
        g_eventStorage->load();
    setBackupEnabled(backup);
    onProfileChanged();
}

void showExitConfirmation()
{
    // Before the renderer is ready, the request quits at once.
    if (!g_rendererReady)
        Engine::quit();
    // Requests while any scene is loading, or while the question is already open, are ignored.
    if (isAnySceneLoading() || s_exitConfirmation)
        return;
    // Until the menus ship the question's layout, the request ends the game
    // at once: a dialog without its layout could not be answered.
    Engine::iFileManager* files = Engine::iFileManager::instance();
    if (files == nullptr || !files->exists(kExitConfirmationPath)) {
        Engine::debugPrint(" --- %s is not there: the game ends without asking.",
                           kExitConfirmationPath);
        Engine::quit();
        return;
    }
    auto dialog = std::make_unique<cDialog>(kExitConfirmationPath);
    // The left button (id 1) confirms; a question that cannot be answered
    // would keep the player in the game.
    if (dialog->findObject(1) == nullptr) {
        Engine::debugPrint("(WW) %s has no confirming button: the game ends without asking.",
                           kExitConfirmationPath);
        Engine::quit();
        return;
    }
    s_exitConfirmation = std::move(dialog);
    s_exitConfirmation->show(true);
    Engine::traceEvent("dialog", kExitConfirmationPath);
}

cDialog* getExitConfirmation()
{
    return s_exitConfirmation.get();
}

void deleteExitConfirmation()
{
    s_exitConfirmation.reset();
}
