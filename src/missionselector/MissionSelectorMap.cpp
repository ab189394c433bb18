// The world map itself: the paged background, the mission buttons, the
// scrolling, and what a click on a mission does; see MissionSelector.h.
#include "missionselector/MissionSelector.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/gfxRenderer.h"
#include "effects/BackgroundEffect.h"
#include "game/BattleSave.h"
#include "interfaces/IResourceManager.h"
#include "menu/Achievements.h"
#include "missionselector/Briefing.h"
#include "missionselector/MissionButton.h"
#include "shop/ActionDialogs.h"
#include "shop/ActionsManager.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "tournament/TournamentNews.h"
#include "ui/PageMarkers.h"
#include "ui/SimpleDialog.h"
#include "ui/SlidePage.h"
#include "ui/guiManager.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

// The briefing and the page state are created once and live as long as the selector. The map
// widgets wait for load. The screen width is recorded so scrollWorldMap can notice when it
// changes.
cMissionSelector::cMissionSelector()
    : m_briefing(std::make_unique<cBriefing>()), m_pageState(std::make_unique<cSlidePage>()),
      m_screenWidth(g_screenWidth)
{
}

cMissionSelector::~cMissionSelector()
{
    // The widgets and the descriptions go first; a visible briefing is hidden before its
    // unique_ptr destroys it.
    clear();
    if (m_briefing && m_briefing->isVisible())
        m_briefing->hide();
}

void cMissionSelector::deleteMapWidgets()
{
    // The button manager is a raw pointer released through guiManager::destroy. It is reset to
    // null so later calls find no buttons. The page state is kept across entries.
    if (m_buttons != nullptr) {
        guiManager::destroy(m_buttons);
        m_buttons = nullptr;
    }
    m_background.reset();
    m_pageMarkers.reset();
    m_backEffects.reset();
}

void cMissionSelector::clear()
{
    deleteMapWidgets();
    m_missions.clear();
    m_packs.clear();
    // Drops the cached descriptions document, so the next loadMissions reads it again.
    Engine::releaseXmlByName(kDescriptionsPath);
}

void cMissionSelector::load()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    // The price returns to 20 on each entry and keeps that value when the layout is missing or has
    // no price attribute.
    m_oneMissionPrice = 20;
    if (layout != nullptr) {
        fromWString(m_oneMissionPrice, layout->getAttribute("one_mission_price"));
        // The map must exist before refreshMissionStates, which builds the buttons and scrolls to
        // the last page. Without a layout the missions still load, but no map is shown.
        loadWorldMap(layout);
        Engine::releaseXml(layout);
    }
    loadMissions();
    refreshMissionStates();
    // Entering the world map can start or stop a promotion.
    driveActions();
    // The request is cleared before the shop or rewards open, so it is served once.
    if (m_uncollectedRequest) {
        m_uncollectedRequest = false;
        openShopOrUncollectedAchievements(true);
    }
    showFinishGameDialogIfDue();
    showActionsDialogAfterBattle();
    showHappyHoursDialogAfterBattle();
    showTournamentNews();
}

void cMissionSelector::loadWorldMap(const Engine::cXML* layout)
{
    deleteMapWidgets();
    m_backEffects = std::make_unique<cBackgroundEffect>();
    // The effects are loaded even when the background elements are missing. In that case
    // m_background stays null, and scrolling and drawing skip it.
    m_backEffects->load(layout, Engine::cVector2(0, 0), true);
    Engine::cXML* background = nullptr;
    Engine::cXML* map = nullptr;
    Engine::cXML* page = nullptr;
    if (!layout->getChild("background", background) ||
        !background->getChild("world_map_back", map) || !background->getChild("page", page)) {
        Engine::debugPrintString("(WW) World map: the layout has no background or page");
        return;
    }
    m_background = std::make_unique<guiUnion>(0);
    m_background->load(map);
    m_pageState->load(page);
    // The background's starting x is the right bound and its width is subtracted for the left
    // bound. For example, x 0 and width 2048 give -2048; on a 1024-wide screen scrollWorldMap then
    // accepts x only from -1024 to 0.
    m_backgroundRightBound = m_background->getPosition().x;
    m_backgroundLeftBound = m_backgroundRightBound - static_cast<float>(m_background->getSize().x);
    m_pageMarkers = std::make_unique<sPageMarkers>(background);
    m_pageMarkers->count = m_pageState->m_pageCount;
    m_pageMarkers->current = m_pageState->m_currentPage;
    m_lastScrollOffset = {};
    m_lastBackgroundPosition = m_background->getPosition();
}

void cMissionSelector::createMissionButtons()
{
    if (m_buttons != nullptr)
        guiManager::destroy(m_buttons);
    m_buttons = new guiManager();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    // Ids start at 2 because update passes only clicks above 1 to onMissionClicked. The ids follow
    // the name order and are assigned afresh on every rebuild.
    int id = 2;
    for (auto& [name, info] : m_missions) {
        auto* button = new cMissionButton(id, layout, "mission_button", name);
        info.buttonId = id++;
        m_buttons->add(button);
        button->setPosition(info.mapPosition);
        // The gate reads the cached states, which the refresh has just set.
        button->setMissionState(getMissionState(name));
    }
    if (layout != nullptr)
        Engine::releaseXml(layout);
    // The highlighted button is the current mission, or else the last played one. None is
    // highlighted when neither name is a known mission.
    std::string current = g_gameState != nullptr ? g_gameState->getMissionName() : std::string();
    if (current.empty() && g_gameState != nullptr)
        current = g_gameState->getString("last_played_mission", "");
    const auto found = m_missions.find(current);
    if (found != m_missions.end())
        if (auto* button = dynamic_cast<cMissionButton*>(m_buttons->find(found->second.buttonId)))
            button->setSelected(true);
    pointArrowAtNextMission();
}

void cMissionSelector::scrollWorldMap()
{
    if (!m_pageState || m_pageState->m_pageCount <= 1)
        return;
    const int page = m_pageState->m_currentPage;
    // The wanted offset is the page state's offset minus one page width per page. For example,
    // width 1024, page 2 and offset 30 give -2018.
    const Engine::cVector2 candidate(
        m_pageState->m_offset - static_cast<float>(m_pageState->m_pageWidth * page), 0.0f);
    if (!m_background)
        return;
    // The background moves by the change since the last accepted offset, not to an absolute place.
    const Engine::cVector2 position =
        m_background->getPosition() + (candidate - m_lastScrollOffset);
    if (g_screenWidth != m_screenWidth) {
        m_screenWidth = g_screenWidth;
        // After a width change the page is reset, but this call still uses the page read above;
        // the reset takes effect on the next call.
        m_pageState->m_currentPage = 0;
    }
    if (m_pageMarkers)
        m_pageMarkers->current = page;
    if (page != m_lastPage) {
        if (g_gameSoundManager != nullptr)
            g_gameSoundManager->play("brief_page", false);
        m_lastPage = page;
    }
    // A move that would leave the bounds is refused, and the buttons and the background go back to
    // the last accepted offset and position.
    if (position.x >= static_cast<float>(m_screenWidth) + m_backgroundLeftBound &&
        position.x <= m_backgroundRightBound) {
        m_background->setPosition(position);
        if (m_buttons != nullptr)
            m_buttons->setOffsetAll(candidate);
        m_lastScrollOffset = candidate;
        m_lastBackgroundPosition = position;
    } else {
        if (m_buttons != nullptr)
            m_buttons->setOffsetAll(m_lastScrollOffset);
        m_background->setPosition(m_lastBackgroundPosition);
    }
}

std::string cMissionSelector::findMissionByButton(int id) const
{
    // Id 0 and any id without a button give an empty name, which onMissionClicked rejects.
    for (const auto& [name, info] : m_missions) {
        if (info.buttonId == id)
            return name;
    }
    return std::string();
}

void cMissionSelector::update(float dt)
{
    bool taken = false;
    // The buttons see the input first. The page state then updates when a drag is already running
    // or when no button took the input.
    const int clicked = m_buttons != nullptr ? m_buttons->update(dt, &taken) : 0;
    if (m_pageState && (m_pageState->m_dragging || !taken))
        m_pageState->update(dt);
    scrollWorldMap();
    if (m_background)
        m_background->update(dt);
    if (clicked > 1)
        onMissionClicked(clicked);
}

void cMissionSelector::onMissionClicked(int buttonId)
{
    const std::string mission = findMissionByButton(buttonId);
    if (mission.empty()) {
        Engine::debugPrintString("can't find selected mission");
        return;
    }
    // The name was just found, so operator[] inserts nothing here.
    const sMissionInfo& info = m_missions[mission];
    Engine::traceEvent("mission", "click " + mission);
    // A cached state of 0 shows the lock dialog even without a player state. A stored state of 1
    // is handled below.
    if (info.cachedState == 0) {
        showLockDialog(mission);
        return;
    }
    if (g_gameState == nullptr)
        return;
    // The highlight moves only when the clicked mission is not already the current one.
    if (m_buttons != nullptr && mission != g_gameState->getMissionName()) {
        for (guiObject* widget : m_buttons->getObjects())
            if (auto* button = dynamic_cast<cMissionButton*>(widget))
                button->setSelected(button->getMission() == mission);
    }
    // A locked mission opens nothing and leaves any saved battle alone; it
    // says why: the star gate's price, or the previous mission to win.
    if (getMissionState(mission) <= 1) {
        if (isHeldByGate(mission))
            selectMission(mission);
        else
            showLockedMessage();
        return;
    }
    // A saved battle of this mission offers to resume it; cancelling deletes the save and opens
    // the briefing. The callbacks call this selector, so it must still exist when they run.
    if (battleSaveExists()) {
        if (isBattleSaveForMission(mission)) {
            auto* dialog = new cSimpleDialog(kResumeDialogPath);
            dialog->setCommand("ok", [dialog, mission] {
                dialog->close(true);
                if (g_gameState != nullptr)
                    g_gameState->setMissionName(mission);
                setGameMode(kGameModeBattle, true);
            });
            dialog->setCommand("cancel", [this, dialog, mission] {
                deleteBattleSave();
                dialog->close(true);
                selectMission(mission);
            });
            dialog->setDeleteOnClose(true);
            dialog->show();
            return;
        }
        // The saved battle of another mission is lost only when the player
        // confirms it.
        auto* dialog = new cSimpleDialog(kReplaceSaveDialogPath);
        dialog->setCommand("ok", [this, dialog, mission] {
            deleteBattleSave();
            dialog->close(true);
            selectMission(mission);
        });
        dialog->setCommand("cancel", [dialog] { dialog->close(true); });
        dialog->setDeleteOnClose(true);
        dialog->show();
        return;
    }
    selectMission(mission);
}

void cMissionSelector::draw()
{
    // Later draws cover earlier ones, so the buttons stay on top of the map, its effects and the
    // page markers.
    if (m_background)
        m_background->draw();
    if (m_backEffects)
        m_backEffects->draw();
    if (m_pageMarkers)
        m_pageMarkers->draw();
    if (m_buttons != nullptr)
        m_buttons->draw();
}
