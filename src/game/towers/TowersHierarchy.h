// The tower upgrade trees of game/towers_hierarchy.xml: one object, rebuilt
// from the file at the start and at every profile load so the sub-levels the
// profile bought apply. This holds what the start and the player state use:
// the file's selling and repair coefficients; the node trees with their
// per-level parameters and prices come with the hierarchy's own code.
#pragma once

namespace Engine
{
class cXML;
}

class cTowersHierarchy
{
  public:
    static constexpr const char* kPath = "game/towers_hierarchy.xml";

    // Reads the "towers" element of the document (none: coefficients 0).
    explicit cTowersHierarchy(const Engine::cXML* root);
    virtual ~cTowersHierarchy() = default;

    // Applies the sub-levels bought in the shop, kept in the profile.
    virtual void loadShopLevels() {}

    float getSellCoefficient() const { return m_sellCoefficient; }
    float getRepairCoefficient() const { return m_repairCoefficient; }

  private:
    float m_sellCoefficient = 0.0f;
    float m_repairCoefficient = 0.0f;
};

// The one hierarchy, or null before the first load.
cTowersHierarchy* getTowersHierarchy();
// Builds a new hierarchy from the file, replacing the previous one.
void loadTowersHierarchy();
void releaseTowersHierarchy();
