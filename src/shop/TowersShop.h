// The towers tab of the stars shop: four tab buttons, one per tower kind, over
// the upgrade page that shows the chosen kind's tree and sells its levels.
#pragma once

#include "ui/guiUnion.h"

#include <memory>

class cPageTower;

class cTowersShop : public guiUnion
{
  public:
    explicit cTowersShop(int id);
    ~cTowersShop() override;

    void draw() override;
    int update(float dt) override;
    void load(const Engine::cXML* node) override;
    void setActive(bool active) override;

    cPageTower* getPage() const { return m_page.get(); }

  private:
    std::unique_ptr<cPageTower> m_page;
};
