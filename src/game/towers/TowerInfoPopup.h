// The pop-up over a tower the player clicked: up to three upgrade buttons
// (one per upgrade path), a repair button with the repair cost and a sell
// button with the sell price, whose sale asks for confirmation first. While
// open it shows the tower's range as an ellipse under the towers. The towers
// manager owns one pop-up and switches it between towers.
//
// Layout game/towerinfo.xml: "border_delta" (left, right, top, bottom margins
// that keep the pop-up on screen), the sprite "range", and "gui" with
// "btnupgrade_l", "btnupgrade_c", "btnupgrade_r", "btnrepair" and "btnsell".
// A layout's commander button, picture and list ("btncommander",
// "imgcommander", "commanders_list") need the commanders storage, which this
// platform does not have: they are not built, so they neither show nor take
// clicks.
#pragma once

#include "game/towers/Array.h"
#include "game/towers/TowersManager.h"
#include "help/Tutorial.h"
#include "math/Vector2.h"

#include <memory>

class cNode;
class cPriceButton;
class cTowerBase;
class cUpgradeButton;
class gfxSprite;
class guiManager;
class guiObject;

class cTowerInfo : public iTowerInfo, public iArrowPosition
{
  public:
    static constexpr const char* kPath = "game/towerinfo.xml";
    static constexpr const char* kSaleConfirmationPath = "game/confirmation_sell.xml";
    enum eButton : int {
        kUpgradeLeft = 1,
        kUpgradeCentre = 2,
        kUpgradeRight = 3,
        kRepair = 4,
        kSell = 5,
    };

    // Reads the layout through the resource manager. The manager is the
    // pop-up's owner, which upgrades, repairs and sells.
    explicit cTowerInfo(cTowersManager* manager);
    // Reads the given layout (may be null: a pop-up without widgets).
    cTowerInfo(cTowersManager* manager, const Engine::cXML* layout);
    cTowerInfo(const cTowerInfo&) = delete;
    cTowerInfo& operator=(const cTowerInfo&) = delete;
    ~cTowerInfo() override;

    // Fills the pop-up for a tower; null, or a tower without health, closes it.
    void show(cTowerBase* tower) override;
    cTowerBase* getTower() const override { return m_tower; }
    // The id of the button pressed in this frame, 0 for none or when the
    // pop-up closed, -1 when the pointer did not change in this frame.
    int update(float dt, bool& consumed) override;
    void drawRange() override;
    void draw() override;

    // The anchor plus the position of the widget the game guide points at;
    // (0, 0) without one.
    Engine::cVector2 getArrowPosition() override;
    void setUpgradeGlow(bool on);
    // The upgrade targets of a tower with the free-upgrade flag: its own node
    // while it has open sub-levels left, else the furthest open node along
    // each open branch.
    void getMaxUpgradeTargets(cNode*& out1, cNode*& out2) const;

    // The tower on screen, held inside the border margins.
    Engine::cVector2 getAnchor() const;
    cUpgradeButton* getUpgradeButton(int id) const;
    cPriceButton* getRepairButton() const { return m_repair; }
    cPriceButton* getSellButton() const { return m_sell; }
    guiManager* getWidgets() const { return m_widgets.get(); }
    guiObject* getArrowWidget() const { return m_arrowWidget; }

  private:
    void load(const Engine::cXML* layout);
    void offer(int id, cNode* node);
    void updateHints();
    void confirmSale();

    cTowersManager* m_manager = nullptr;
    cTowerBase* m_tower = nullptr;
    cPriceButton* m_repair = nullptr;
    cPriceButton* m_sell = nullptr;
    std::unique_ptr<gfxSprite> m_rangeSprite;
    cArray<float, 4> m_border;
    std::unique_ptr<guiManager, void (*)(guiManager*)> m_widgets;
    bool m_upgradeReady = false;
    guiObject* m_arrowWidget = nullptr;
    // Lets a sale confirmation that outlives the pop-up know it is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
