// The tournament service's answer about the tournaments: the running one (its
// id, time left, castle health, award tables, rating parameters and how often
// to ask again) and the player's last finished one.
#pragma once

#include "tournament/TournamentAwards.h"

#include <cstdint>

struct sFinishedTournament {
    int32_t tournamentId = -1;
    // Zero-based places in the two ratings; -1 when the player had none.
    int32_t friendsPlace = -1;
    int32_t generalPlace = -1;
};

struct sTournamentInfo {
    // -1: no tournament.
    int32_t tournamentId = -1;
    bool running = false;
    float secondsLeft = 0.0f;
    int32_t castleHealth = 100;
    sTournamentAwardTables awards;
    // First entry and entry count of a general-rating page.
    int32_t pageFirst = 0;
    int32_t pageCount = 0;
    // Neighbours above and below the player in the general rating.
    int32_t neighboursAbove = 0;
    int32_t neighboursBelow = 0;
    // Seconds between two tournament-info requests, and while a tournament runs
    // the further wait before a request needs a login again.
    float pollSeconds = 0.0f;
    float runningPollSeconds = 0.0f;
    bool hasFinished = false;
    sFinishedTournament finished;
};
