// The awards of a tournament: coins and stars for a place in the friends'
// rating (ranges of zero-based places), and for a place in the general rating
// (single places first, else the player's percentile). The tables come from
// the tournament service; the game holds none of its own.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

struct sTournamentAward {
    int32_t coins = 0;
    int32_t stars = 0;

    bool operator==(const sTournamentAward&) const = default;
    bool empty() const { return coins == 0 && stars == 0; }
};

// One row of the friends' rating table: places first to last, both included.
struct sPlaceAward {
    uint32_t firstPlace = 0;
    uint32_t lastPlace = 0;
    int32_t coins = 0;
    int32_t stars = 0;
};

// One row of the general rating's percentile table, both bounds included.
struct sPercentAward {
    float from = 0.0f;
    float to = 0.0f;
    int32_t coins = 0;
    int32_t stars = 0;
};

struct sTournamentAwardTables {
    std::vector<sPlaceAward> friendsPlaces;
    std::vector<sPercentAward> percents;
    std::map<uint32_t, sTournamentAward> generalPlaces;
};

// The first row holding the place; no award (and a debug line) when none does.
// A negative place matches no row.
sTournamentAward findFriendsPlaceAward(const std::vector<sPlaceAward>& table, int32_t place);
// The award of that single place when the table has one; else, with a total
// above 0, the first percentile row holding place * 100 / total; else none.
sTournamentAward findGeneralPlaceAward(const sTournamentAwardTables& tables, int32_t place,
                                       uint32_t total);
