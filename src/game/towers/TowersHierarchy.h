// The tower upgrade trees read from "game/towers_hierarchy.xml". Until towers
// exist the trees stay empty, and so saved tower levels have nothing to apply to.
#pragma once

namespace Engine
{
class cXML;
}

class cTowersHierarchy
{
  public:
    static constexpr const char* kPath = "game/towers_hierarchy.xml";

    explicit cTowersHierarchy(const Engine::cXML* /*document*/) {}
    cTowersHierarchy(const cTowersHierarchy&) = delete;
    cTowersHierarchy& operator=(const cTowersHierarchy&) = delete;
    virtual ~cTowersHierarchy() = default;

    // Applies the saved tower levels of the player state.
    virtual void applySavedLevels() {}
};
