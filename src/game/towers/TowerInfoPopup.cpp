/*
 * The pop-up over a selected tower: show fills its upgrade, repair and sell buttons from the
 * tower's upgrade node and lessons, update follows the tower each frame and sends pressed buttons
 * to the towers manager, and draw refreshes prices before drawing the widgets at the tower's
 * clamped screen anchor. show is the single place where buttons are re-laid out; update calls it
 * again when the tower dies or becomes ready for upgrade. The guide hints and glows of the repair
 * and upgrade lessons are set in updateHints on each show. A shared flag owned by the pop-up lets
 * a pending sale dialog tell whether the pop-up still exists.
 */
#include "game/towers/TowerInfoPopup.h"

#include "Platform.h"
#include "Trace.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/PointerInput.h"
#include "common/gfxSprite.h"
#include "game/towers/PopupAnchor.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerLessons.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/UpgradeButton.h"
#include "help/GameGuide.h"
#include "help/TutorialManager.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "ui/SimpleDialog.h"
#include "ui/guiManager.h"
#include "xml/XML.h"

#include <memory>

namespace
{

// What the scripted runs check: the money after a repair or a sale.
void traceMoney(const char* what)
{
    // Without game state nothing is traced.
    if (g_gameState != nullptr)
        Engine::traceEvent("money", std::string(what) + " left " +
                                        std::to_string(g_gameState->getGameMoney()));
}

bool isOpen(const cNode* node)
{
    // A null child counts as closed, so a leaf node has no open branch.
    return node != nullptr && node->getOpenSubLevel() >= 0;
}

// From start, on along the single open branch while there is exactly one.
cNode* furthestOpen(cNode* start)
{
    cNode* node = start;
    for (;;) {
        cNode* left = node->getChild(0);
        cNode* right = node->getChild(1);
        const bool leftOpen = isOpen(left);
        // Stops when both children are open or both closed, so a fork or a dead end ends the walk;
        // e.g. A with only child B open, and B with two open children, gives B.
        if (leftOpen == isOpen(right))
            return node;
        node = leftOpen ? left : right;
    }
}

// The lesson when it is live and not yet at its final step.
std::shared_ptr<cTutorial> runningLesson(int id)
{
    cTutorialManager* tutorials = getTutorialManager();
    std::shared_ptr<cTutorial> lesson =
        tutorials != nullptr ? tutorials->findTutorial(id) : nullptr;
    // A lesson already at its final step counts as finished, so it gets no hint.
    return lesson && lesson->getStep() != lesson->getFinalStep() ? lesson : nullptr;
}

// The guide leaves a hint of this pop-up's that no longer applies.
void hideHint(const char* hint)
{
    // Only this pop-up's hint is hidden, leaving any other hint the guide shows untouched.
    if (g_gameGuide != nullptr && g_gameGuide->getHint() == hint)
        g_gameGuide->hide();
}

} // namespace

cTowerInfo::cTowerInfo(cTowersManager* manager)
    : m_manager(manager), m_widgets(new guiManager(), &guiManager::destroy)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kPath) : nullptr;
    // A missing layout still reaches load, which then builds nothing: the pop-up works without any
    // widgets.
    if (layout == nullptr)
        Engine::debugPrintString(std::string("(WW:cTowerInfo) no ") + kPath);
    load(layout);
    // The layout is released right after load, so everything the pop-up needs from it is read
    // there.
    if (layout != nullptr)
        Engine::releaseXml(layout);
}

cTowerInfo::cTowerInfo(cTowersManager* manager, const Engine::cXML* layout)
    : m_manager(manager), m_widgets(new guiManager(), &guiManager::destroy)
{
    load(layout);
}

cTowerInfo::~cTowerInfo()
{
    *m_alive = false;
    // A guide arrow still aimed at this pop-up is hidden so it does not point at a destroyed
    // object.
    if (g_gameGuide != nullptr && g_gameGuide->getArrow().getTarget() == this)
        g_gameGuide->hide();
}

void cTowerInfo::load(const Engine::cXML* layout)
{
    if (layout == nullptr)
        return;
    arrayFromString(m_border, layout->getAttribute("border_delta"));
    m_rangeSprite = std::make_unique<gfxSprite>(layout, "range");
    const Engine::cXML* gui = nullptr;
    // Without a "gui" child no button exists; m_repair and m_sell stay null and each use checks
    // them.
    if (!layout->getChild("gui", gui) || gui == nullptr)
        return;
    // Buttons are found later by these ids through the widget manager.
    m_widgets->add(new cUpgradeButton(kUpgradeLeft, gui, "btnupgrade_l"));
    m_widgets->add(new cUpgradeButton(kUpgradeCentre, gui, "btnupgrade_c"));
    m_widgets->add(new cUpgradeButton(kUpgradeRight, gui, "btnupgrade_r"));
    // The commander button, picture and list need the commanders storage,
    // which this platform does not have.
    m_repair = new cPriceButton(kRepair, gui, "btnrepair");
    m_widgets->add(m_repair);
    m_sell = new cPriceButton(kSell, gui, "btnsell");
    m_widgets->add(m_sell);
}

cUpgradeButton* cTowerInfo::getUpgradeButton(int id) const
{
    // Ids outside the three upgrade ids give null, and so does a widget with that id that is not
    // an upgrade button.
    return id >= kUpgradeLeft && id <= kUpgradeRight
               ? dynamic_cast<cUpgradeButton*>(m_widgets->find(id))
               : nullptr;
}

Engine::cVector2 cTowerInfo::getAnchor() const
{
    if (m_tower == nullptr)
        return {};
    return clampToScreen(fieldToScreen(m_tower->getPosition()), m_border);
}

void cTowerInfo::offer(int id, cNode* node)
{
    cUpgradeButton* button = getUpgradeButton(id);
    // A missing button or node leaves that button hidden and disabled as show left it.
    if (button == nullptr || node == nullptr)
        return;
    button->setVisible(true);
    button->setEnable(true);
    button->setNode(node, m_tower);
}

void cTowerInfo::show(cTowerBase* tower)
{
    // updateHints runs before the early return, so closing the pop-up also clears its glows and
    // guide hints.
    m_tower = tower != nullptr && tower->getHealth() > 0.0f ? tower : nullptr;
    updateHints();
    if (m_tower == nullptr)
        return;
    // Every upgrade button is hidden first; offer shows again only the ones chosen below.
    for (int id = kUpgradeLeft; id <= kUpgradeRight; ++id)
        if (cUpgradeButton* button = getUpgradeButton(id)) {
            button->setVisible(false);
            button->setEnable(false);
        }
    if (m_sell != nullptr)
        m_sell->setVisible(!m_tower->isFirstTower());
    if (m_repair != nullptr)
        m_repair->setVisible(true);

    const bool free = m_tower->hasFreeUpgrade();
    // Remembered so update can tell when a tower becomes ready while the pop-up is open; with the
    // free-upgrade flag it stays false.
    m_upgradeReady = !free && m_tower->isReadyForUpgrade();
    cNode* node = m_tower->getNode();
    // Two targets fill the left and right buttons, a single one the centre button.
    if (free && !m_tower->isAtLastUpgrade()) {
        cNode* first = nullptr;
        cNode* second = nullptr;
        getMaxUpgradeTargets(first, second);
        if (first != nullptr && second != nullptr) {
            offer(kUpgradeLeft, first);
            offer(kUpgradeRight, second);
        } else if (first != nullptr || second != nullptr) {
            offer(kUpgradeCentre, first != nullptr ? first : second);
        } else {
            Engine::debugPrintString("cann't find upgrade path");
        }
    } else if (m_upgradeReady && node != nullptr) {
        // Sub-levels left in the current node are bought with the centre button; at the last one
        // the choice moves to the node's open children.
        if (m_tower->getSubLevel() < node->getLastSubLevel()) {
            offer(kUpgradeCentre, node);
        } else {
            cNode* left = node->getChild(0);
            cNode* right = node->getChild(1);
            if (isOpen(left) && isOpen(right)) {
                offer(kUpgradeLeft, left);
                offer(kUpgradeRight, right);
            } else if (isOpen(left) || isOpen(right)) {
                offer(kUpgradeCentre, isOpen(left) ? left : right);
            }
        }
    }
}

void cTowerInfo::getMaxUpgradeTargets(cNode*& out1, cNode*& out2) const
{
    if (m_tower == nullptr) {
        Engine::debugPrintString("wrong tower for max upgrade");
        return;
    }
    cNode* node = m_tower->getNode();
    // On these returns the out parameters are left as they were, so callers start them at null, as
    // show does.
    if (node == nullptr || m_tower->isAtLastUpgrade())
        return;
    // The node's own open sub-level is compared, not the tower's, so the node itself is the target
    // while it has open sub-levels left.
    if (node->getOpenSubLevel() < node->getLastSubLevel()) {
        out1 = node;
        return;
    }
    if (isOpen(node->getChild(0)))
        out1 = furthestOpen(node->getChild(0));
    if (isOpen(node->getChild(1)))
        out2 = furthestOpen(node->getChild(1));
}

void cTowerInfo::updateHints()
{
    // The repair and upgrade lessons take their second steps here: the
    // button glows and the guide points at it. Without a lesson on, none of
    // them glows.
    m_arrowWidget = nullptr;
    const std::shared_ptr<cTutorial> repair = runningLesson(towerlessons::kRepairLesson);
    // The repair hint needs health below 50 percent.
    const bool repairHint = m_tower != nullptr && repair && m_tower->getHealthPercent() < 50;
    if (repairHint) {
        towerlessons::setStep(*repair, towerlessons::kGlowButtonStep);
        // When both lessons hint, the upgrade block below runs last and the guide's arrow ends on
        // the centre upgrade button.
        m_arrowWidget = m_repair;
        if (cGameGuide* guide = getGameGuide())
            guide->showAtObject(towerlessons::kRepairButtonHint, this, false);
    } else {
        hideHint(towerlessons::kRepairButtonHint);
    }
    if (m_repair != nullptr)
        m_repair->setGlow(repairHint);

    const std::shared_ptr<cTutorial> upgrade = runningLesson(towerlessons::kUpgradeLesson);
    const bool upgradeHint = m_tower != nullptr && upgrade && m_tower->isReadyForUpgrade();
    if (upgradeHint) {
        towerlessons::setStep(*upgrade, towerlessons::kGlowButtonStep);
        // The arrow aims at the centre button even when the upgrade is offered on the left and
        // right ones.
        m_arrowWidget = getUpgradeButton(kUpgradeCentre);
        if (cGameGuide* guide = getGameGuide())
            guide->showAtObject(towerlessons::kUpgradeButtonHint, this, false);
    } else {
        hideHint(towerlessons::kUpgradeButtonHint);
    }
    setUpgradeGlow(upgradeHint);
}

void cTowerInfo::setUpgradeGlow(bool on)
{
    for (int id = kUpgradeLeft; id <= kUpgradeRight; ++id)
        if (cUpgradeButton* button = getUpgradeButton(id))
            button->setGlow(on);
}

Engine::cVector2 cTowerInfo::getArrowPosition()
{
    if (m_arrowWidget == nullptr)
        return {};
    // Widget positions are relative to the anchor, as setOffsetAll places them.
    return getAnchor() + m_arrowWidget->getPosition();
}

int cTowerInfo::update(float dt, bool& consumed)
{
    // A tower that became ready while shown gets its buttons rebuilt; the widgets skip input for
    // that frame.
    if (m_tower != nullptr && !m_upgradeReady && !m_tower->hasFreeUpgrade() &&
        m_tower->isReadyForUpgrade()) {
        show(m_tower);
        return 0;
    }
    if (m_tower == nullptr)
        return 0;
    if (m_tower->getHealth() <= 0.0f) {
        show(nullptr);
        return 0;
    }
    // The offset is set before update so hit tests use this frame's anchor.
    m_widgets->setOffsetAll(getAnchor());
    const int id = m_widgets->update(dt, &consumed);
    // Only a change of the pointer acts, so a held press does not repeat the button's action each
    // frame.
    if (!hasInputChanged(0))
        return -1;
    switch (id) {
    case kUpgradeLeft:
    case kUpgradeCentre:
    case kUpgradeRight:
        if (cUpgradeButton* button = getUpgradeButton(id); button != nullptr && m_manager)
            m_manager->requestUpgrade(m_tower, button->getNode());
        setUpgradeGlow(false);
        break;
    case kRepair:
        // The lesson completes on the press, even when repairTower then fails; the money is traced
        // only after a repair that succeeded.
        towerlessons::complete(towerlessons::kRepairLesson);
        if (m_repair != nullptr)
            m_repair->setGlow(false);
        if (m_manager != nullptr && m_manager->repairTower(m_tower))
            traceMoney("repaired");
        break;
    case kSell:
        confirmSale();
        break;
    default:
        break;
    }
    return id;
}

void cTowerInfo::confirmSale()
{
    // The dialog sells the tower it was opened for, whatever the pop-up shows
    // when "ok" comes, and only while that tower still stands: a tower sold,
    // destroyed or replaced by its upgrade meanwhile is not sold, nor a new
    // tower that happens to be built at the same address.
    cTowerBase* tower = m_tower;
    // The place and node are captured so an upgraded or rebuilt tower at the same address is told
    // apart.
    const cTowerPlace* place = tower->getPlace();
    const cNode* node = tower->getNode();
    const std::weak_ptr<bool> alive = m_alive;
    auto* dialog = new cSimpleDialog(kSaleConfirmationPath);
    dialog->setDeleteOnClose(true);
    dialog->setCommand("ok", [this, alive, dialog, tower, place, node] {
        if (!alive.expired() && m_manager != nullptr && m_manager->isTowerAlive(tower, true) &&
            tower->getPlace() == place && tower->getNode() == node && m_manager->sellTower(tower))
            traceMoney("sold");
        // The pop-up closes after "ok" whether or not the sale happened, but only while it still
        // exists.
        if (!alive.expired())
            show(nullptr);
        dialog->close(false);
    });
    dialog->show();
    Engine::traceEvent("dialog", kSaleConfirmationPath);
}

void cTowerInfo::drawRange()
{
    if (m_tower == nullptr || !m_rangeSprite)
        return;
    const int width = m_rangeSprite->drawnWidth();
    if (width <= 0) {
        Engine::debugPrintString("(WW:cTowerInfo) range sprite of width 0 not drawn");
        return;
    }
    // The sprite's width spans the range's diameter: range 100 with a 50-pixel sprite gives scale
    // 4 across and 2.8 down, a flattened ellipse.
    const float scale = 2.0f * m_tower->getRange() / static_cast<float>(width);
    const Engine::cVector2 at = m_tower->getShotOrigin();
    m_rangeSprite->draw(at.x, at.y, 0.0f, scale, scale * 0.7f);
}

void cTowerInfo::draw()
{
    if (m_tower == nullptr)
        return;
    if (m_repair != nullptr) {
        const int cost = m_tower->getRepairCost();
        m_repair->setPrice(cost);
        // At zero repair cost the repair button is hidden and disabled.
        m_repair->setVisible(cost > 0);
        m_repair->setEnable(cost > 0);
    }
    if (m_sell != nullptr)
        m_sell->setPrice(m_tower->getSellPrice());
    // The anchor is applied again on each draw, since the tower's screen position may have moved
    // since update.
    m_widgets->setOffsetAll(getAnchor());
    m_widgets->draw();
}
