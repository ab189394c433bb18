// The towers tab of the stars shop; see TowersShop.h.
#include "shop/TowersShop.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "common/GlobalAccessors.h"
#include "game/ExplodingManager.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "shop/PageTower.h"
#include "shop/PageTowerSub.h"
#include "shop/TowerShopLessons.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <array>
#include <cstring>

namespace
{

// The game-state key that holds the index of the last opened tower tab.
constexpr const char* kLastTabKey = "shop_last_opened_tower_upgrade";
// The page's element is built by load as a cPageTower, not as a generic widget of the union.
constexpr const char* kPageElement = "page_towers";

} // namespace

cTowersShop::cTowersShop(int id) : guiUnion(id) {}

cTowersShop::~cTowersShop() = default;

guiObject* cTowersShop::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // Returning null here means the base loader makes no widget of this element; load builds the
    // page from the same element.
    if (elementName == kPageElement)
        return nullptr;
    return guiUnion::createObject(node, elementName);
}

void cTowersShop::load(const Engine::cXML* node)
{
    guiUnion::load(node);
    const Engine::cXML* pageXml = nullptr;
    // Without a node or a page element, only the base widgets exist, and any earlier page is kept.
    if (node == nullptr || !node->getChild(kPageElement, pageXml))
        return;
    // The old page is destroyed before the new one is constructed, so the two never exist at once.
    m_page.reset();
    m_page = std::make_unique<cPageTower>(pageXml, this);
    applyTutorialLocks();

    // Every tab is opened once, last to first, so each page has been laid out
    // and shown before the player sees the saved one.
    const int saved = g_gameState != nullptr ? g_gameState->getInt(kLastTabKey, 0) : 0;
    // Each tab is selected while the saved key holds that tab's own index. With 4 tabs and 2
    // saved, the order is 3, 2, 1, 0; then the key goes back to 2 and tab 2 is selected again.
    for (size_t n = m_page->getSubPageCount(); n-- > 0;) {
        if (g_gameState != nullptr)
            g_gameState->setInt(kLastTabKey, static_cast<int>(n));
        m_page->selectSubPage(static_cast<unsigned>(n), true);
    }
    if (g_gameState != nullptr)
        g_gameState->setInt(kLastTabKey, saved);
    // A saved index outside the page's tabs falls back to tab 0.
    if (saved >= 0 && static_cast<size_t>(saved) < m_page->getSubPageCount())
        m_page->selectSubPage(static_cast<unsigned>(saved), true);
    else
        m_page->selectSubPage(0, true);
    // The selected tab's index is passed as the tower kind.
    towerShopLessons::onPageShown(static_cast<int>(m_page->getSelectedSubPage()));
}

void cTowersShop::lockFrom(unsigned index)
{
    if (!m_page)
        return;
    // Every sub-page from index onwards shows its lock, and every tab name from index onwards is
    // disabled: index 2 affects tabs 2 and 3.
    for (unsigned i = index; i < m_page->getSubPageCount(); ++i)
        m_page->getSubPage(i)->showLock(true);
    for (unsigned i = index; i < std::size(kTabNames); ++i)
        if (guiObject* tab = getChild(kTabNames[i]))
            tab->setEnable(false);
}

void cTowersShop::applyTutorialLocks()
{
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return;
    std::array<std::shared_ptr<cTutorial>, 4> lessons;
    for (int t = 0; t < 4; ++t)
        lessons[static_cast<size_t>(t)] =
            tutorials->getTutorial(cTutorialManager::getUpgradeShopTutorialId(t));
    // A lesson is pending when it exists, has steps and can start.
    const auto pending = [&](int t) {
        const std::shared_ptr<cTutorial>& lesson = lessons[static_cast<size_t>(t)];
        return lesson && !lesson->getSteps().empty() && lesson->canStart();
    };
    // A later lesson that exists but cannot start yet.
    const auto waiting = [&](int t) {
        const std::shared_ptr<cTutorial>& lesson = lessons[static_cast<size_t>(t)];
        return lesson && !lesson->canStart();
    };
    const auto complete = [&](int t) {
        tutorials->completeTutorial(cTutorialManager::getUpgradeShopTutorialId(t), true);
    };
    // Lessons 0 to 2 are visited in order. A lesson that is not pending is completed. At the first
    // pending lesson whose every later lesson exists but cannot start yet, all later tabs are
    // locked and the walk stops. If lesson 0 is pending and lessons 1 to 3 are waiting, tabs 1 to
    // 3 are locked.
    for (int t = 0; t < 3; ++t) {
        if (!pending(t)) {
            complete(t);
            continue;
        }
        bool allWaiting = true;
        for (int later = t + 1; later < 4; ++later)
            allWaiting = allWaiting && waiting(later);
        if (allWaiting) {
            lockFrom(static_cast<unsigned>(t + 1));
            return;
        }
    }
    // Lesson 3 is reached only when no lock was applied.
    if (!pending(3))
        complete(3);
}

void cTowersShop::openTab(unsigned index)
{
    // An index without a sub-page is logged, and nothing changes.
    if (!m_page || index >= m_page->getSubPageCount()) {
        Engine::debugPrint("(EE) The towers shop has no tower page for tab %u", index);
        return;
    }
    if (g_gameState != nullptr)
        g_gameState->setInt(kLastTabKey, static_cast<int>(index));
    m_page->selectSubPage(index, true);
    // Opening a tab clears that sub-page's attention mark.
    m_page->getSubPage(index)->clearTabAttention();
    towerShopLessons::onPageShown(static_cast<int>(index));
}

int cTowersShop::update(float dt)
{
    // The page advances only while the shop is visible, and before the base widgets do.
    if (m_page && isVisible())
        m_page->update(dt);
    const int clicked = guiUnion::update(dt);
    if (clicked == 0)
        return 0;
    const std::string& name = getChildName(clicked);
    for (unsigned i = 0; i < std::size(kTabNames); ++i)
        if (name == kTabNames[i])
            openTab(i);
    // Any click reports the shop's id, whether or not it opened a tab.
    return getId();
}

void cTowersShop::draw()
{
    // The page is drawn over the union's own widgets, and the effects are drawn over both.
    guiUnion::draw();
    if (!isVisible())
        return;
    if (m_page)
        m_page->draw();
    if (cExplodingManager* effects = getExplodingManager())
        effects->draw();
}

void cTowersShop::setActive(bool active)
{
    // "show_shop" is logged only on activation, and before the base handles it.
    if (active && Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent("show_shop");
    guiUnion::setActive(active);
}
