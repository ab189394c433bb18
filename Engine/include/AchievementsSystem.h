// The engine's registry of achievement progress. It knows the achievement
// names (registered once at start, in id order) and one or more delegates that
// each keep or report progress somewhere: every write goes to all delegates,
// every read comes from the one that keeps progress in the player's profile.
// Progress is a percentage, 0 to 100; the game's notifications are its only
// writer.
#pragma once

#include "Singleton.h"

#include <map>
#include <string>
#include <vector>

namespace Engine
{

class cXML;

class cAchievementsDelegate
{
  public:
    virtual ~cAchievementsDelegate() = default;
    virtual void setProgress(const std::string& name, int value) = 0;
    virtual void namedHookFirst(const std::string& name) = 0;
    virtual void namedHookSecond(const std::string& name) = 0;
    // -1 when the delegate holds no value under the name.
    virtual int getProgress(const std::string& name) = 0;
    virtual void hookFirst() = 0;
    virtual void hookSecond() = 0;
};

// Keeps every value in the profile's map of unsigned values, which the
// profile saves as "UInt" entries of its value file. Without a profile
// object writes are dropped and reads give -1.
class cProfileAchieventsDelegate : public cAchievementsDelegate
{
  public:
    void setProgress(const std::string& name, int value) override;
    void namedHookFirst(const std::string&) override {}
    void namedHookSecond(const std::string&) override {}
    // -1 without a profile, without a value, or for the stored value 4294967295.
    int getProgress(const std::string& name) override;
    void hookFirst() override {}
    void hookSecond() override {}
    virtual int hookQuery() { return 0; }
};

inline constexpr const char* profileAchievementsDelegateKey = "profile_achievents_delegate";

class cAchievementsSystem : public cSingleton<cAchievementsSystem>
{
  public:
    // Creates and registers the profile delegate, and installs the profile's
    // loaded hook so that every profile constructed synchronises.
    cAchievementsSystem();
    ~cAchievementsSystem() override;

    // Writes to every delegate in key order; the name need not be listed.
    virtual void setProgress(const std::string& name, int value);
    virtual void broadcastHookFirst();
    virtual void broadcastHookSecond();
    // Replaces the name list by the "name" of each child of the node's "items".
    virtual void loadList(const cXML* node);
    // Appends a name; a name registered before is not listed twice.
    virtual void addAchievement(const std::string& name);
    // Gives every listed name without a profile value the value 0, then
    // copies the profile values to the other delegates.
    virtual void synchronize();
    // The profile delegate's value; -1 without it or without a value.
    virtual int getProgress(const std::string& name);

    // Registers a delegate the system does not own under a key other than the
    // profile delegate's.
    void addDelegate(const std::string& key, cAchievementsDelegate* delegate);
    const std::vector<std::string>& getAchievements() const { return m_names; }

  private:
    cAchievementsDelegate* profileDelegate() const;

    std::map<std::string, cAchievementsDelegate*> m_delegates;
    std::vector<std::string> m_names;
};

} // namespace Engine
