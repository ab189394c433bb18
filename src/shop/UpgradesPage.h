// One page of the castle-and-magic tab: a row of icons of one kind (castle
// upgrades or spells), the selected icon's name and description, and the buy
// button with the next level's price, or the locked text when the level
// cannot be bought yet.
//
// Layout of the page element: "buy_button_start_text" (string id of the text
// before the price); "icon" elements, one per upgrade or spell; children
// "icon_description", "icon_name", "levelup_description" (texts),
// "buy_button" and "buy_button_disable" (buttons).
//
// Icons come from the layout, so the page holds whatever it was given: an
// icon whose tag names nothing, or a second icon of the same kind, is left
// out with a logged line, and a missing icon leaves its slot empty, which the
// page skips (the first icon present is selected instead).
#pragma once

#include "ui/guiUnion.h"

#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

template <typename T> class cUpgradesPage : public guiUnion
{
  public:
    cUpgradesPage(int id, const Engine::cXML* node);
    ~cUpgradesPage() override;

    // Enables the buy button by the stars, buys on its click and moves the
    // selection to a clicked icon.
    int update(float dt) override;
    // "icon" makes an icon of the page's kind.
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;

    // Shows the selected icon's texts and the buy button of its state.
    virtual void showSelected();

    // The icon of a type; null for an empty slot or a type out of range.
    T* getIcon(unsigned type) const;
    // The selected icon; null when the page has none.
    T* getSelectedIcon() const;
    void select(unsigned type);

  private:
    std::vector<T*> m_icons;
    std::u16string m_buyText;
    unsigned m_selected = 0;
    // The selected icon's price as last shown: levels change only through
    // this page's purchases, which show the selection again.
    int m_price = 0;
};

class cCastleUpgradeIcon;
class cMagicIcon;
extern template class cUpgradesPage<cCastleUpgradeIcon>;
extern template class cUpgradesPage<cMagicIcon>;
