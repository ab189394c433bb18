// The friends' mission scores: for every mission a table of the player and the
// player's friends ranked by their best score in it. A mission's table is made
// on its first request with the player alone (the profile's best score); while
// the player is logged in and the friends list is known, a refresh runs in the
// operation queue (send the own score, refresh the friends, ask the score
// server for everybody's score) and is merged in; every merge is announced
// with the mission-scores event. The tables live for the run, never saved.
//
// Order of a table: score highest first, equal scores by uid ascending, so the
// order never depends on how the rows came in. The player's row is found by
// kind and uid; a table without it answers -1 from findMyPlace, and nothing
// then reads or writes a row.
#pragma once

#include "friends/Operations.h"
#include "friends/ServerScore.h"
#include "friends/SocialUser.h"

#include <map>
#include <string>
#include <vector>

struct sUserScore {
    sSocialUser user;
    int score = 0;
};

using tUserScoreRows = std::vector<sUserScore>;
// (uid, score) pairs as the score server answers them.
using tFuidToScorePairs = tUserScores;

enum eMissionScoreRequestState : int {
    kScoresNotRequested = 0,
    kScoresReceived = 1,
    kScoresRequested = 2,
};

// The tables and the request states by mission name.
std::map<std::string, tUserScoreRows>& friendsMissionScores();
std::map<std::string, int>& missionScoreRequestStates();
// The state of a mission's refresh; a mission without one gets 0.
int& missionScoreRequestState(const std::string& mission);
// Forgets every table and state (shutdown, tests).
void clearMissionScores();

// Both the same kind and the same uid.
bool isSameUser(const sSocialUser& a, const sSocialUser& b);
// Score highest first, then uid ascending; stable.
void sortScores(tUserScoreRows& rows);
void sortScores(tFuidToScorePairs& pairs);
// Merges fresh rows into a table: a user in both keeps the higher score,
// nobody is dropped; the result is sorted.
void mergeScoreRows(tUserScoreRows& table, const tUserScoreRows& fresh);

// The index of the player's row (getPlayerUser), or -1 with "can't find my place".
int findMyPlace(const tUserScoreRows& rows);

// The mission's table, made on first use; starts a refresh when none ran since
// the last reset and the friends list has been fetched at least once.
tUserScoreRows& getMissionScores(const std::string& mission);
// The player's score in the table; 0 when the player has no row.
int getMyScore(const std::string& mission);
// Sets the player's score in the table and sorts it; nothing without a row.
void setMyScore(const std::string& mission, int score);

// Starts the mission's refresh in the operation queue.
void requestMissionScoresUpdate(const std::string& mission);
// Merges the server's scores into the mission's table and announces it.
void updateMissionScores(const std::string& mission, const tFuidToScorePairs& pairs);
// After a login: the local player's row of every table becomes the logged-in
// player's, with its score.
void replaceUnloggedPlayer();
// Every mission's table is refreshed again at its next request.
void resetScoreStatuses();
// The end of a battle: a logged-in player's best score of the mission played
// goes to the score server (not after a tournament battle).
void sendMissionScore();
// The friends' progress from the tournament component of the network service.
void requestLastMissions();
// The logged-in player's progress to that component.
void sendPlayerProgress();

inline constexpr const char* kFriendsProgressKey = "FAKE_MISSION_FOR_FRIENDS_PROGRESS_REQUEST";

// Merges a finished refresh into its mission's table; a failed one changes nothing.
class cUpdateFriendMissionScoreProcessor : public iDataProcessor
{
  public:
    void process(cOperation* operation) override;
};
