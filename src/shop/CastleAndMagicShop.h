// The castle-and-magic tab of the stars shop: a page of castle upgrades and a
// page of spells, switched by tab buttons. Each page is opened by reaching the
// mission the app settings name for it.
#pragma once

#include "ui/guiUnion.h"

#include <memory>
#include <string>

struct sTabGroup;

class cCastleAndMagicShop : public guiUnion
{
  public:
    static constexpr const char* kCastlePageLayout = "castle/castle_page.xml";
    static constexpr const char* kMagicPageLayout = "castle/magic_page.xml";

    explicit cCastleAndMagicShop(int id);
    ~cCastleAndMagicShop() override;

    // Builds the pages and the tab group from the tab's layout element.
    void load(const Engine::cXML* node) override;

  private:
    std::unique_ptr<sTabGroup> m_tabs;
};
