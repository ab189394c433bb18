// The towers tab of the stars shop: four tab buttons, one per tower kind
// ("btntower_a" archer .. "btntower_d" mage), over the upgrade page
// ("page_towers") that shows the chosen kind's tree and sells its levels.
//
// Tabs of kinds whose upgrade lesson still waits behind an earlier kind's are
// locked. The page's widgets are placed on the screen by their own anchors,
// not inside the tab's box.
#pragma once

#include "ui/guiUnion.h"

#include <memory>

class cPageTower;

class cTowersShop : public guiUnion
{
  public:
    // Tab button names, in tower-kind order.
    static constexpr const char* kTabNames[4] = {"btntower_a", "btntower_b", "btntower_c",
                                                 "btntower_d"};

    explicit cTowersShop(int id);
    ~cTowersShop() override;

    // The union, the page, then every fire-and-forget effect, so the shop's
    // effects lie on top.
    void draw() override;
    // Returns the tab's own id when a child was clicked, else 0.
    int update(float dt) override;
    // Builds the tabs and the page, applies the lesson locks and opens the
    // tab the player saw last.
    void load(const Engine::cXML* node) override;
    // Reports "show_shop" when the tab is activated.
    void setActive(bool active) override;
    // The page is built by load, not by the widget factory.
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;

    cPageTower* getPage() const { return m_page.get(); }
    // Locks the tabs from that index on: their pages show the lock, their
    // buttons are disabled.
    void lockFrom(unsigned index);

  private:
    void applyTutorialLocks();
    void openTab(unsigned index);

    std::unique_ptr<cPageTower> m_page;
};
