// The stars shop's dialog (see OwnShop.h).
#include "shop/OwnShop.h"

#include "Platform.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "game/infobar/InfoPanelLogic.h"
#include "help/GameGuide.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/MissionSelector.h"
#include "missionselector/SelectionManager.h"
#include "shop/CastleAndMagicShop.h"
#include "shop/TowerShopLessons.h"
#include "shop/TowersShop.h"
#include "system/GameState.h"
#include "ui/TabGroup.h"
#include "ui/ToolTip.h"
#include "xml/XML.h"

namespace
{

constexpr const char* kTowersLayout = "shop/tower_shop.xml";
constexpr const char* kGuideHint = "own_shop_castle_and_magic_tab";
constexpr const char* kWasCastleTabOpenKey = "was_castle_and_magic_tab_open";

} // namespace

// m_tabs exists from construction, so getTabs and openPage can dereference it before any reload.
cOwnShop::cOwnShop() : m_tabs(std::make_unique<sTabGroup>())
{
    setTraceName(kLayoutPath);
}

cOwnShop::~cOwnShop()
{
    // Both tab pages' layouts are dropped from the resource cache by name.
    Engine::releaseXmlByName(kTowersLayout);
    Engine::releaseXmlByName(cCastleAndMagicShop::kCastleDialogLayout);
}

bool cOwnShop::isCastleTabOpen()
{
    // Either unlock opens the castle tab.
    return g_gameState != nullptr && (g_gameState->isUnlocked("mission_to_open_magic_shop") ||
                                      g_gameState->isUnlocked("mission_to_open_castle_shop"));
}

void cOwnShop::show()
{
    // Content is rebuilt only from the hidden state; a shop already shown keeps its pages. When
    // reload finds no usable layout, the shop stays hidden and openOwnShop reports false.
    if (!isVisible()) {
        reload();
        if (!m_loaded) {
            Engine::debugPrint("(WW) The shop cannot open: %s is not there.", kLayoutPath);
            return;
        }
    }
    cTemplateDialog::show();
}

void cOwnShop::hide()
{
    cTemplateDialog::hide();
    removeAll();
}

void cOwnShop::reload()
{
    // The old content and tab group go before rebuilding, so nothing is loaded twice; m_loaded
    // stays false until a usable layout is found.
    removeAll();
    m_tabs = std::make_unique<sTabGroup>();
    m_loaded = false;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr)
        return;
    // A layout without children counts as missing.
    m_loaded = layout->getChildCount() > 0;
    if (m_loaded) {
        load(layout);
        m_tabs->load(this, layout);
        // Each rebuild selects the towers page, so the shop always opens there.
        m_tabs->selectPage(kTowersPage, true);
    }
    Engine::releaseXml(layout);
    // The lock state needs the children that load created.
    if (m_loaded)
        updateCastleLock();
}

void cOwnShop::updateCastleLock()
{
    if (g_gameState == nullptr)
        return;
    // The castle tab and its lock are exclusive: exactly one is visible and enabled. Without a
    // castle tab child the lock is left untouched.
    if (guiObject* castle = getChild(kCastleTab)) {
        const bool open = isCastleTabOpen();
        castle->setVisible(open);
        castle->setEnable(open);
        if (guiObject* lock = getChild(kCastleLock)) {
            lock->setVisible(!open);
            lock->setEnable(!open);
        }
    }
    updateCastleArrow();
    // The battle panel follows the shop's current visibility.
    sendBattlePanelCommands(isVisible());
}

void cOwnShop::updateCastleArrow()
{
    guiObject* castle = getChild(kCastleTab);
    // The arrow is wanted only once the tab is open and the stored key is still 0; the key is only
    // read here.
    if (castle == nullptr || g_gameState == nullptr || !isCastleTabOpen() ||
        g_gameState->getInt(kWasCastleTabOpenKey, 0) != 0)
        return;
    const bool pointing = g_gameGuide != nullptr && g_gameGuide->getHint() == kGuideHint &&
                          g_gameGuide->getArrow().getShownArrow() != nullptr;
    // The arrow waits while the towers tab's buy button asks for its first
    // press (glowing, with its hint, swallowing presses elsewhere): one lesson
    // at a time, and the arrow on the lesson being shown.
    if (towerShopLessons::isBuyNudgePending()) {
        if (pointing)
            g_gameGuide->hideArrow();
    } else if (!pointing) {
        // The arrow is set with kGuideHint, so the next frame's pointing check sees it and does
        // not set it again.
        getGameGuide()->pointArrowAt(castle->getScreenPosition(), kGuideHint, true);
    }
}

void cOwnShop::sendBattlePanelCommands(bool visible)
{
    // Only battle mode swaps panels.
    if (g_gameMode != kGameModeBattle)
        return;
    cInfoPanelLogic* panel = getInfoPanelLogic();
    if (panel == nullptr)
        return;
    // Shown: the stars panel appears and lives, heart and waves are hidden; hidden: the reverse.
    panel->handleCommand(visible ? "show_stars_panel" : "hide_stars_panel");
    panel->handleCommand(visible ? "hide_lives_heart_waves" : "show_lives_heart_waves");
}

void cOwnShop::setVisible(bool visible)
{
    cTemplateDialog::setVisible(visible);
    cInfoPanelLogic* panel = getInfoPanelLogic();
    if (panel != nullptr)
        panel->showButtons(visible);
    // The arrow is hidden only when it carries this shop's hint, so other guide hints survive
    // hiding.
    if (!visible && g_gameGuide != nullptr && g_gameGuide->getHint() == kGuideHint)
        g_gameGuide->hideArrow();
    if (panel != nullptr && g_selectionManager != nullptr &&
        g_selectionManager->isTournamentDialogVisible())
        setInfoPanelVisible(visible);
    sendBattlePanelCommands(visible);
}

guiObject* cOwnShop::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // The pages' names are asked first: the standard factory knows neither
    // and logs every name it does not know.
    guiUnion* page = nullptr;
    if (node != nullptr && elementName == kTowersPage)
        page = new cTowersShop(getFreeId());
    else if (node != nullptr && elementName == kCastlePage)
        page = new cCastleAndMagicShop(getFreeId());
    // Any other name goes to the standard factory.
    if (page == nullptr)
        return cTemplateDialog::createObject(node, elementName);
    // Each page loads from its own node.
    page->load(node);
    return page;
}

void cOwnShop::openPage(const std::string& pageName)
{
    if (!isVisible())
        show();
    // The page is selected even when the shop was already shown.
    m_tabs->selectPage(pageName, true);
}

int cOwnShop::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    // The arrow is checked every frame because the buy lesson can end while the shop is open.
    if (m_loaded && isVisible())
        updateCastleArrow();
    if (clicked == 0)
        return 0;
    const std::string name = getChildName(clicked);
    if (name == "close") {
        close(false);
    } else if (name == "continue") {
        if (cMissionSelector* selector = getMissionSelector())
            selector->continueToNextMission();
        close(true);
    } else if (name == kCastleLock) {
        // The hint shows only while the castle is still locked.
        if (g_gameState != nullptr && !isCastleTabOpen()) {
            if (cToolTip* tips = getToolTip())
                tips->showTip(kCastleLockHint, getChild(kCastleLock)->getScreenPosition(), true,
                              true);
        }
    } else {
        // Any other name is looked up as a tab button; a non-tab click selects nothing but still
        // returns the shop's id.
        const std::string& page = m_tabs->getPageName(name);
        if (!page.empty())
            openPage(page);
    }
    return getId();
}

bool openOwnShop()
{
    // If the shop fails to show, the unique pointer deletes it on return.
    auto shop = std::make_unique<cOwnShop>();
    shop->setDeleteOnClose(true);
    shop->show();
    if (!shop->isVisible())
        return false;
    // The dialogs manager owns a shown dialog that deletes itself on close.
    shop.release();
    // Ownership has passed to the dialogs manager.
    return true;
}
