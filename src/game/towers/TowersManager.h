// The towers of one battle: built, upgraded, repaired and sold for the
// in-battle money (through cGame::payBattleMoney), updated and drawn, kept as
// ruins once destroyed, searched by enemies for a tower to attack, fed by the
// clicks on the field (places open the buy menu, towers the tower pop-up) and
// saved into and restored from the battle save. The battle makes one manager
// with its level model and deletes it when the battle ends.
//
// The tower pop-up and the buy menu have their own code; the manager drives
// them through the two small interfaces below. Without them a click on a
// place or a tower selects nothing (towers are still built through
// requestBuild).
#pragma once

#include "effects/EmitterGroups.h"
#include "game/BattleSaveFormat.h"
#include "math/Vector2.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cGlow;
class cHealthBar;
class cNode;
class cTowerBase;
class cTowerPlace;
class cWorld;
class gfxSprite;

// The tower pop-up as the manager sees it.
class iTowerInfo
{
  public:
    virtual ~iTowerInfo() = default;
    // Shows the pop-up for that tower; null closes it.
    virtual void show(cTowerBase* tower) = 0;
    // The tower shown, or null while closed.
    virtual cTowerBase* getTower() const = 0;
    // One frame while open. Returns the id of the widget that took the
    // pointer (0 none); `consumed` tells whether the pop-up used the input.
    virtual int update(float dt, bool& consumed) = 0;
    // The range display under the towers.
    virtual void drawRange() = 0;
    virtual void draw() = 0;
};

// The buy-tower menu as the manager sees it.
class iBuyMenu
{
  public:
    virtual ~iBuyMenu() = default;
    virtual void show(cTowerPlace* place, const Engine::cVector2& at) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The place the menu was opened at.
    virtual cTowerPlace* getPlace() const = 0;
    // One frame while open: the tower type chosen (-1 none); `consumed`
    // tells whether the menu used the input.
    virtual int update(float dt, bool& consumed) = 0;
    // After a purchase: the place's bonus as a floating text.
    virtual void floatBonusText() = 0;
    virtual void draw() = 0;
};

// The element of game/towers.xml for that type and node: "towers" / group of
// the type ("tower_a" .. "tower_d", "tower_on_base") / child named with the
// node's tower name, or for type 4 with castleLook. Null when absent.
const Engine::cXML* findTowerDescription(const Engine::cXML* towersFile, int type,
                                         const cNode* node, const std::string& castleLook = "");
// A new tower from game/towers.xml (through the resource manager). For type 4
// castleLook names the look ("level_0" .. "level_2").
std::unique_ptr<cTowerBase> createTower(int type, cNode* node, cTowerPlace* place,
                                        const std::string& castleLook = "");

// The ruin a destroyed tower leaves in a world: the child of the towers
// file's "dead_tower" named with the world type's ruin name. Null when there
// is none, which is logged once per call naming the file and the name.
const Engine::cXML* findRuinSprite(const Engine::cXML* towersFile, const std::string& ruinName);

class cTowersManager
{
  public:
    static constexpr const char* kTowersPath = "game/towers.xml";

    explicit cTowersManager(cWorld* world);
    cTowersManager(const cTowersManager&) = delete;
    cTowersManager& operator=(const cTowersManager&) = delete;
    ~cTowersManager();

    void setTowerInfo(std::unique_ptr<iTowerInfo> info);
    void setBuyMenu(std::unique_ptr<iBuyMenu> menu);
    iTowerInfo* getTowerInfo() const { return m_info.get(); }
    iBuyMenu* getBuyMenu() const { return m_menu.get(); }

    // Deletes every tower and ruin, closes the pop-up and the menu.
    void clear();
    // The current world's ruin (findRuinSprite); none when the world has none.
    void loadDeadTowerSprite();
    const gfxSprite* getRuinSprite() const { return m_ruinSprite.get(); }

    // Builds a tower of that type on the place when the money covers the
    // root's first price. False when it cannot (no root, no place, a place
    // with a standing tower, not enough money).
    bool requestBuild(int type, cTowerPlace* place);
    // Adds a built tower (paid for) and deletes the ruin under it.
    cTowerBase* buildTower(std::unique_ptr<cTowerBase> tower);
    // Upgrades to node (the tower's own node: the next sub-level; a branch:
    // a new tower replacing it) when the money covers the cost. Returns the
    // tower that stands afterwards, null when nothing was done.
    cTowerBase* requestUpgrade(cTowerBase* tower, cNode* node);
    cTowerBase* upgradeTower(cTowerBase* tower, cNode* node);
    // Spends what money there is, up to the repair cost. False when nothing
    // was paid.
    bool repairTower(cTowerBase* tower);
    // Refunds the sell price and deletes a live tower. False when the tower is
    // not a live tower of this manager.
    bool sellTower(cTowerBase* tower);

    // One simulation step.
    void update(float dt);
    void drawPlatformsAndRuins();
    void drawTowers();
    void drawPopups();

    // The tower an enemy at p attacks: live, hittable, within the range
    // ellipse (vertical half-axis 0.7 x range) and the sector of halfSector
    // degrees around direction (radians; compared as the shortest signed
    // difference, so the sector crosses the +-pi seam). Each tower that
    // passes shrinks the ellipse to its distance; the last one is chosen.
    cTowerBase* findTowerForEnemy(const Engine::cVector2& p, float range, float direction,
                                  float halfSectorDegrees) const;
    bool isTowerAlive(const cTowerBase* tower, bool liveOnly = false) const;
    bool isInfoOpen() const;
    void closeInfo();
    void setMagicMode(bool on);
    // Resurrection: a ruin back to the live towers.
    void reviveTower(cTowerBase* tower);
    bool hasRuins() const { return !m_ruins.empty(); }
    // The resurrection spell at a point: the ruin nearest to it within the
    // radius (the first of equals) stands again with that share of its
    // health, immortal for the seconds. False when no ruin is that close.
    bool resurrectRuinNear(const Engine::cVector2& point, float radius, float healthFraction,
                           float immortalSeconds);
    // The repair spell: every live tower heals rate x its maximum health a
    // second for that long.
    void startHealing(float rate, float seconds);
    // Deletes the live towers within 5 of any of the points on both axes.
    void removeTowersAt(const std::vector<Engine::cVector2>& points);
    // The tower the upgrade lesson points at: of the live towers ready for an
    // upgrade and within the lessons' area, the one furthest right, starting
    // from the given one (the earlier of equals); null when given null.
    cTowerBase* findReadyTowerForTutorial(cTowerBase* tower) const;

    // The towers and ruins of the battle save. A record whose node or place
    // cannot be found is skipped (logged); the others are rebuilt.
    void save(std::vector<sSavedTower>& towers, std::vector<sSavedTower>& ruins) const;
    void load(const std::vector<sSavedTower>& towers, const std::vector<sSavedTower>& ruins);

    const std::list<std::unique_ptr<cTowerBase>>& getTowers() const { return m_towers; }
    const std::list<std::unique_ptr<cTowerBase>>& getRuins() const { return m_ruins; }
    // Whether every tower built in this battle was of type 0, counting those
    // sold or destroyed since and the ruins of a resumed battle.
    bool isOnlyFirstType() const { return m_onlyFirstType; }
    // Whether a tower was built in this battle at all (on the same terms).
    bool hasBuiltTowers() const { return m_builtAny; }

  private:
    void addTower(std::unique_ptr<cTowerBase> tower);
    const std::vector<cTowerBase*>& searchOrder() const;
    void showInfo(cTowerBase* tower);
    void playSound(const char* name) const;
    void playEffect(const cTowerBase& tower, const char* key) const;
    std::unique_ptr<cTowerBase> rebuild(const sSavedTower& saved) const;

    cWorld* m_world = nullptr;
    float m_selectionRadiusSq = 2500.0f;
    std::list<std::unique_ptr<cTowerBase>> m_towers;
    std::list<std::unique_ptr<cTowerBase>> m_ruins;
    // The live towers in list order for the enemies' search, with their
    // positions' x and y; made again at the next search after m_towers
    // changed or a tower moved.
    mutable std::vector<cTowerBase*> m_searchOrder;
    mutable std::vector<float> m_searchX;
    mutable std::vector<float> m_searchY;
    // The towers' places in that list sorted by their y, with their x and y,
    // so that a search reads only the band of y it can reach; a tower whose
    // y is not a number is in no band and every search tests it.
    mutable std::vector<uint32_t> m_byY;
    mutable std::vector<float> m_byYX;
    mutable std::vector<float> m_byYY;
    mutable std::vector<uint32_t> m_unsortedY;
    // The places a search tests, in list order (kept to allocate nothing).
    mutable std::vector<uint32_t> m_candidates;
    mutable uint64_t m_searchMoves = 0;
    mutable bool m_searchOrderStale = true;
    std::unique_ptr<iTowerInfo> m_info;
    std::unique_ptr<iBuyMenu> m_menu;
    std::unique_ptr<gfxSprite> m_ruinSprite;
    // The guns' effects of a drawing pass, drawn by effect and layer.
    cEmitterGroups m_gunEffects;
    std::unique_ptr<cGlow> m_glow;
    // The towers' status bars; only a battle with its resources draws them.
    std::unique_ptr<cHealthBar> m_healthBar;
    bool m_onlyFirstType = true;
    bool m_builtAny = false;
};
