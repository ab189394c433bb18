#include "AchievementsSystem.h"

#include <algorithm>

namespace Engine
{

void cAchievementsSystem::addAchievement(const std::string& name)
{
    if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
        m_names.push_back(name);
}

} // namespace Engine
