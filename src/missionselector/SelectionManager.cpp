// The world-map scene (see SelectionManager.h).
#include "missionselector/SelectionManager.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "events/Analytics.h"
#include "game/ExplodingManager.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/MissionSelector.h"
#include "shop/CommandersShop.h"
#include "shop/OwnShop.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "tournament/TournamentBattle.h"
#include "tournament/TournamentManager.h"
#include "ui/DialogsManager.h"
#include "ui/ToolTip.h"
#include "ui/guiButtonEx.h"
#include "ui/guiInput.h"
#include "ui/guiManager.h"
#include "xml/XML.h"

namespace
{

// getButtonName indexes this table by id, so the entries must follow the order of the ids from
// kBack to kTournament.
constexpr const char* kButtonNames[] = {"", "back", "shop", "castle", "commanders", "tournament"};

} // namespace

cSelectionManager::cSelectionManager()
    : cResourceLoader("selectionmanager"), m_missionSelector(std::make_unique<cMissionSelector>())
{
}

cSelectionManager::~cSelectionManager()
{
    // The selector goes first, then the scene's own buttons.
    m_missionSelector.reset();
    if (m_buttons != nullptr)
        guiManager::destroy(m_buttons);
}

const char* cSelectionManager::getButtonName(int id)
{
    // Ids outside kBack to kTournament give an empty name.
    return id >= kBack && id <= kTournament ? kButtonNames[id] : "";
}

bool cSelectionManager::prepare()
{
    // Returns false while resource loading still has steps left. The scene is built only on the
    // call after loading has finished.
    if (isLoading() && !loadStep())
        return false;
    // The enable states are refreshed on the next update, after the selector has loaded and
    // written its counters.
    m_buttonsValid = false;
    if (g_gameState != nullptr)
        g_gameState->setTournamentBattle(false);
    if (g_explodingManager != nullptr) {
        g_explodingManager->clearEmitters();
        g_explodingManager->addEmitter("mission_selector_expl", nullptr);
    }
    if (m_buttons != nullptr)
        guiManager::destroy(m_buttons);
    // The top buttons are rebuilt on each entry, and any button whose layout element is missing is
    // not made.
    m_buttons = new guiManager();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout != nullptr) {
        Engine::cXML* element = nullptr;
        // Commanders have no storage on this platform, so their button is
        // never made; the tournament's only while its service answers.
        if (layout->getChild("btnback", element))
            m_buttons->add(new guiButtonEx(kBack, element));
        if (layout->getChild("btnshop", element))
            m_buttons->add(new guiButtonEx(kShop, element));
        if (returnNull() != nullptr && layout->getChild("btncommanders", element))
            m_buttons->add(new guiButtonEx(kCommanders, element));
        if (getTournamentManager() != nullptr && layout->getChild("btntournament", element)) {
            m_buttons->add(new guiButtonEx(kTournament, element));
            m_buttons->find(kTournament)->setEnable(isTournamentOpen());
        }
        Engine::releaseXml(layout);
    } else {
        Engine::debugPrintString(std::string("(EE) World map: no layout ") + kLayoutPath);
    }
    m_missionSelector->load();
    setWhereisContext(1, 0);
    return true;
}

void cSelectionManager::refreshButtons()
{
    m_buttonsValid = true;
    guiObject* shop = m_buttons != nullptr ? m_buttons->find(kShop) : nullptr;
    if (shop != nullptr && g_gameState != nullptr)
        shop->setEnable(g_gameState->getInt(getStateKey(kMainMissionCompleted), 0) != 0);
    guiObject* commanders = m_buttons != nullptr ? m_buttons->find(kCommanders) : nullptr;
    if (returnNull() != nullptr && commanders != nullptr && g_gameState != nullptr) {
        const bool open = g_gameState->isUnlocked("mission_to_open_commanders");
        commanders->setEnable(open);
        if (open && getToolTip() != nullptr)
            getToolTip()->showTip(12, commanders->getScreenPosition(), false, false);
    }
    guiObject* tournament = m_buttons != nullptr ? m_buttons->find(kTournament) : nullptr;
    if (getTournamentManager() != nullptr && tournament != nullptr)
        tournament->setEnable(isTournamentOpen());
}

void cSelectionManager::update(float dt)
{
    // Runs once after each prepare.
    if (!m_buttonsValid)
        refreshButtons();
    int clicked = m_buttons != nullptr ? m_buttons->update(dt, nullptr) : 0;
    // A pending back request counts as the back button only when no button was clicked in this
    // frame.
    if (clicked == 0 && isBackRequested()) {
        setBackRequested(false);
        clicked = kBack;
    }
    // Back leaves the world map at once, so the selector is not updated in that frame and back is
    // never logged.
    if (clicked == kBack) {
        setGameMode(kGameModeMainMenu, true);
        return;
    }
    if (clicked == kShop)
        openOwnShop();
    if (clicked == kTournament)
        openTournament();
    if (clicked == kCommanders) {
        auto* shop = new Commanders::cCommandersShop();
        shop->setDeleteOnClose(true);
        shop->show();
    }
    // Logs the shop, tournament and commanders taps with their names.
    if (clicked >= kShop && clicked <= kTournament && Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams("tap_button", "location", "worldmap", "button",
                                                   getButtonName(clicked), nullptr);
    m_missionSelector->update(dt);
}

void cSelectionManager::openTournament()
{
    openTournamentFromWorldMap();
}

void cSelectionManager::draw()
{
    // Only the progress is drawn while resources are loading.
    if (isLoading()) {
        drawProgress();
        return;
    }
    m_missionSelector->draw();
    if (g_explodingManager != nullptr)
        g_explodingManager->draw();
    cDialogsManager* dialogs = getDialogsManager();
    // The top buttons are hidden while any dialog is visible.
    if (m_buttons != nullptr && (dialogs == nullptr || !dialogs->hasVisibleDialog()))
        m_buttons->draw();
}

void cSelectionManager::unloadResources()
{
    // Releases the selector's widgets, missions and descriptions together with the scene's buttons
    // and layout, then saves the player state.
    cResourceLoader::unloadResources();
    m_missionSelector->clear();
    if (m_buttons != nullptr) {
        guiManager::destroy(m_buttons);
        m_buttons = nullptr;
    }
    Engine::releaseXmlByName(kLayoutPath);
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
}
