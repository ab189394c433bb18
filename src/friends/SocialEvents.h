// The events of the social layer, sent through the typed listener lists of
// common/SocialListener.h.
#pragma once

#include "common/SocialListener.h"
#include "friends/SocialUser.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Social
{
namespace Facebook
{

// A login attempt ended; m_success tells how.
class cLoginEvent : public cEventTemplate<cLoginEvent>
{
  public:
    explicit cLoginEvent(bool success) : m_success(success) {}
    bool m_success;
};

// The like state of the game's page changed.
class cLikeEvent : public cEventTemplate<cLikeEvent>
{
};

// A result was posted to the feed.
class cPostEvent : public cEventTemplate<cPostEvent>
{
};

// The records asked for by a users-data request arrived.
class cUsersInfoByFuidsEvent : public cEventTemplate<cUsersInfoByFuidsEvent>
{
  public:
    explicit cUsersInfoByFuidsEvent(std::vector<sSocialUser> users) : m_users(std::move(users)) {}
    std::vector<sSocialUser> m_users;
};

} // namespace Facebook

namespace Scores
{

// The friends' score table of a mission changed.
class cMissionScoresEvent : public cEventTemplate<cMissionScoresEvent>
{
  public:
    explicit cMissionScoresEvent(std::string mission) : m_mission(std::move(mission)) {}
    std::string m_mission;
};

} // namespace Scores
} // namespace Social

// One line of a tournament's general rating; places count from 0 (the leader).
struct sRatingEntry {
    int32_t score = 0;
    std::string uid;
    int32_t place = 0;
};

// A page of the general rating, in the service's order.
struct sRatingPage {
    std::deque<sRatingEntry> entries;
    int32_t tournamentId = 0;
    // Players in the whole rating.
    uint32_t total = 0;
};

// A page of the general rating arrived.
class cGeneralRatingPageEvent : public Social::cEventTemplate<cGeneralRatingPageEvent>
{
  public:
    explicit cGeneralRatingPageEvent(sRatingPage page) : m_page(std::move(page)) {}
    sRatingPage m_page;
};

// The player's neighbours in the general rating arrived.
class cGeneralRetingPlayerNeighborsEvent
    : public Social::cEventTemplate<cGeneralRetingPlayerNeighborsEvent>
{
  public:
    explicit cGeneralRetingPlayerNeighborsEvent(sRatingPage page) : m_page(std::move(page)) {}
    sRatingPage m_page;
};

// The player's tournament score reached the service (or did not).
class cTournamentScoreUploaded : public Social::cEventTemplate<cTournamentScoreUploaded>
{
  public:
    explicit cTournamentScoreUploaded(bool success) : m_success(success) {}
    bool m_success;
};
