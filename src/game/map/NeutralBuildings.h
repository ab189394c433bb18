// The coins that neutral buildings on the map pay when clicked: each click of
// a paying picture rolls 0 to 100 and pays every award whose probability
// reaches the roll, then the picture pays nothing until its cooldown has run
// out. All objects of one picture file share one cooldown.
#pragma once

#include "system/CountDown.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Engine
{
class cXML;
}

struct sNeutralAward {
    int coins = 0;
    int probability = 0;
};

class cNeutralBuildings
{
  public:
    static constexpr const char* kPath = "game/neutral_buildings_operations.xml";

    // Reads kPath; a missing file pays no coins but keeps the cooldowns.
    cNeutralBuildings();
    // Reads the given document's root (tests).
    explicit cNeutralBuildings(const Engine::cXML* root);

    // Coins for a click on a picture of that file-name hash; 0 while its
    // cooldown runs.
    int takeCoins(uint32_t hash);
    void update(float dt);

    float getDelay() const { return m_delay; }
    const std::vector<sNeutralAward>& getAwards() const { return m_awards; }
    bool isCoolingDown(uint32_t hash) const { return m_cooldowns.count(hash) != 0; }

  private:
    void read(const Engine::cXML* root);

    float m_delay = 5.0f;
    std::map<uint32_t, sCountDown> m_cooldowns;
    std::vector<sNeutralAward> m_awards;
};
