// The achievements system and the profile delegate.
#include "AchievementsSystem.h"

#include "Profile.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <algorithm>
#include <limits>

namespace Engine
{
namespace
{

void synchronizeLoadedProfile()
{
    // Installed as the profile's load hook: each newly loaded profile is synchronised with the
    // system, if a system exists.
    if (cAchievementsSystem* system = cAchievementsSystem::instance())
        system->synchronize();
}

} // namespace

void cProfileAchieventsDelegate::setProgress(const std::string& name, int value)
{
    // Without a profile the value is discarded. A negative value wraps, so -1 is stored as the
    // uint32 maximum, which getProgress reads back as -1.
    if (cProfile::instance() != nullptr)
        profileValueMaps.uints[name] = static_cast<uint32_t>(value);
}

int cProfileAchieventsDelegate::getProgress(const std::string& name)
{
    // -1 stands for "no progress": no profile, no entry, or the stored maximum.
    if (cProfile::instance() == nullptr)
        return -1;
    const auto found = profileValueMaps.uints.find(name);
    if (found == profileValueMaps.uints.end() ||
        found->second == std::numeric_limits<uint32_t>::max())
        return -1;
    return static_cast<int>(found->second);
}

cAchievementsSystem::cAchievementsSystem()
{
    // The system owns this delegate alone, and the destructor deletes only this one.
    m_delegates[profileAchievementsDelegateKey] = new cProfileAchieventsDelegate();
    // A hook that is already installed is left in place, and the destructor clears the hook only
    // when it is this one.
    if (cProfile::loadedProfileHook == nullptr)
        cProfile::loadedProfileHook = synchronizeLoadedProfile;
    synchronize();
}

cAchievementsSystem::~cAchievementsSystem()
{
    if (cProfile::loadedProfileHook == synchronizeLoadedProfile)
        cProfile::loadedProfileHook = nullptr;
    const auto own = m_delegates.find(profileAchievementsDelegateKey);
    if (own != m_delegates.end())
        delete own->second;
}

void cAchievementsSystem::setProgress(const std::string& name, int value)
{
    // Every delegate is updated, the profile delegate among them.
    for (auto& [key, delegate] : m_delegates)
        delegate->setProgress(name, value);
}

void cAchievementsSystem::broadcastHookFirst()
{
    for (auto& [key, delegate] : m_delegates)
        delegate->hookFirst();
}

void cAchievementsSystem::broadcastHookSecond()
{
    for (auto& [key, delegate] : m_delegates)
        delegate->hookSecond();
}

void cAchievementsSystem::loadList(const cXML* node)
{
    if (node == nullptr)
        return;
    // The old names are cleared before the items child is looked up, so a node without items
    // leaves the list empty.
    m_names.clear();
    const cXML* items = nullptr;
    if (!node->getChild("items", items))
        return;
    for (const auto& [name, item] : items->children())
        m_names.push_back(wideToUtf8(item->getAttribute("name")));
}

void cAchievementsSystem::addAchievement(const std::string& name)
{
    // Adding the same name again does nothing.
    if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
        m_names.push_back(name);
}

void cAchievementsSystem::synchronize()
{
    cAchievementsDelegate* profile = profileDelegate();
    if (profile == nullptr)
        return;
    for (const std::string& name : m_names) {
        // The profile delegate is the source: a name it lacks starts at 0, and that value is then
        // copied to every other delegate.
        if (profile->getProgress(name) == -1)
            profile->setProgress(name, 0);
        const int value = profile->getProgress(name);
        for (auto& [key, delegate] : m_delegates) {
            if (delegate != profile)
                delegate->setProgress(name, value);
        }
    }
}

int cAchievementsSystem::getProgress(const std::string& name)
{
    cAchievementsDelegate* profile = profileDelegate();
    return profile != nullptr ? profile->getProgress(name) : -1;
}

void cAchievementsSystem::addDelegate(const std::string& key, cAchievementsDelegate* delegate)
{
    // The profile key cannot be replaced. Added delegates are never deleted by this system.
    if (delegate != nullptr && key != profileAchievementsDelegateKey)
        m_delegates[key] = delegate;
}

cAchievementsDelegate* cAchievementsSystem::profileDelegate() const
{
    const auto found = m_delegates.find(profileAchievementsDelegateKey);
    return found != m_delegates.end() ? found->second : nullptr;
}

} // namespace Engine
