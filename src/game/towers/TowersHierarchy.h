// The tower upgrade trees of game/towers_hierarchy.xml: one tree per tower
// type (0 archer, 1 flame, 2 balista, 3 mage, 4 the tower on the castle),
// each node holding a tower's parameters for each of its sub-levels and up to
// two upgrade branches. One hierarchy lives at a time; it is rebuilt at the
// start and at every profile load so the sub-levels the profile bought apply,
// which deletes every node: nobody keeps a node pointer across a profile load.
//
// Child order: the XML layer hands children sorted by element name (byte
// order), equal names in document order. Roots and branches follow that
// order, so the shipped file gives every root the same element name and every
// branch the same element name: the types and branches then follow the
// document.
//
// The file is refused whole (no roots at all, `isValid` false, one "(EE)" line
// naming the file and the fault) when a node has more than two branches, when
// there are fewer or more than five roots, when "sub_levels" is not 1 to 3
// (the per-sub-level lists hold three values), when a per-unit list holds
// a negative or out-of-range number, or when a chain of upgrades runs deeper
// than cNode::kMaxDepth. The battle does not start on a refused
// hierarchy.
#pragma once

#include "game/towers/Array.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

// One node of a tower's upgrade tree.
class cNode
{
  public:
    // The per-sub-level lists hold three values; a node has 1 to 3 sub-levels.
    static constexpr int kMaxSubLevels = 3;
    static constexpr int kUnitIds = 9;
    static constexpr int kMaxChildren = 2;
    // Upgrade chains longer than this are a fault of the file (and would run
    // the recursive reading and queries deep).
    static constexpr int kMaxDepth = 16;

    // Reads the node and, recursively, its branches. A fault is appended to
    // `error` (empty when the node and its subtree are sound).
    cNode(const Engine::cXML& element, cNode* parent, int depth, float sellCoefficient,
          float repairCoefficient, std::string& error);
    cNode(const cNode&) = delete;
    cNode& operator=(const cNode&) = delete;
    virtual ~cNode();

    // Branch 0 or 1; null for another index or a missing branch.
    cNode* getChild(int index) const;
    cNode* getParent() const { return m_parent; }
    int getDepth() const { return m_depth; }

    // Money spent to bring a tower to sub-level s of this node from nothing:
    // prices 0..s of this node plus the parent's total at its last sub-level.
    int getTotalPrice(int subLevel) const;
    // This node when its name matches, else the first match in branch 0's
    // subtree, then branch 1's; null when none.
    cNode* findByName(const std::string& name);
    // For s > 0 the experience at s - 1; for s <= 0 the parent's experience at
    // its last sub-level, or 0 for a root.
    float getExperienceThreshold(int subLevel) const;
    // Row sub-level (clamped to the three rows), element unit id (wrapped to
    // 0..8, also for negative ids).
    float getHitCoefficient(int subLevel, int unitId) const;
    const cArray<float, 9>& getHitTable(int subLevel) const;
    // Entries 9 x sub-level + 0..8 of the explosion coefficients.
    void getExplosionTable(int subLevel, cArray<float, 9>& out) const;
    // The slow a hit imposes on that unit id: factor 1 and time 0 when the
    // unit is not slowed.
    void getSlow(int unitId, int subLevel, float& factor, float& time) const;
    float getSlowProbability(int subLevel) const { return m_slowProbability[subLevel]; }

    int getLastSubLevel() const { return m_lastSubLevel; }
    // The highest sub-level bought in the shop; -1 when none.
    int getOpenSubLevel() const { return m_openSubLevel; }
    void setOpenSubLevel(int subLevel) { m_openSubLevel = subLevel; }
    int getShopButtonId() const { return m_shopButtonId; }
    // How many star prices "price_shop" gives (at most kMaxSubLevels); the
    // shop refuses to sell a node that lists fewer than its sub-levels.
    int getShopPriceCount() const { return m_shopPriceCount; }
    void setShopButtonId(int id) { m_shopButtonId = id; }
    const std::string& getName() const { return m_name; }
    const std::string& getIconName() const { return m_iconName; }

    // Per-sub-level values; the index wraps around the three values.
    cArray<int, 3> m_price;
    cArray<int, 3> m_repairPrice;
    cArray<int, 3> m_sellPrice;
    cArray<int, 3> m_shopPrice;
    cArray<float, 3> m_experience;
    cArray<float, 3> m_attackSpeed;
    cArray<float, 3> m_attackRadius;
    cArray<float, 3> m_health;
    cArray<float, 3> m_slow;
    cArray<float, 3> m_slowTime;
    cArray<float, 3> m_slowProbability;
    cArray<float, 9> m_slowUnits;
    std::vector<cArray<float, 9>> m_hitCoefficients;
    cArray<float, 3> m_dotDamage;
    cArray<float, 3> m_dotTime;
    cArray<float, 3> m_antitankChance;
    cArray<unsigned int, 9> m_antitankUnits;
    cArray<float, 3> m_wireChance;
    cArray<unsigned int, 9> m_wireUnits;
    cArray<float, 3> m_explodeDamage;
    cArray<float, 3> m_explodeChance;
    cArray<int, 3> m_explodeOnDistance;
    cArray<unsigned int, 9> m_explodeUnits;
    cArray<float, 27> m_explosionCoefficients;
    cArray<float, 3> m_killChance;
    cArray<float, 3> m_critChance;
    cArray<float, 3> m_critFactor;
    cArray<unsigned int, 3> m_planes;

  private:
    void readValues(const Engine::cXML& element, std::string& error);

    std::unique_ptr<cNode> m_children[kMaxChildren];
    cNode* m_parent = nullptr;
    int m_shopButtonId = 0;
    int m_depth = 0;
    int m_openSubLevel = -1;
    int m_lastSubLevel = kMaxSubLevels - 1;
    int m_shopPriceCount = 0;
    std::string m_name;
    std::string m_iconName;
};

class cTowersHierarchy
{
  public:
    static constexpr const char* kPath = "game/towers_hierarchy.xml";
    // Types 0 to 3 stand on the field, 4 on the castle.
    static constexpr int kTypes = 5;

    // Reads the "towers" element of the document. Null, no "towers" or a
    // refused file: no roots. `source` names the file in the log line.
    explicit cTowersHierarchy(const Engine::cXML* root, const std::string& source = kPath);
    cTowersHierarchy(const cTowersHierarchy&) = delete;
    cTowersHierarchy& operator=(const cTowersHierarchy&) = delete;
    virtual ~cTowersHierarchy();

    // Reads every node's bought sub-level from the player state; every root
    // counts as bought at sub-level 0. Nothing without a player state.
    virtual void loadShopLevels();

    // The root of that type; null when there is none.
    cNode* getRootNode(int type) const;
    size_t getRootCount() const { return m_roots.size(); }
    // True when the file was read and holds the five trees.
    bool isValid() const { return m_valid; }
    // Why the file was refused; empty when it was not.
    const std::string& getError() const { return m_error; }

    float getSellCoefficient() const { return m_sellCoefficient; }
    float getRepairCoefficient() const { return m_repairCoefficient; }

    // The sell and repair coefficients lie within 0 and this: selling never
    // pays more than the tower cost, a repair never costs more than building
    // it again. Another value refuses the file.
    static constexpr float kMaxCoefficient = 1.0f;

  private:
    void readCoefficient(const Engine::cXML& towers, const char* name, float& value);

    std::vector<std::unique_ptr<cNode>> m_roots;
    float m_sellCoefficient = 1.0f;
    float m_repairCoefficient = 1.0f;
    bool m_valid = false;
    std::string m_error;
};

// The one hierarchy, or null before the first load.
cTowersHierarchy* getTowersHierarchy();
// Builds a new hierarchy from the file, replacing the previous one.
void loadTowersHierarchy();
void releaseTowersHierarchy();
