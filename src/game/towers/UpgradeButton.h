// The price button of the tower pop-up that offers one upgrade of a tower:
// to the next sub-level of its own node or to one of the node's branches. It
// shows the perk icon of the offered node (frame 0 while enabled, 1 while
// disabled), the upgrade cost on its price background, and greys itself out
// while the in-battle money does not cover the cost. A tower with the
// free-upgrade flag shows no price (the button keeps its last one).
#pragma once

#include "ui/PriceButton.h"

#include <memory>

class cNode;
class cTowerBase;
class gfxAnimation2;
class guiImage;

class cUpgradeButton : public cPriceButton
{
  public:
    // The button's element is the child `childName` of parent; its child
    // "price_back" is the price background.
    cUpgradeButton(int id, const Engine::cXML* parent, const char* childName);
    ~cUpgradeButton() override;

    // Both required; a missing one changes nothing.
    void setNode(cNode* node, cTowerBase* tower);
    cNode* getNode() const { return m_node; }
    cTowerBase* getTower() const { return m_tower; }
    gfxAnimation2* getPerkIcon() const { return m_perkIcon; }

    // 0 without a node or tower.
    int update(float dt) override;
    void draw() override;

  private:
    gfxAnimation2* m_perkIcon = nullptr;
    std::unique_ptr<guiImage> m_priceBack;
    cNode* m_node = nullptr;
    cTowerBase* m_tower = nullptr;
};
