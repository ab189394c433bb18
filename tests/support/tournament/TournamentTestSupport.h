// Stand-ins for the tournament manager's tests: components that record every
// request and whose readiness and login state the test sets, and a logged-in
// social player.
#pragma once

#include "support/friends/SocialTestSupport.h"
#include "tournament/TournamentService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zdtest::tournament
{

class cRecordingRequests : public iTournamentRequests
{
  public:
    bool isReady() override { return ready; }
    void requestFriendsScores(const std::string& uids, int32_t value) override
    {
        calls.push_back("friends " + uids + " " + std::to_string(value));
    }
    void sendScore(const std::string& uid, int32_t score) override
    {
        calls.push_back("score " + uid + " " + std::to_string(score));
    }
    void requestTournamentInfo() override { calls.push_back("info"); }
    void requestGeneralRatingPage(int32_t first, int32_t count, int32_t value) override
    {
        calls.push_back("page " + std::to_string(first) + " " + std::to_string(count) + " " +
                        std::to_string(value));
    }
    void requestPlayerNeighbours(const std::string& uid, int32_t above, int32_t below,
                                 int32_t tournamentId) override
    {
        calls.push_back("neighbours " + uid + " " + std::to_string(above) + " " +
                        std::to_string(below) + " " + std::to_string(tournamentId));
    }

    bool ready = true;
    std::vector<std::string> calls;
};

class cSettableLogin : public iTournamentLogin
{
  public:
    bool isReady() override { return ready; }
    int32_t getState() override { return state; }

    bool ready = true;
    int32_t state = 1;
};

// A social layer with a logged-in player of that uid while it lives.
class cLoggedInPlayer
{
  public:
    explicit cLoggedInPlayer(std::string uid) : m_uid(std::move(uid)) { setLoggedIn(true); }

    void setLoggedIn(bool loggedIn) { social.setLoggedIn(loggedIn, m_uid); }

    zdtest::cInstalledSocial social;

  private:
    std::string m_uid;
};

} // namespace zdtest::tournament
