/*
 * Implements the buy-tower button over guiButtonEx: each update picks the look from battle money
 * against price, presses are handled here instead of by the base button, and enable requests reach
 * the base only while unlocked.
 */
#include "game/towers/BuyTowerButton.h"

#include "Conversions.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"

int getBattleMoney()
{
    return g_gameState != nullptr ? g_gameState->getGameMoney() : 0;
}

cBuyTowerButton::cBuyTowerButton(int id, const Engine::cXML* parent, const char* childName)
    : guiButtonEx(id, parent, childName)
{
}

cBuyTowerButton::~cBuyTowerButton() = default;

int cBuyTowerButton::update(float dt)
{
    // This runs every frame, so the look follows the money as it changes; money equal to the price
    // counts as enough.
    setState(getBattleMoney() < m_price ? 1 : 0);
    return guiButtonEx::update(dt);
}

bool cBuyTowerButton::handlePress(bool pressed)
{
    if (!m_hover)
        return false;
    // Only a release that follows a press over the button plays the sound; with m_hover false the
    // pressed state is left untouched.
    if (m_pressed && !pressed) {
        cGameSoundManager* sounds = cGameSoundManager::instance();
        if (!m_clickSound.empty() && sounds != nullptr)
            sounds->play(m_clickSound, false);
    }
    m_pressed = pressed;
    updateSprite();
    return pressed;
}

void cBuyTowerButton::setEnable(bool enabled)
{
    if (m_locked)
        return;
    guiButtonEx::setEnable(enabled);
}

void cBuyTowerButton::setPrice(int price)
{
    m_price = price;
    setCaption(toWString(price), 0);
}
