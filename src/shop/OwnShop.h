// The stars shop: a dialog with two tabs, the tower upgrades ("tower_shop", a
// cTowersShop) and the castle upgrades and spells ("castle_page", a
// cCastleAndMagicShop). Its content is built from kLayoutPath each time it
// is shown from the hidden state and deleted each time it is hidden, so a tab
// keeps nothing between two openings but what it wrote into the player
// state. It always opens on the towers tab.
//
// The castle tab ("castle") is shown only once the player has reached the
// mission that opens the castle or the magic shop; until then
// "lock_castle_btn" stands in its place and explains itself with a hint.
// "close" leaves with the disappear effect; "continue" goes on to the next
// mission. In a battle the shop swaps the info panel's lives and waves for
// its stars panel while it is shown.
#pragma once

#include "ui/TemplateDialog.h"

#include <memory>

struct sTabGroup;

class cOwnShop : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "shop/own_shop.xml";
    static constexpr const char* kTowersPage = "tower_shop";
    static constexpr const char* kCastlePage = "castle_page";
    static constexpr const char* kCastleTab = "castle";
    static constexpr const char* kCastleLock = "lock_castle_btn";
    static constexpr int kCastleLockHint = 20;

    cOwnShop();
    // Releases the tabs' layouts from the resource cache.
    ~cOwnShop() override;

    // The shop's own id when a child was clicked, else 0.
    int update(float dt) override;
    void setVisible(bool visible) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    // Rebuilds the content when the shop was hidden; a shop whose layout is
    // missing is not shown at all (logged).
    void show() override;
    // Deletes the content.
    void hide() override;
    void reload() override;

    // Shows the shop when it is hidden, then the page of that name.
    void openPage(const std::string& pageName);
    // Whether the player has reached the castle or the magic shop.
    static bool isCastleTabOpen();
    const sTabGroup& getTabs() const { return *m_tabs; }

  private:
    void updateCastleLock();
    // Points the guide's arrow at the castle tab until it was opened, once the
    // towers tab's buy lesson is over.
    void updateCastleArrow();
    void sendBattlePanelCommands(bool visible);

    std::unique_ptr<sTabGroup> m_tabs;
    bool m_loaded = false;
};

// Opens a new shop that deletes itself when closed; every screen opens the
// shop this way. False (logged) when its layout is missing.
bool openOwnShop();
