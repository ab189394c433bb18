// The stars shop as the other screens open it. Its pages (towers, castle and
// magic) come with the shop itself; until its layout is shipped, opening it
// logs that and shows nothing, so no screen waits behind an empty dialog.
#pragma once

#include "ui/TemplateDialog.h"

class cOwnShop : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "shop/own_shop.xml";

    cOwnShop();
    ~cOwnShop() override;

    // The clicked child's id, 0 for none; "close" closes the shop.
    int update(float dt) override;
    bool isLoaded() const { return m_loaded; }

  private:
    bool m_loaded = false;
};

// A shop that deletes itself when closed, shown; false (logged) when its
// layout is not there.
bool openOwnShop();
