// The price button (see PriceButton.h).
#include "ui/PriceButton.h"

#include "Conversions.h"
#include "common/gfxFont.h"
#include "common/gfxSprite.h"
#include "system/GameState.h"
#include "ui/guiButtonGlow.h"
#include "xml/XML.h"

namespace
{

// The in-battle money of the player state; none (0) before it exists.
int playerMoney()
{
    // Before the player state exists the money is 0. With the money check on, any price of 1 or
    // more then disables the button.
    return g_gameState != nullptr ? g_gameState->getGameMoney() : 0;
}

cPriceButton::tMoneySource g_moneySource = playerMoney;

} // namespace

void cPriceButton::setMoneySource(tMoneySource source)
{
    // Passing null puts back the player-state reader.
    g_moneySource = source != nullptr ? source : playerMoney;
}

cPriceButton::cPriceButton(int id, const Engine::cXML* parent, const char* childName)
    : guiButtonEx(id, parent, childName), m_priceGlow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
{
    // Without the child element the button has no price font, and setPrice then only stores the
    // number.
    if (const Engine::cXML* child = childOf(parent, childName))
        load(child);
}

cPriceButton::~cPriceButton() = default;

void cPriceButton::load(const Engine::cXML* node)
{
    if (const Engine::cXML* price = childOf(node, "price")) {
        m_priceFont = std::make_unique<gfxFont>(price);
        m_textBefore = price->getAttribute("string_before");
        m_textAfter = price->getAttribute("string_after");
    }
    // A fresh glow object replaces any earlier one, so a glow turned on with setGlow does not
    // survive a later load.
    m_priceGlow = std::make_unique<cGlow>(0.5f, 0.9f, 0.5f);
}

void cPriceButton::setPrice(int price)
{
    // For example, -5 and 0 both store 0, and 7 stores 7.
    m_price = price < 1 ? 0 : price;
    if (!m_priceFont)
        return;
    std::u16string before, after;
    m_priceFont->localize(before, m_textBefore);
    m_priceFont->localize(after, m_textAfter);
    // The shown text is the localized before-text, then the number in decimal, then the localized
    // after-text.
    m_priceFont->setText(before + toWString(m_price) + after);
}

int cPriceButton::getPrice()
{
    return m_price;
}

void cPriceButton::setMoneyCheck(int check)
{
    m_moneyCheck = check;
}

void cPriceButton::setGlow(bool on)
{
    m_priceGlow->setEnabled(on);
}

bool cPriceButton::isGlowing() const
{
    return m_priceGlow->isEnabled();
}

void cPriceButton::getHintPosition(Engine::cVector2& out)
{
    gfxSprite* sprite = getCurrentSprite();
    if (sprite == nullptr)
        return;
    // drawnWidth: the width truncated, times the scale, truncated.
    const int scaledWidth = sprite->drawnWidth();
    // Example: position (100, 50), hotspot (20, 10) and drawnWidth 41. 41 / 2 is 20 in integer
    // division, so x = 100 - 20 + 20 = 100 and y = 50 - 10 = 40, before the anchor and the offset
    // are applied.
    float x = sprite->getPosition()->x - float(sprite->getHotspot()->x) + float(scaledWidth / 2);
    float y = sprite->getPosition()->y - float(sprite->getHotspot()->y);
    sprite->applyAnchor(x, y);
    out = Engine::cVector2(x, y) + m_offset;
}

int cPriceButton::update(float dt)
{
    const int result = guiButtonEx::update(dt);
    // The glow advances after the base update. The base update's result is returned unchanged.
    m_priceGlow->update(dt);
    return result;
}

void cPriceButton::draw()
{
    // begin and end bracket both the button and the price text, so both are drawn with the glow.
    m_priceGlow->begin();
    if (m_moneyCheck != 0) {
        const int money = g_moneySource();
        // This is checked every frame: the button is enabled exactly while the money is at least
        // the price, so a price of 0 is always enabled. updateSprite makes the picture follow the
        // new state in this same frame.
        setEnable(money >= m_price);
        updateSprite();
    }
    guiButtonEx::draw();
    gfxSprite* sprite = getCurrentSprite();
    if (sprite != nullptr && m_priceFont) {
        Engine::cVector2 at = m_offset + *sprite->getPosition();
        sprite->applyAnchor(at.x, at.y);
        // The font's own position counts from the anchored sprite position plus the offset.
        m_priceFont->draw(at + *m_priceFont->getPosition());
    }
    m_priceGlow->end();
}
