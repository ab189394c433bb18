// The end of a mission: how a finished battle is graded by the castle's
// remaining health and what it pays and records. cGame::onGameOver
// (EndMission.cpp) settles a mission with it once, when the frame has
// detected the victory or the castle's final fall.
#pragma once

#include <functional>

// Result levels of a mission, as the profile keeps them under
// "mission_%s_state".
enum eMissionResult : int {
    kMissionNeverWon = 2,
    kMissionWon = 4,
    kMissionWonWell = 5,
    kMissionGold = 6,
};

// What a finished mission changes, worked out from the castle's health, the
// finish reward and what the profile held for the mission before.
struct sMissionOutcome {
    // 6, 5 or 4 for a win, 2 for a defeat.
    int resultLevel = kMissionNeverWon;
    // The finish reward of the result level.
    int finishMoney = 0;
    // Stars paid now: what the finish reward holds beyond the stars already
    // paid for the mission.
    int starsReward = 0;
    // The mission's state afterwards (never lower than before).
    int newState = kMissionNeverWon;
    // The stars paid for the mission in all (never fewer than before).
    int newStars = 0;
    bool adjustsComplexity = false;
    bool countsFinishedMission = false;
    bool countsWorldWin = false;
    bool paysGoldCoins = false;
    // "level_gold_result", "level_not_gold_result", "level_fail_result" or
    // null for none.
    const char* resultEvent = nullptr;
};

// The result level of a castle health (0 to 100): 6 above 94 %, 5 above
// 50 %, 4 from 1 %, else 2, counted in whole percent. A won mission is never
// graded below 4, whatever is left of the castle: a castle below 1 % that
// still stands has won.
int gradeMission(bool victory, float castleHealth);

// finishMoney gives the level model's finish reward for a whole percentage;
// it is asked for the percentage the result level stands for, so a win
// below 1 % pays what 1 % pays. previousState and previousStars are the
// profile's values for the mission (2 and 0 when absent).
sMissionOutcome settleMission(bool victory, float castleHealth, int previousState,
                              int previousStars, const std::function<int(int)>& finishMoney);

// The score as the profile keeps it: held to the int range, then its
// fraction dropped; 0 for anything not finite or below 0.
int truncateScore(float score);
