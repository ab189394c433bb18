// A button that shows a price next to its picture (layout child "price": a
// font element with "string_before" and "string_after") and can grey itself
// out while the in-battle money does not cover the price. It glows on request.
#pragma once

#include "ui/guiButtonEx.h"

#include <memory>
#include <string>

class gfxFont;

class cPriceButton : public guiButtonEx
{
  public:
    // Where the in-battle money is read; the player state's unless replaced
    // (tests), null restores it.
    using tMoneySource = int (*)();
    static void setMoneySource(tMoneySource source);

    cPriceButton(int id, const Engine::cXML* parent, const char* childName);
    ~cPriceButton() override;

    // Loads only the price part (the button part is the constructor's).
    void load(const Engine::cXML* node) override;
    int update(float dt) override;
    void draw() override;

    // Below 1 counts as 0.
    virtual void setPrice(int price);
    virtual int getPrice();
    virtual void setMoneyCheck(int check);
    virtual void setGlow(bool on);
    bool isGlowing() const;
    // The middle of the current picture's top edge on screen; untouched
    // without a current picture.
    virtual void getHintPosition(Engine::cVector2& out);

    gfxFont* getPriceFont() const { return m_priceFont.get(); }

  private:
    int m_price = 0;
    int m_moneyCheck = 0;
    std::unique_ptr<gfxFont> m_priceFont;
    std::unique_ptr<cGlow> m_priceGlow;
    std::u16string m_textBefore;
    std::u16string m_textAfter;
};
