// The player's commanders: the commanders hired or befriended, in the order
// they came, the experience table that turns experience into levels, and the
// bots that can be hired with their prices. The commanders live in the
// profile, one text form each under "commander_%d", their number under
// "commanders_count".
//
// The game makes one storage at start-up, but every other part reaches it
// through getCommandersStorage, which yields none on this platform: hiring,
// the commanders shop, commanders in towers and their experience stay inert.
#pragma once

#include "game/commanders/Commander.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

namespace Commanders
{

class cCommandersStorage
{
  public:
    static constexpr const char* kBotsPath = "game/bots_and_player.xml";
    // More commanders than this in a profile are not read.
    static constexpr int kMaxCommanders = 1000;

    // Reads the experience table and the bots from their files.
    cCommandersStorage();
    // The same from parsed documents (null: none).
    cCommandersStorage(const Engine::cXML* skills, const Engine::cXML* bots);
    cCommandersStorage(const cCommandersStorage&) = delete;
    cCommandersStorage& operator=(const cCommandersStorage&) = delete;
    ~cCommandersStorage();

    // Rebuilds the list from the profile; records that do not read are
    // skipped and logged.
    void loadCommanders();
    void saveCommanders() const;
    // A user who is a commander already is not added twice.
    void addCommander(const sSocialUser& user);
    // The first commander whose user has the same kind and id.
    tCommanderPtr findCommander(const sSocialUser& user) const;
    // The social user of that id, or an empty record of kind 2 with the id.
    sSocialUser getCommanderUser(const std::string& id) const;
    // The first commander not placed in a tower whose specialisation is the
    // one asked (4: any).
    tCommanderPtr findFreeCommander(int specialization) const;
    void clearPlacedFlags();
    int countBots() const;
    // The coins the next bot costs; -1 when every bot is hired.
    int getNextBotPrice() const;
    // The next bot to hire; an empty record (kind 3) when none is left.
    sSocialUser getNextBot() const;

    const std::vector<tCommanderPtr>& getCommanders() const { return m_commanders; }
    const std::vector<int>& getExperienceTable() const { return m_experienceTable; }
    const std::vector<int>& getBotPrices() const { return m_botPrices; }
    const std::vector<sSocialUser>& getBotUsers() const { return m_botUsers; }

  private:
    void read(const Engine::cXML* skills, const Engine::cXML* bots);

    std::vector<tCommanderPtr> m_commanders;
    std::vector<int> m_experienceTable;
    std::vector<int> m_botPrices;
    std::vector<sSocialUser> m_botUsers;
};

// The storage as the game reaches it: none on this platform.
cCommandersStorage* getCommandersStorage();

} // namespace Commanders
