// The staged creation of the game's objects (see GameObjects.h).
#include "common/GameObjects.h"

#include "AchievementsSystem.h"
#include "common/GameModes.h"
#include "common/GlobalAccessors.h"
#include "common/LoadingScreen.h"
#include "common/gfxRenderer.h"
#include "events/AchievementNames.h"
#include "events/EventStorage.h"
#include "events/RemindersManager.h"
#include "friends/HttpNetworkService.h"
#include "friends/ServerScore.h"
#include "friends/SocialLogin.h"
#include "game/BattleCamera.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/Perks.h"
#include "game/commanders/CommandersStorage.h"
#include "game/infobar/InfoPanel.h"
#include "game/towers/TowersHierarchy.h"
#include "graphics/ImageLoaderAccess.h"
#include "help/GameGuide.h"
#include "interfaces/IEngine.h"
#include "missionselector/SelectionManager.h"
#include "missionselector/WorldTypes.h"
#include "options/Options.h"
#include "shop/ActionsManager.h"
#include "shop/PurchaseCatalog.h"
#include "shop/TransactionsNotifier.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "system/MainMenu.h"
#include "system/Splash.h"
#include "ui/CheatsPanel.h"
#include "ui/DialogsManager.h"
#include "ui/ToolTip.h"

// Raw-pointer globals: each stays null until its creation step and is deleted and nulled by
// deleteGameObjects.
cDialogsManager* g_dialogsManager = nullptr;
cPurchaseCatalog* g_purchaseCatalog = nullptr;
cTransactionsNotifier* g_transactionsNotifier = nullptr;
cMainMenu* g_mainMenu = nullptr;
Engine::cImageLoader* g_imageLoader = nullptr;
cServerScore* g_serverScore = nullptr;
cSelectionManager* g_selectionManager = nullptr;
cGame* g_game = nullptr;
cRemindersManager* g_remindersManager = nullptr;
cGameSoundManager* g_gameSoundManager = nullptr;
cPerks* g_perks = nullptr;
cToolTip* g_toolTip = nullptr;
cSplash* g_splash = nullptr;
cGameGuide* g_gameGuide = nullptr;

// Step 0 creates it only when absent, so a later creation sequence keeps the existing store.
std::unique_ptr<cEventStorage> g_eventStorage;
std::unique_ptr<Commanders::cCommandersStorage> commandersStorageHolder;
std::unique_ptr<cBattleCamera> battleCameraHolder;
std::unique_ptr<cInfoPanel> infoPanelHolder;
std::unique_ptr<cOptions> optionsHolder;
std::unique_ptr<cTowersHierarchy> towersHierarchyHolder;
std::unique_ptr<cLoadingScreen> loadingScreenHolder;

namespace
{

// The next step to run, 0 to 16; it goes back to 0 after the last step and in deleteGameObjects.
int s_step = 0;
// Set by the last step; a new sequence needs deleteGameObjects first.
bool s_created = false;

// Nulling after delete lets the many null checks see the object as gone; deleting null again does
// nothing.
template <typename T> void deleteAndClear(T*& object)
{
    delete object;
    object = nullptr;
}

// Steps 4, 6, 11 and 13 have no case and do nothing, yet each still counts as one of the 17 steps.
void runStep(int step)
{
    switch (step) {
    case 0:
        buildStateKeys();
        if (!g_eventStorage)
            g_eventStorage = std::make_unique<cEventStorage>();
        break;
    case 1:
        // Every name from getAchievementNames is registered, only when the achievements system
        // exists.
        if (Engine::cAchievementsSystem* achievements = Engine::cAchievementsSystem::instance())
            for (const auto& [id, name] : getAchievementNames())
                achievements->addAchievement(name);
        break;
    case 2:
        g_dialogsManager = new cDialogsManager();
        g_gameState = new cGameState();
        // The profile is loaded here only when checkProfileFile answers false.
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        break;
    case 3:
        commandersStorageHolder = std::make_unique<Commanders::cCommandersStorage>();
        commandersStorageHolder->loadCommanders();
        break;
    case 5:
        g_purchaseCatalog = new cPurchaseCatalog();
        // Only with an actions file in the data (the shipped game has none).
        createActionsManager();
        break;
    case 7:
        battleCameraHolder = std::make_unique<cBattleCamera>();
        g_explodingManager = new cExplodingManager();
        g_explodingManager->setPostfixSource(getCurrentEffectsPostfix);
        // The flush callback checks g_explodingManager on each call, and deleteGameObjects clears
        // it before deleting the manager.
        gfxRenderer::setParticleFlush([] {
            if (g_explodingManager != nullptr)
                g_explodingManager->flushParticles();
        });
        break;
    case 8:
        g_mainMenu = new cMainMenu();
        g_imageLoader = Engine::createImageLoader();
        g_serverScore = new cServerScore();
        // The network registry exists only when a backup server is set.
        createNetworkServiceIfConfigured();
        break;
    case 9:
        g_selectionManager = new cSelectionManager();
        break;
    case 10:
        g_game = new cGame();
        // The info panel starts hidden and disabled; setGameMode shows it for mission selection
        // and battle.
        infoPanelHolder = std::make_unique<cInfoPanel>();
        infoPanelHolder->setVisible(false);
        infoPanelHolder->setEnable(false);
        break;
    case 12:
        optionsHolder = std::make_unique<cOptions>();
        break;
    case 14:
        // This step also builds the towers hierarchy through loadTowersHierarchy, which replaces
        // any hierarchy held before.
        g_remindersManager = new cRemindersManager();
        g_gameSoundManager = new cGameSoundManager();
        loadTowersHierarchy();
        g_perks = new cPerks();
        break;
    case 15:
        g_toolTip = new cToolTip();
        // A session the social service already holds logs the player in.
        startAuthorizationIfSessionOpen();
        break;
    case 16:
        // From this step on the engine's full-screen change calls showWindowedNotAvailable.
        if (Engine::iEngine* engine = Engine::iEngine::instance())
            engine->m_fullscreenChanged = showWindowedNotAvailable;
        break;
    default:
        break;
    }
}

} // namespace

bool createGameObjectsStep()
{
    // Example: with s_step 16 the call runs step 16, the counter reaches 17 (kGameObjectSteps), is
    // reset to 0, s_created is set and true is returned; every earlier call returns false.
    if (s_created)
        return true;
    runStep(s_step);
    ++s_step;
    if (s_step < kGameObjectSteps)
        return false;
    s_step = 0;
    s_created = true;
    return true;
}

int getGameObjectsStep()
{
    return s_step;
}

bool areGameObjectsCreated()
{
    return s_created;
}

void deleteGameObjects()
{
    // The transactions notifier and cheats panel are deleted here though no step creates them. The
    // particle flush is cleared before the exploding manager goes, the image loader is released
    // through the engine, and resetting both counters lets createGameObjectsStep start again at
    // step 0.
    deleteAndClear(g_transactionsNotifier);
    deleteAndClear(g_splash);
    deleteAndClear(g_game);
    deleteAndClear(g_selectionManager);
    deleteAndClear(g_mainMenu);
    deleteAndClear(g_toolTip);
    deleteAndClear(g_perks);
    optionsHolder.reset();
    deleteAndClear(g_cheatsPanel);
    infoPanelHolder.reset();
    battleCameraHolder.reset();
    towersHierarchyHolder.reset();
    deleteAndClear(g_gameState);
    deleteAndClear(g_gameSoundManager);
    deleteAndClear(g_dialogsManager);
    deleteActionsManager();
    deleteAndClear(g_purchaseCatalog);
    deleteAndClear(g_remindersManager);
    commandersStorageHolder.reset();
    playMusic(nullptr);
    gfxRenderer::setParticleFlush(nullptr);
    deleteAndClear(g_explodingManager);
    Engine::deleteImageLoader(g_imageLoader);
    g_imageLoader = nullptr;
    deleteAndClear(g_serverScore);
    deleteNetworkService();
    deleteAndClear(g_gameGuide);
    s_step = 0;
    s_created = false;
}
