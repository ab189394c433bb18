// The processor of the friends refresh that the tournament manager starts
// (requestFriendsScores): once the friends who play the game are known, it asks
// the manager for their tournament scores and the player's.
#pragma once

#include "friends/Operations.h"

#include <cstdint>
#include <string>

class cReceiverGameFriendsScores : public iDataProcessor
{
  public:
    // value: passed on with the scores request (1 the finished tournament).
    explicit cReceiverGameFriendsScores(int32_t value) : m_value(value) {}

    void process(cOperation* operation) override;

    int32_t getValue() const { return m_value; }

  private:
    int32_t m_value = 0;
};

// The user ids of the scores request: every friend of the list followed by a
// space, then the player's own id when the social component exists.
std::string buildFriendsScoresUids(const cOperation* operation);
