// The upgrade price button of the tower pop-up (see UpgradeButton.h).
#include "game/towers/UpgradeButton.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "common/gfxAnimation2.h"
#include "common/gfxFont.h"
#include "game/Perks.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersHierarchy.h"
#include "system/GameState.h"
#include "ui/guiImage.h"
#include "xml/XML.h"

cUpgradeButton::cUpgradeButton(int id, const Engine::cXML* parent, const char* childName)
    : cPriceButton(id, parent, childName)
{
    setMoneyCheck(1);
    const Engine::cXML* element = nullptr;
    const Engine::cXML* back = nullptr;
    // The price background is built only when the button's element exists and has a "price_back"
    // child; otherwise m_priceBack stays empty and draw skips it.
    if (parent != nullptr && childName != nullptr && parent->getChild(childName, element) &&
        element != nullptr && element->getChild("price_back", back))
        m_priceBack = std::make_unique<guiImage>(0, element, "price_back");
}

cUpgradeButton::~cUpgradeButton() = default;

void cUpgradeButton::setNode(cNode* node, cTowerBase* tower)
{
    if (node == nullptr || tower == nullptr) {
        Engine::debugPrint("wrong node or tower");
        return;
    }
    m_node = node;
    m_tower = tower;
    // Without g_perks, or when no icon matches the node's icon name, m_perkIcon is null and draw
    // shows no icon.
    m_perkIcon = g_perks != nullptr ? g_perks->getGameIcon(node->getIconName().c_str()) : nullptr;
}

int cUpgradeButton::update(float dt)
{
    if (m_node == nullptr || m_tower == nullptr) {
        Engine::debugPrint("updating not configured cUpgradeButton");
        return 0;
    }
    // A free upgrade leaves the price untouched, so getPrice keeps the last cost set.
    if (!m_tower->hasFreeUpgrade())
        setPrice(m_tower->getUpgradeCost(m_node));
    return cPriceButton::update(dt);
}

void cUpgradeButton::draw()
{
    // Without a game state the money counts as 0, so any price above 0 disables the button.
    const int money = g_gameState != nullptr ? g_gameState->getGameMoney() : 0;
    setEnable(money >= getPrice());
    updateSprite();
    gfxSprite* sprite = getCurrentSprite();
    // The sprite's position, run through its anchor, becomes the origin for the icon, price
    // background and price text.
    Engine::cVector2 at = m_offset;
    if (sprite != nullptr) {
        at += *sprite->getPosition();
        sprite->applyAnchor(at.x, at.y);
    }
    if (m_perkIcon != nullptr) {
        m_perkIcon->setFrame(isEnabled() ? 0 : 1);
        const Engine::cVector2 icon = at + *m_perkIcon->getPosition();
        m_perkIcon->draw(icon.x, icon.y, 0.0f, 1.0f, 0.0f);
    }
    guiButtonEx::draw();
    if (m_tower != nullptr && m_tower->hasFreeUpgrade())
        return;
    if (m_priceBack) {
        // The background's own position is offset only for this draw and then restored, so the
        // offsets do not pile up from frame to frame.
        const Engine::cVector2 own = m_priceBack->getPosition();
        m_priceBack->setPosition(at + own);
        m_priceBack->draw();
        m_priceBack->setPosition(own);
    }
    if (gfxFont* font = getPriceFont())
        font->draw(at + *font->getPosition());
}
