// What the tournament manager needs of the tournament service: a component that
// carries the requests, and a login component that tells whether the player's
// connection to the service is usable (state 1). Both answer asynchronously, on
// the main thread: the tournament info reaches the manager
// (cTournamentManager::applyTournamentInfo), friends' scores its listeners
// (cTournamentManager::deliverFriendsScores), rating pages and neighbours the
// two rating events, and a sent score cTournamentScoreUploaded.
#pragma once

#include <cstdint>
#include <string>

class iTournamentRequests
{
  public:
    virtual ~iTournamentRequests() = default;
    virtual bool isReady() = 0;
    // uids: space-separated user ids; value 1 asks for the finished
    // tournament, 0 for the running one.
    virtual void requestFriendsScores(const std::string& uids, int32_t value) = 0;
    virtual void sendScore(const std::string& uid, int32_t score) = 0;
    virtual void requestTournamentInfo() = 0;
    // first and count: the page; value as the caller gave it.
    virtual void requestGeneralRatingPage(int32_t first, int32_t count, int32_t value) = 0;
    // above and below: neighbours on either side; tournamentId 0 for the
    // running tournament.
    virtual void requestPlayerNeighbours(const std::string& uid, int32_t above, int32_t below,
                                         int32_t tournamentId) = 0;
};

class iTournamentLogin
{
  public:
    virtual ~iTournamentLogin() = default;
    virtual bool isReady() = 0;
    // 1 while the connection is usable.
    virtual int32_t getState() = 0;
};
