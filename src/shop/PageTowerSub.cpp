// One tower kind's page of the towers shop; see PageTowerSub.h.
#include "shop/PageTowerSub.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "effects/Emitter.h"
#include "effects/Glow.h"
#include "events/Analytics.h"
#include "game/ExplodingManager.h"
#include "game/towers/TowersHierarchy.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "shop/TowerLevelButton.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/guiAnchoring.h"
#include "ui/guiImage.h"
#include "ui/guiManager.h"
#include "xml/XML.h"

#include <functional>

namespace
{

// Ids of the fixed widgets; all lie below kFirstButtonId, so update tells a level button by its id
// alone.
constexpr int kBackgroundId = 1;
constexpr int kLockId = 3;
constexpr int kGlowImageId = 4;
constexpr int kNotActiveIconId = 6;
// A frame long enough to end every fade at once.
constexpr float kSettleTime = 1000.0f;

// Set to 1 by clearTabAttention once the tab has been opened; wantsAttention reads it.
std::string tabGlowKey(int towerType)
{
    return "show_glow_upgrade_tower_tab_" + std::to_string(towerType);
}

// The nodes of the tree in pre-order: the node, branch 0's subtree, branch 1's.
void walkPreOrder(cNode* node, const std::function<void(cNode*)>& visit)
{
    // A null root or child ends that branch, so a short tree needs no special case.
    if (node == nullptr)
        return;
    visit(node);
    for (int c = 0; c < cNode::kMaxChildren; ++c)
        walkPreOrder(node->getChild(c), visit);
}

} // namespace

int cPageTowerSub::priceOfNextLevel(const cNode& node)
{
    // A list shorter than the levels starts again from its first price.
    const int count = node.getShopPriceCount();
    if (count <= 0)
        return -1;
    // The entry after the current level: with prices {10, 20, 30}, sub-level 0 costs 20, and
    // sub-level 4 takes entry 5 % 3 = 2, so 30.
    const int price = node.m_shopPrice[(node.getOpenSubLevel() + 1) % count];
    // A negative entry means not sold, like an empty list.
    return price >= 0 ? price : -1;
}

bool cPageTowerSub::wantsAttention(int towerType)
{
    // Without a game state or tutorial manager, and once the tab's key is set, the tab wants
    // nothing.
    if (g_gameState == nullptr)
        return false;
    if (g_gameState->getInt(tabGlowKey(towerType).c_str(), 0) != 0)
        return false;
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return false;
    const int id = cTutorialManager::getUpgradeShopTutorialId(towerType);
    // Otherwise the tab wants attention once its upgrade-shop tutorial is complete, when that
    // tutorial does not exist, or when it could start now.
    if (tutorials->isTutorialComplete(id))
        return true;
    const std::shared_ptr<cTutorial> tutorial = tutorials->getTutorial(id);
    return !tutorial || tutorial->canStart();
}

cPageTowerSub::cPageTowerSub(int index, const Engine::cXML* subPageXml, cPageTower* owner)
    : m_towerType(index), m_glow(std::make_unique<cGlow>(0.3f, 0.5f, 0.3f)),
      m_manager(new guiManager()), m_owner(owner)
{
    m_background = new guiImageBackground(kBackgroundId, subPageXml, "background");
    m_manager->add(m_background);
    // The glow picture, not-active icon and lock are each made only when the page's XML has them,
    // so each may stay null.
    if (childOf(subPageXml, "glow_image") != nullptr) {
        m_glowImage = new guiImage(kGlowImageId, subPageXml, "glow_image");
        m_glowImage->setVisible(false);
        m_glowImage->setEnable(false);
        m_manager->add(m_glowImage);
    }
    if (childOf(subPageXml, "not_active_icon") != nullptr) {
        m_notActiveIcon = new guiImage(kNotActiveIconId, subPageXml, "not_active_icon");
        m_manager->add(m_notActiveIcon);
    }
    if (childOf(subPageXml, "lock") != nullptr) {
        m_lock = new guiImage(kLockId, subPageXml, "lock");
        m_lock->setVisible(false);
        m_lock->setEnable(false);
        m_manager->add(m_lock);
    }

    const Engine::cXML* towers = childOf(subPageXml, "towers");
    cTowersHierarchy* hierarchy = getTowersHierarchy();
    // Level buttons are made only when the towers XML, the game state and the hierarchy all exist;
    // otherwise the page has none.
    if (towers != nullptr && g_gameState != nullptr && hierarchy != nullptr) {
        walkPreOrder(hierarchy->getRootNode(index), [&](cNode* node) {
            const int k = static_cast<int>(m_buttons.size());
            auto* button =
                new cTowerLevelButton(kFirstButtonId + k, node, towers, node->getName(), k == 0);
            button->setLevel(node->getOpenSubLevel(), false);
            m_manager->add(button);
            m_buttons.push_back(button);
            // Refused here, once: such a node shows as not for sale.
            if (node->getShopPriceCount() <= 0)
                Engine::debugPrint("(EE) Tower upgrade '%s' is not sold: \"price_shop\" of %s "
                                   "lists no price or holds a value that is not a number",
                                   node->getName().c_str(), cTowersHierarchy::kPath);
        });
        // Extras are loaded once every button exists.
        for (cTowerLevelButton* button : m_buttons)
            button->loadExtras(subPageXml);
    }

    // Everything starts hidden, and an update far longer than any fade lets each widget reach that
    // state before the first frame.
    m_manager->hideAll();
    m_manager->update(kSettleTime, nullptr);

    // Tower kind 0's tab is cleared before the checks below, so it never glows or shows the lock
    // effect.
    if (index == 0)
        clearTabAttention();
    // A tab not yet opened glows around its root until it is.
    if (wantsAttention(index) && m_glowImage != nullptr)
        m_glow->setEnabled(true);
    cExplodingManager* effects = getExplodingManager();
    const std::string effectKey = "upgrade_tower_effect_unlock_" + std::to_string(index);
    // g_gameState needs no check here because wantsAttention already returned false without it.
    // The lock effect starts only while the tab wants attention and its effect key is still 0;
    // without a lock picture its position stays default-constructed.
    if (wantsAttention(index) && g_gameState->getInt(effectKey.c_str(), 0) == 0 &&
        effects != nullptr) {
        Engine::cVector2 at;
        if (m_lock != nullptr) {
            at = m_lock->getPosition();
            anchorToScreen(m_lock->getAnchor(), at.x, at.y);
        }
        m_lockShutters = effects->createEmitter("locks_shutters", &at);
    }
}

cPageTowerSub::~cPageTowerSub()
{
    delete m_lockShutters;
    guiManager::destroy(m_manager);
}

cTowerLevelButton* cPageTowerSub::getButton(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return nullptr;
    return m_buttons[static_cast<size_t>(index)];
}

void cPageTowerSub::select(int index)
{
    if (getButton(index) == nullptr)
        return;
    m_selected = index;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(static_cast<int>(i) == index);
}

void cPageTowerSub::clearTabAttention()
{
    if (m_glowImage != nullptr) {
        m_glowImage->setVisible(false);
        m_glowImage->setEnable(false);
    }
    m_glow->setEnabled(false);
    delete m_lockShutters;
    m_lockShutters = nullptr;
    // The key is written and the game saved only the first time.
    if (g_gameState != nullptr && g_gameState->getInt(tabGlowKey(m_towerType).c_str(), 0) == 0) {
        g_gameState->setInt(tabGlowKey(m_towerType).c_str(), 1);
        g_gameState->SaveGame();
    }
}

void cPageTowerSub::showLock(bool show)
{
    if (m_lock == nullptr)
        return;
    m_lock->setVisible(show);
    m_lock->setEnable(show);
}

void cPageTowerSub::setActive(bool active, bool immediate)
{
    // A repeated call changes nothing, so the selection survives it; a real change sends the
    // selection back to the root.
    if (active == m_active)
        return;
    m_active = active;
    m_selected = 0;
    // The immediate flag is set only around showAll or hideAll, so just this change skips the fade
    // and later ones animate again.
    if (immediate) {
        for (cTowerLevelButton* button : m_buttons)
            button->setImmediate(true);
        m_background->setImmediate(true);
    }
    if (active)
        m_manager->showAll();
    else
        m_manager->hideAll();
    for (cTowerLevelButton* button : m_buttons)
        button->setImmediate(false);
    m_background->setImmediate(false);
    // Each button follows the page's state, and only the root is selected on the shown page.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setVisible(active);
        m_buttons[i]->setEnable(active);
        m_buttons[i]->setSelected(active && i == 0);
    }
    // Only the page shown keeps its selected button: every page's root sits
    // at the same place, and a hidden page's root would cover the shown one
    // and take its clicks.
    if (cTowerLevelButton* first = getButton(0); first != nullptr && active) {
        first->setVisible(true);
        first->setEnable(true);
    }
}

void cPageTowerSub::draw()
{
    m_manager->draw();
    // The glow image is hidden from the manager: it is drawn only inside the
    // glow, like the lock effect also while the page is not shown (both mark
    // the page's tab).
    if (m_glow->isEnabled() && m_glowImage != nullptr) {
        m_glow->begin();
        m_glowImage->draw();
        m_glow->end();
    }
    if (m_lockShutters != nullptr)
        m_lockShutters->draw(-1);
}

bool cPageTowerSub::update(float dt)
{
    // The manager's update returns the clicked widget's id; the glow advances every frame even
    // when nothing is clicked.
    const int clicked = m_manager->update(dt, nullptr);
    m_glow->update(dt);
    // Ids below kFirstButtonId belong to the fixed widgets; id 9 selects button 2.
    if (clicked < kFirstButtonId || getButton(clicked - kFirstButtonId) == nullptr)
        return false;
    select(clicked - kFirstButtonId);
    return true;
}

int cPageTowerSub::indexOf(const cNode* node) const
{
    // Linear search; a node outside this kind's tree, or null, gives -1.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->getNode() == node)
            return static_cast<int>(i);
    return -1;
}

bool cPageTowerSub::buySelected()
{
    cTowerLevelButton* button = getSelectedButton();
    cNode* node = button != nullptr ? button->getNode() : nullptr;
    if (node == nullptr || g_gameState == nullptr)
        return false;
    // A complete or unavailable node is refused before the price is read.
    if (node->getOpenSubLevel() >= node->getLastSubLevel() || !isTowerNodeAvailable(node))
        return false;
    // An empty price list was refused when the page was built.
    const int price = priceOfNextLevel(*node);
    if (price < 0)
        return false;
    const int stars = g_gameState->getStars();
    if (stars < price)
        return false;
    // Stars are taken before the upgrade is applied; applyUpgrade then saves the game with both.
    g_gameState->setStars(stars - price);
    applyUpgrade(*node);
    return true;
}

void cPageTowerSub::applyUpgrade(cNode& node)
{
    if (cGameSoundManager* sounds = cGameSoundManager::instance())
        sounds->play("money_din", false);
    const int before = node.getOpenSubLevel();
    // The report gets the level before the purchase.
    reportTowerUpgrade(m_towerType, node.getName().c_str(), before);
    const int level = before + 1;
    node.setOpenSubLevel(level);
    cTowerLevelButton* button = getSelectedButton();
    button->setLevel(level, true);
    // The level is stored under the kind and the button's pre-order index, which matches this node
    // because buySelected upgrades the selected button's node.
    g_gameState->setInt(formatStateKeyIntInt(kTowerLevelSublevel, m_towerType, m_selected).c_str(),
                        level);
    if (level >= node.getLastSubLevel()) {
        // The first branch takes the selection, else the second, else the
        // completed node keeps it.
        int next = -1;
        for (int c = 0; c < cNode::kMaxChildren; ++c) {
            const int child = indexOf(node.getChild(c));
            if (child < 0)
                continue;
            // Every child found in this tree plays its unlock animation as its parent completes.
            m_buttons[static_cast<size_t>(child)]->playUnlock();
            if (next < 0)
                next = child;
        }
        select(next >= 0 ? next : m_selected);
    }
    // One save covers the spent stars and the stored level.
    g_gameState->SaveGame();
}
