// The tournament service's replies, read from their JSON bodies and checked
// like every outside input: a body that is not JSON, an error reply, a missing
// or mistyped member, a negative place (below -1 for a finished tournament's),
// count, score or award, a percentile outside 0 to 100 or a range whose ends
// are swapped refuse the whole reply (false, one log line). Lists are capped: rows past a cap are
// dropped.
//
// Replies (every one an object):
//   tournament info   {"tournament_id": 7, "running": true, "seconds_left": 3600,
//                      "castle_health": 150, "page": {"first": 0, "count": 20},
//                      "neighbours": {"above": 2, "below": 2},
//                      "poll_seconds": 60, "running_poll_seconds": 300,
//                      "friends_awards": [{"first": 0, "last": 0, "coins": 100, "stars": 3}],
//                      "place_awards": [{"place": 0, "coins": 500, "stars": 10}],
//                      "percent_awards": [{"from": 0, "to": 10, "coins": 200, "stars": 5}],
//                      "finished": {"tournament_id": 6, "friends_place": 0,
//                                   "general_place": 12}}
//                     a finished place of -1 (or none) is no place in that rating.
//                     tournament_id -1 and running false: no tournament; the tables,
//                     page, neighbours, polls and "finished" may be left out.
//   friends' scores   {"tournament_id": 7, "scores": [{"user_id": "a", "score": 10}]}
//   rating page and neighbours
//                     {"tournament_id": 7, "total": 1000,
//                      "entries": [{"user_id": "a", "score": 10, "place": 0}]}
//   score sent        {"tournament_id": 7, "best": 150}
#pragma once

#include "friends/SocialEvents.h"
#include "tournament/TournamentInfo.h"
#include "tournament/TournamentManager.h"

#include <cstdint>
#include <vector>

inline constexpr size_t kMaxTournamentAwardRows = 64;
inline constexpr size_t kMaxRatingPageEntries = 100;
inline constexpr int32_t kMaxRatingNeighbours = 50;
inline constexpr size_t kMaxFriendsScoreEntries = 1000;
inline constexpr size_t kMaxTournamentUidBytes = 128;
inline constexpr float kMinTournamentPollSeconds = 5.0f;
inline constexpr float kMaxTournamentPollSeconds = 86400.0f;
inline constexpr float kMaxTournamentSeconds = 366.0f * 86400.0f;
inline constexpr int32_t kMaxTournamentCastleHealth = 100000;

bool parseTournamentInfoReply(const std::vector<uint8_t>& body, sTournamentInfo& info);
bool parseFriendsScoresReply(const std::vector<uint8_t>& body, int32_t& tournamentId,
                             tFriendsScores& scores);
bool parseRatingReply(const std::vector<uint8_t>& body, sRatingPage& page);
bool parseScoreSentReply(const std::vector<uint8_t>& body, int32_t& tournamentId, int32_t& best);
