// The small free functions through which the whole game reaches its global
// objects (towers hierarchy, panels, registries), a few game-wide queries
// (paused, ads, tap threshold, payments group) and the ad-banner state kept for
// a platform banner (nothing shows one on this platform).
#pragma once

#include <list>
#include <string>
#include <vector>

namespace Engine
{
struct cRect;
}
namespace Commanders
{
class cCommandersStorage;
}
class cTowersHierarchy;
class cInfoPanelLogic;
class cTutorialManager;
class cMissionSelector;
class cNotification;
class cGameGuide;

// A screen that lets presses through only inside its rectangles while active.
class iBlockerScreen
{
  public:
    virtual ~iBlockerScreen() = default;
    // The rectangles where presses are allowed.
    virtual void getAllowedRects(std::vector<Engine::cRect>& rects) = 0;
    virtual bool isBlockerActive() = 0;
};

// Both owned by the player state; null without one.
cTutorialManager* getTutorialManager();
cNotification* getNotification();

// The translated "string" of the element of that name in the document at the
// path (which stays cached); empty, with a debug line, when there is none.
std::u16string loadTextMessage(const std::string& path, const std::string& element);

cTowersHierarchy* getTowersHierarchy();
// Builds the hierarchy from "game/towers_hierarchy.xml", replacing the old one,
// and applies the player's saved tower levels.
void loadTowersHierarchy();
cInfoPanelLogic* getInfoPanelLogic();
// The mission selection scene's selector; null without the scene.
cMissionSelector* getMissionSelector();
// Created on first use, deleted by the shutdown hook.
cGameGuide* getGameGuide();
// Created empty on first use; the blockers belong to their screens.
std::list<iBlockerScreen*>& getBlockerScreens();
bool hasBlockerScreens();
void deleteBlockerScreens();
// A press of pointer 0 that no widget took and that falls outside every
// rectangle of an active blocker that has rectangles.
bool isPressOutsideBlockers();
// The accessor of the commanders storage for the commander features: no
// storage on this platform.
Commanders::cCommandersStorage* returnNull();

bool isAdsEnabled();
bool isGamePaused();
void setGamePaused(bool paused);
// Widgets count a press and release whose squared travel is at most this as a tap.
float getTapThreshold();
// The payments test group, read once from the settings ("B" when unset).
const std::string& getPaymentsGroup();

// Ad-banner state: 0 none, 1 a banner may show, 2 held back by a notification.
void updateBannerState();
void holdBanner();
void resetBannerState();

// The profile backup: a summary of the player's progress handed to the
// engine when it changed since the last request, or always when forced.
// Switched off while another profile is being loaded.
std::string getBackupSummary();
void runBackup(bool force);
bool isBackupEnabled();
void setBackupEnabled(bool enabled);

// Shows the options dialog for the current mode, with no tooltip over it.
void showOptionsDialog();

// Platform hooks; this platform has nothing to tell.
void notifyScreenUncovered(bool uncovered);
void showCheatsPanel();
void onMissionResultShown();
void onBattlePaused(bool paused);
void onProfileChanged();
