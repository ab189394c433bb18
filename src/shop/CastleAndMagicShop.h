// The castle-and-magic tab of the stars shop: a page of castle upgrades and a
// page of spells, switched by tab buttons. Each page is opened by reaching the
// mission the app settings name for it ("mission_to_open_castle_shop",
// "mission_to_open_magic_shop"); the tab shows the castle page when it is
// open, else the spell page.
//
// Layout of the tab element: "castle_page" and "magic_page" (the pages, each
// with a "trigger" naming its tab button) and the tab buttons.
#pragma once

#include "ui/guiUnion.h"

#include <memory>
#include <string>

struct sTabGroup;

class cCastleAndMagicShop : public guiUnion
{
  public:
    static constexpr const char* kCastleDialogLayout = "castle/castle_dialog.xml";
    static constexpr const char* kCastlePageLayout = "castle/castle_page.xml";
    static constexpr const char* kMagicPageLayout = "castle/magic_page.xml";
    static constexpr const char* kCastlePage = "castle_page";
    static constexpr const char* kMagicPage = "magic_page";
    // The guide's hint that points at this tab's button in the own shop.
    static constexpr const char* kGuideHint = "own_shop_castle_and_magic_tab";
    // Set to 1 in the profile once the tab has been opened.
    static constexpr const char* kWasOpenKey = "was_castle_and_magic_tab_open";

    explicit cCastleAndMagicShop(int id);
    // Releases the pages' layouts from the resource cache.
    ~cCastleAndMagicShop() override;

    // Selects the page of a clicked tab button; the own shop's "close" and
    // "continue" are left to it. Returns its own id after a click.
    int update(float dt) override;
    // Builds the pages and the tab group from the tab's layout element.
    void load(const Engine::cXML* node) override;
    // Opening the tab clears the guide's arrow to it, enables the tab
    // buttons of the pages that are open and selects one of them.
    void setActive(bool active) override;
    // "castle_page" and "magic_page" make the two pages.
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;

    const sTabGroup& getTabs() const { return *m_tabs; }

  private:
    std::unique_ptr<sTabGroup> m_tabs;
};
