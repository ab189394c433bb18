// The towers tab's upgrade page; see PageTower.h.
#include "shop/PageTower.h"

#include "Platform.h"
#include "common/gfxSprite.h"
#include "events/AchievementRules.h"
#include "game/towers/TowersHierarchy.h"
#include "shop/PageTowerSub.h"
#include "shop/TowerLevelButton.h"
#include "shop/TowerShopLessons.h"
#include "system/GameState.h"
#include "ui/PriceButton.h"
#include "ui/ToolTip.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <algorithm>
#include <array>

namespace
{

// Sub-levels bought per tower kind: every node's bought levels, less the
// root's first level, which every player has.
std::array<int, 4> countTowerUpgrades()
{
    // Each kind's tree is walked with an explicit stack; null children are pushed and dropped when
    // popped, and a null hierarchy leaves every count 0.
    std::array<int, 4> upgrades{};
    const cTowersHierarchy* hierarchy = getTowersHierarchy();
    if (hierarchy == nullptr)
        return upgrades;
    for (int type = 0; type < 4; ++type) {
        int count = 0;
        std::vector<const cNode*> pending{hierarchy->getRootNode(type)};
        while (!pending.empty()) {
            const cNode* node = pending.back();
            pending.pop_back();
            if (node == nullptr)
                continue;
            // A node at open sub-level s adds s + 1: a root at 0 and a child at 1 give 3, so the
            // kind counts 2.
            count += node->getOpenSubLevel() + 1;
            for (int c = 0; c < cNode::kMaxChildren; ++c)
                pending.push_back(node->getChild(c));
        }
        // A null root's count of 0 is clamped here rather than giving -1.
        upgrades[static_cast<size_t>(type)] = std::max(count - 1, 0);
    }
    return upgrades;
}

// The price glows through the price button; the picture glows through the
// button under it, so the whole button reads as the thing to press.
void setBuyGlow(cPriceButton& button, bool on)
{
    button.setGlow(on);
    // The qualified call runs guiButton's own setGlow, so the override and the base's version both
    // change.
    button.guiButton::setGlow(on);
}

} // namespace

cPageTower::cPageTower(const Engine::cXML* pageXml, guiObject* holder)
    : m_manager(new guiManager()), m_holder(holder)
{
    m_infoTitle = new guiText(0, pageXml, "info_title");
    m_infoDescription = new guiText(0, pageXml, "info_description");
    m_infoUnavailable = new guiText(0, pageXml, "info_unavailable");
    m_buyButton = new cPriceButton(kBuyButtonId, pageXml, "btn_buy_tower");
    m_manager->add(m_infoTitle);
    m_manager->add(m_infoDescription);
    m_manager->add(m_infoUnavailable);
    m_manager->add(m_buyButton);

    const Engine::cXML* pages = nullptr;
    if (pageXml != nullptr && pageXml->getChild("pages", pages)) {
        unsigned index = 0;
        // Sub-pages follow the children of "pages" in document order, and each one's position
        // becomes its tower kind.
        for (const auto& [name, child] : pages->children()) {
            if (index >= kMaxSubPages) {
                Engine::debugPrint("(EE) The towers shop page has more than %u tower pages; "
                                   "\"%s\" and the rest are left out",
                                   kMaxSubPages, name.c_str());
                break;
            }
            m_subPages.push_back(
                std::make_unique<cPageTowerSub>(static_cast<int>(index), child.get(), this));
            ++index;
        }
    }
}

cPageTower::~cPageTower()
{
    // Leaving the blocker list first stops it from querying a page whose widgets are about to go.
    unregister();
    m_subPages.clear();
    guiManager::destroy(m_manager);
}

cPageTowerSub* cPageTower::getSubPage(unsigned index) const
{
    return index < m_subPages.size() ? m_subPages[index].get() : nullptr;
}

void cPageTower::unregister()
{
    // The flag drops even without a list, so a later shown-dialog event can register the page
    // again.
    if (hasBlockerScreens())
        getBlockerScreens().remove(this);
    m_registered = false;
}

void cPageTower::selectSubPage(unsigned index, bool immediate)
{
    if (index >= m_subPages.size()) {
        Engine::debugPrint("(EE) The towers shop has no tower page %u (it has %u)", index,
                           static_cast<unsigned>(m_subPages.size()));
        return;
    }
    m_selected = index;
    for (size_t i = 0; i < m_subPages.size(); ++i)
        m_subPages[i]->setActive(i == index, immediate);
    refreshInfo();
    // A zero-length update runs the frame's checks, such as a pending hint, without advancing
    // time.
    update(0.0f);
}

void cPageTower::refreshInfo()
{
    cPageTowerSub* page = getSubPage(m_selected);
    cTowerLevelButton* button = page != nullptr ? page->getSelectedButton() : nullptr;
    cNode* node = button != nullptr ? button->getNode() : nullptr;
    // With no node to show, the texts and buy button keep what they last showed.
    if (node == nullptr)
        return;
    const int level = node->getOpenSubLevel();
    const int last = node->getLastSubLevel();
    m_infoTitle->setVisible(true);
    m_infoDescription->setVisible(true);
    m_infoTitle->setText(button->getTitle());
    m_infoDescription->setText(button->getDescription(&level));

    // -1 means not sold: the button gets price 0 and the node counts as unavailable. A price of 30
    // with 25 stars leaves the button shown below the last level but disabled.
    const int price = cPageTowerSub::priceOfNextLevel(*node);
    const bool sold = price >= 0;
    m_buyButton->setPrice(std::max(price, 0));
    const bool available = isTowerNodeAvailable(node) && sold;
    bool affordable = true;
    if (g_gameState != nullptr)
        affordable = g_gameState->getStars() >= price;
    m_buyButton->setEnable(available && affordable);
    // At the last sub-level an available node hides both the button and the unavailable text.
    m_buyButton->setVisible(available && level < last);
    m_infoUnavailable->setVisible(!available);
    // Achievements are checked on every refresh, from a fresh walk of all four trees.
    checkTowerUpgradeAchievements(countTowerUpgrades());
}

void cPageTower::update(float dt)
{
    if (m_buyHintDue)
        showBuyHint();
    for (const auto& page : m_subPages)
        if (page->update(dt))
            refreshInfo();
    if (m_manager->update(dt, nullptr) != kBuyButtonId)
        return;
    // The first press ends the nudge for good, even when the purchase below fails: the key set
    // here keeps onEvent from lighting it again.
    setBuyGlow(*m_buyButton, false);
    unregister();
    if (g_gameState != nullptr)
        g_gameState->setInt(towerShopLessons::kBuyNudgeKey, 1);
    cPageTowerSub* page = getSubPage(m_selected);
    if (page != nullptr && page->buySelected()) {
        refreshInfo();
        // The lesson hears only of a purchase that spent stars.
        towerShopLessons::onLevelBought(static_cast<int>(m_selected));
    }
}

void cPageTower::draw()
{
    m_manager->draw();
    for (const auto& page : m_subPages)
        page->draw();
}

void cPageTower::onEvent(const cShowDialogEvent& event)
{
    if (!event.shown)
        return;
    // Every shown dialog clears the glow; it is lit again only while the nudge key is 0.
    setBuyGlow(*m_buyButton, false);
    if (g_gameState == nullptr || g_gameState->getInt(towerShopLessons::kBuyNudgeKey, 0) != 0)
        return;
    setBuyGlow(*m_buyButton, true);
    // m_dialog is replaced only by the first event after the page was unregistered.
    if (!m_registered) {
        getBlockerScreens().push_back(this);
        m_registered = true;
        m_dialog = event.dialog;
    }
    // The hint is asked for at the page's next update: the tool tip drops
    // every request on this same event, and whether it hears the event
    // before or after this page depends on where the two live in memory.
    m_buyHintDue = true;
}

void cPageTower::showBuyHint()
{
    m_buyHintDue = false;
    if (cToolTip* tips = getToolTip()) {
        // The tip points at the sprite's top: the screen position less the hotspot's y.
        Engine::cVector2 at = m_buyButton->getScreenPosition();
        if (gfxSprite* sprite = m_buyButton->getCurrentSprite())
            at.y -= static_cast<float>(sprite->getHotspot()->y);
        tips->showTip(kBuyHint, at, false, true);
    }
}

void cPageTower::getAllowedRects(std::vector<Engine::cRect>& rects)
{
    gfxSprite* sprite = m_buyButton->getCurrentSprite();
    if (sprite == nullptr)
        return;
    const Engine::cVector2 at = m_buyButton->getScreenPosition();
    const Engine::cPoint* hotspot = sprite->getHotspot();
    // The rectangle is the sprite's drawn box: at (100, 200), with hotspot (40, 20) and 80 by 40
    // drawn, it spans (60, 180) to (140, 220).
    const float left = at.x - static_cast<float>(hotspot->x);
    const float top = at.y - static_cast<float>(hotspot->y);
    rects.emplace_back(left, top, left + static_cast<float>(sprite->drawnWidth()),
                       top + static_cast<float>(sprite->drawnHeight()));
}

bool cPageTower::isBlockerActive()
{
    // Any of these checks lets presses through; the page blocks only when none holds.
    if (!m_registered || !m_buyButton->isVisible() || !m_buyButton->isEnabled())
        return false;
    if (g_gameState == nullptr || g_gameState->getStars() <= 0)
        return false;
    if (m_holder != nullptr && !m_holder->isVisible())
        return false;
    // Without a dialogs manager the top-dialog check is skipped.
    if (const cDialogsManager* dialogs = getDialogsManager()) {
        const std::vector<cTemplateDialog*>& stack = dialogs->getStack();
        if (stack.empty() || stack.back() != m_dialog)
            return false;
    }
    return true;
}
