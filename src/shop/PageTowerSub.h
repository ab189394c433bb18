// One tower kind's page of the towers shop: its background, the level
// buttons of the kind's upgrade tree (ids 7 upward, in the tree's pre-order),
// the tab's lock and attention pictures, and the purchase of the selected
// node's next sub-level.
//
// The nodes are the tower hierarchy's: a purchase raises the node's level in
// place and stores it under "tower_%d_level_%d_sublevel", so the next battle's
// towers (built from the same hierarchy) get it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cEmitter;
class cGlow;
class cNode;
class cPageTower;
class cTowerLevelButton;
class guiImage;
class guiImageBackground;
class guiManager;

class cPageTowerSub
{
  public:
    // The first level button's id; button k of the pre-order walk has id k + 7.
    static constexpr int kFirstButtonId = 7;

    // index: the tower kind (0 archer, 1 flame, 2 balista, 3 mage).
    cPageTowerSub(int index, const Engine::cXML* subPageXml, cPageTower* owner);
    cPageTowerSub(const cPageTowerSub&) = delete;
    cPageTowerSub& operator=(const cPageTowerSub&) = delete;
    virtual ~cPageTowerSub();

    virtual void setActive(bool active, bool immediate);
    virtual void draw();
    // Returns whether a level button was clicked in this frame.
    virtual bool update(float dt);

    // Buys the selected node's next sub-level with stars; false when nothing
    // was bought (the node is complete, locked, refused, or the stars are
    // short).
    bool buySelected();
    // The tab was opened: its glow and lock effect stop for good. Until
    // then a tab that wants attention glows around its root.
    void clearTabAttention();
    void showLock(bool show);

    bool isActive() const { return m_active; }
    int getTowerType() const { return m_towerType; }
    int getSelectedIndex() const { return m_selected; }
    int getButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // Null for an index outside the buttons.
    cTowerLevelButton* getButton(int index) const;
    cTowerLevelButton* getSelectedButton() const { return getButton(m_selected); }
    // Selects exactly that button; an index outside the buttons is ignored.
    void select(int index);
    guiImage* getLock() const { return m_lock; }
    cGlow* getGlow() const { return m_glow.get(); }

    // The star price of the node's next sub-level: the "price_shop" entry
    // after the current level, wrapping round a list shorter than the levels.
    // -1 when the list gives no number (empty or not numeric) or the price
    // is negative: the node is not sold.
    static int priceOfNextLevel(const cNode& node);
    // Whether the tab of that tower kind still wants the player's attention.
    static bool wantsAttention(int towerType);

  private:
    // The pre-order index of a node of this kind's tree; -1 when it is not in it.
    int indexOf(const cNode* node) const;
    void applyUpgrade(cNode& node);

    bool m_active = false;
    int m_towerType;
    int m_selected = 0;
    std::unique_ptr<cGlow> m_glow;
    guiManager* m_manager;
    guiImageBackground* m_background = nullptr;
    cPageTower* m_owner;
    guiImage* m_lock = nullptr;
    guiImage* m_glowImage = nullptr;
    guiImage* m_notActiveIcon = nullptr;
    cEmitter* m_lockShutters = nullptr;
    std::vector<cTowerLevelButton*> m_buttons;
};
