// A button of the buy-tower menu: one tower kind with the battle money it
// costs. It shows its second look (state group 1) while the money does not
// cover the price, reports a click on the press itself rather than on the
// release (a tap chooses at once), and a button whose kind is still locked by
// the missions stays disabled whatever the menu asks of it.
#pragma once

#include "ui/guiButtonEx.h"

class cBuyTowerButton : public guiButtonEx
{
  public:
    cBuyTowerButton(int id, const Engine::cXML* parent, const char* childName);
    ~cBuyTowerButton() override;

    int update(float dt) override;
    // A press over the button is the click; the release after it only plays
    // the click sound. No action listeners run.
    bool handlePress(bool pressed) override;
    // Ignored while locked.
    void setEnable(bool enabled) override;

    // Stores the price and shows it as the first caption.
    void setPrice(int price);
    int getPrice() const { return m_price; }
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

  private:
    int m_price = 0;
    bool m_locked = false;
};

// The in-battle money of the player state; 0 without one.
int getBattleMoney();
