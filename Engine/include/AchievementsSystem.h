// The engine's achievements system: the names of the game's achievements,
// registered once at start in id order. The engine creates it with its other
// services; progress delegates and their synchronisation with the profile
// come with the achievements themselves.
#pragma once

#include "Singleton.h"

#include <string>
#include <vector>

namespace Engine
{

class cAchievementsSystem : public cSingleton<cAchievementsSystem>
{
  public:
    cAchievementsSystem() = default;

    // Registers a name; a name registered before is not listed twice.
    void addAchievement(const std::string& name);
    const std::vector<std::string>& getAchievements() const { return m_names; }

  private:
    std::vector<std::string> m_names;
};

} // namespace Engine
