// The game's global objects (player state, scenes, managers and catalogues)
// and their staged creation: while the splash shows, one step of a fixed
// sequence of 17 is run per frame, so that the splash keeps drawing; a tap
// runs the remaining steps at once. The shutdown hook deletes them again.
#pragma once

#include <memory>

class cBattleCamera;
class cDialogsManager;
class cEventStorage;
class cExplodingManager;
class cGame;
class cGameGuide;
class cGameSoundManager;
class cInfoPanel;
class cLoadingScreen;
class cMainMenu;
class cOptions;
class cPerks;
class cPurchaseCatalog;
class cRemindersManager;
class cSelectionManager;
class cServerScore;
class cSplash;
class cToolTip;
class cTowersHierarchy;
namespace Commanders
{
class cCommandersStorage;
}
namespace Engine
{
class cImageLoader;
}

constexpr int kGameObjectSteps = 17;

// Performs the next step; true, with the counter back at 0, after the last
// one. Once every object exists a further call creates nothing and answers
// true.
bool createGameObjectsStep();
// The number of the next step.
int getGameObjectsStep();
bool areGameObjectsCreated();
// Deletes what the shutdown hook deletes (every object above but the event
// store and the loading screen), each when present, and allows a new creation.
void deleteGameObjects();

extern cDialogsManager* g_dialogsManager;
extern cPurchaseCatalog* g_purchaseCatalog;
extern cMainMenu* g_mainMenu;
extern Engine::cImageLoader* g_imageLoader;
extern cServerScore* g_serverScore;
extern cSelectionManager* g_selectionManager;
extern cGame* g_game;
extern cRemindersManager* g_remindersManager;
extern cGameSoundManager* g_gameSoundManager;
extern cPerks* g_perks;
extern cToolTip* g_toolTip;
extern cSplash* g_splash;
extern cGameGuide* g_gameGuide;

// Kept to the end of the program (the shutdown hook leaves it).
extern std::unique_ptr<cEventStorage> g_eventStorage;

// Owning holders: storing a new object deletes the one held before.
extern std::unique_ptr<Commanders::cCommandersStorage> commandersStorageHolder;
extern std::unique_ptr<cBattleCamera> battleCameraHolder;
extern std::unique_ptr<cInfoPanel> infoPanelHolder;
extern std::unique_ptr<cOptions> optionsHolder;
extern std::unique_ptr<cTowersHierarchy> towersHierarchyHolder;
extern std::unique_ptr<cLoadingScreen> loadingScreenHolder;
