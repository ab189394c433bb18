// Global accessors and game-wide queries (see GlobalAccessors.h).
#include "common/GlobalAccessors.h"

#include "Math.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/PointerInput.h"
#include "game/infobar/InfoPanel.h"
#include "game/towers/TowersHierarchy.h"
#include "help/GameGuide.h"
#include "interfaces/IEngine.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/ISettings.h"
#include "interfaces/IStringManager.h"
#include "missionselector/MissionList.h"
#include "missionselector/SelectionManager.h"
#include "options/Options.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/ToolTip.h"
#include "xml/XML.h"

#include <cstdint>
#include <memory>

namespace
{

// Set only through setGamePaused, which onPause calls on both pause and resume.
bool s_gamePaused = false;
// 0 after resetBannerState or with ads disabled, 1 from updateBannerState otherwise, 2 after
// holdBanner.
int s_bannerState = 0;
// Created on the first getBlockerScreens call; hasBlockerScreens tests only that the list exists,
// so an empty list still counts.
std::unique_ptr<std::list<iBlockerScreen*>> s_blockerScreens;

// A stored non-empty group is used as is; otherwise "B" is written to the settings and used.
std::string readPaymentsGroup()
{
    Engine::iSettings* settings = Engine::iSettings::instance();
    std::string group;
    if (settings != nullptr && settings->getString("payments", "group", group) && !group.empty())
        return group;
    group = std::string(1, 'B');
    if (settings != nullptr)
        settings->setString("payments", "group", group);
    return group;
}

} // namespace

cTutorialManager* getTutorialManager()
{
    return g_gameState != nullptr ? g_gameState->getTutorialManager() : nullptr;
}

cNotification* getNotification()
{
    return g_gameState != nullptr ? g_gameState->getNotification() : nullptr;
}

// An empty string comes back when the resource manager, the document or the element is missing;
// the string attribute is translated when a string manager exists, otherwise returned raw.
std::u16string loadTextMessage(const std::string& path, const std::string& element)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(path) : nullptr;
    Engine::cXML* message = nullptr;
    if (document == nullptr || !document->getChild(element, message) || message == nullptr) {
        Engine::debugPrint("can't find text message %s / %s ", path.c_str(), element.c_str());
        return {};
    }
    const std::u16string text = message->getAttribute("string");
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr ? strings->translate(text) : text;
}

namespace
{

bool s_backupEnabled = true;
std::string s_lastBackupSummary;

} // namespace

std::string getBackupSummary()
{
    if (g_gameState == nullptr)
        return {};
    // Example: two missions scoring 100 and 250 with a finish count of 2 give "Missions: 2, Score:
    // 350". Scores are summed in 64 bits.
    int64_t score = 0;
    for (const std::string& mission : getAllMissionNames())
        score += g_gameState->getInt(formatStateKeyString(kMissionScore, mission).c_str(), 0);
    std::string summary =
        "Missions: " + std::to_string(g_gameState->getInt(getStateKey(kFinishMissionsCount), 0)) +
        ", Score: " + std::to_string(score);
    Engine::debugPrint("Backup %s", summary.c_str());
    return summary;
}

void runBackup(bool force)
{
    // With backups disabled nothing happens, and the last summary is not updated either.
    if (!s_backupEnabled)
        return;
    std::string summary = getBackupSummary();
    // Without force, an unchanged summary sends no request; the summary is remembered only when a
    // request goes out.
    if (!force && summary == s_lastBackupSummary)
        return;
    s_lastBackupSummary = std::move(summary);
    Engine::debugPrint("runBackup %s", s_lastBackupSummary.c_str());
    if (Engine::iEngine* engine = Engine::iEngine::instance())
        engine->requestBackup(s_lastBackupSummary);
}

bool isBackupEnabled()
{
    return s_backupEnabled;
}

void setBackupEnabled(bool enabled)
{
    s_backupEnabled = enabled;
}

cTowersHierarchy* getTowersHierarchy()
{
    return towersHierarchyHolder.get();
}

void loadTowersHierarchy()
{
    Engine::cXML* document = nullptr;
    if (auto* resources = Engine::iResourceManager::instance())
        document = resources->getXML(cTowersHierarchy::kPath);
    towersHierarchyHolder = std::make_unique<cTowersHierarchy>(document);
    // The hierarchy is built from the document and the document released before the shop levels
    // load; without a resource manager it is built from null.
    Engine::releaseXml(document);
    towersHierarchyHolder->loadShopLevels();
}

void releaseTowersHierarchy()
{
    towersHierarchyHolder.reset();
}

cMissionSelector* getMissionSelector()
{
    return g_selectionManager != nullptr ? g_selectionManager->getMissionSelector() : nullptr;
}

cInfoPanelLogic* getInfoPanelLogic()
{
    return infoPanelHolder ? infoPanelHolder->getLogic() : nullptr;
}

cGameGuide* getGameGuide()
{
    // Created on first use; after deleteGameObjects deletes it the next call creates a new one.
    if (g_gameGuide == nullptr)
        g_gameGuide = new cGameGuide();
    return g_gameGuide;
}

std::list<iBlockerScreen*>& getBlockerScreens()
{
    if (!s_blockerScreens)
        s_blockerScreens = std::make_unique<std::list<iBlockerScreen*>>();
    return *s_blockerScreens;
}

bool hasBlockerScreens()
{
    return s_blockerScreens != nullptr;
}

void deleteBlockerScreens()
{
    s_blockerScreens.reset();
}

bool isPressOutsideBlockers()
{
    Engine::cVector2 pointer;
    // True only when pointer 0 is pressed, not yet consumed, and lies outside every allowed rect
    // of some active blocker; blockers reporting no rects restrict nothing.
    if (!s_blockerScreens || !isInputPressed(0, &pointer) || isInputConsumed(0))
        return false;
    std::vector<Engine::cRect> rects;
    for (iBlockerScreen* blocker : *s_blockerScreens) {
        if (!blocker->isBlockerActive())
            continue;
        rects.clear();
        blocker->getAllowedRects(rects);
        if (rects.empty())
            continue;
        bool inside = false;
        for (const Engine::cRect& rect : rects)
            inside = inside || rect.contains(pointer);
        // Example: one active blocker allowing (0,0)-(100,100) and a press at (150,50) gives true,
        // so onUpdate ends the frame early.
        if (!inside)
            return true;
    }
    return false;
}

Commanders::cCommandersStorage* returnNull()
{
    return nullptr;
}

bool isAdsEnabled()
{
    // Ads are on unless ads_disabled is exactly 1; with no game state they are on.
    return g_gameState == nullptr || g_gameState->getInt("ads_disabled", 0) != 1;
}

bool isGamePaused()
{
    return s_gamePaused;
}

void setGamePaused(bool paused)
{
    s_gamePaused = paused;
}

float getTapThreshold()
{
    return 30.0f;
}

const std::string& getPaymentsGroup()
{
    // Read once per run on the first call; later changes to the setting are not seen.
    static const std::string paymentsGroup = readPaymentsGroup();
    return paymentsGroup;
}

void updateBannerState()
{
    // No game state gives 1; ads_disabled of 1 gives 0; anything else gives 1.
    if (g_gameState == nullptr)
        s_bannerState = 1;
    else if (g_gameState->getInt("ads_disabled", 0) == 1)
        s_bannerState = 0;
    else
        s_bannerState = 1;
}

void holdBanner()
{
    s_bannerState = 2;
}

void resetBannerState()
{
    s_bannerState = 0;
}

void showOptionsDialog()
{
    if (!optionsHolder)
        return;
    // The options are refreshed for the current mode, and the tooltip's queue is cleared and
    // hidden before they show.
    optionsHolder->refreshButtons(g_gameMode);
    if (g_toolTip != nullptr) {
        g_toolTip->clearQueue();
        g_toolTip->hide();
    }
    optionsHolder->show();
}

void notifyScreenUncovered(bool) {}
void showCheatsPanel() {}
void onMissionResultShown() {}
void onBattlePaused(bool) {}
void onProfileChanged() {}
