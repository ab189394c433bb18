// The game's four modes, each with its scene: 0 splash, 1 main menu, 2 mission
// selection, 3 battle (-1 before the first switch). A switch starts the new
// scene's precaching behind its loading bar; then, frame by frame, the scene
// prepares itself until it is ready. The first step of the mode switch also
// initialises the renderer and creates the splash. The menu music and the
// compensation dialog after a load are chosen here too.
#pragma once

enum eGameMode : int {
    kGameModeNone = -1,
    kGameModeSplash = 0,
    kGameModeMainMenu = 1,
    kGameModeMissionSelection = 2,
    kGameModeBattle = 3,
};

enum eModeSwitchState : int {
    kModeSwitchNotStarted = 0,
    kModeSwitchLoaded = 1,
    kModeSwitchLoading = 2,
};

extern int g_gameMode;
extern int g_previousGameMode;
extern int g_modeSwitchState;
extern bool g_rendererReady;

void setGameMode(int mode, bool unloadPrevious);
// One step of the switch, once per update.
void updateModeSwitch();
// Releases the resources of that mode's scene (and deletes the splash).
void unloadMode(int mode);
// Null stops the music; an empty name forgets the current one without stopping
// it; the current name again changes nothing.
void playMusic(const char* name);
const char* getCurrentMusic();
void setInfoPanelVisible(bool visible);
// The counters along the top of the screen (stars, coins; in a battle its
// money, lives and waves) are shown.
bool isInfoPanelVisible();
// The engine's full-screen-changed callback.
void showWindowedNotAvailable();
// Back to the state before the start hook: no mode, nothing started.
void resetModeSwitch();
