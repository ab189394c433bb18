// Award lookups (see TournamentAwards.h).
#include "tournament/TournamentAwards.h"

#include "Platform.h"

sTournamentAward findFriendsPlaceAward(const std::vector<sPlaceAward>& table, int32_t place)
{
    if (place >= 0) {
        // Converted only after the negative check, to compare with the unsigned row bounds.
        const auto at = static_cast<uint32_t>(place);
        for (const sPlaceAward& row : table) {
            // Rows are tried in table order, so the first matching row wins.
            if (row.firstPlace <= at && at <= row.lastPlace)
                return {row.coins, row.stars};
        }
    }
    Engine::debugPrint("user place not find!");
    return {};
}

sTournamentAward findGeneralPlaceAward(const sTournamentAwardTables& tables, int32_t place,
                                       uint32_t total)
{
    if (place < 0)
        return {};
    const auto at = static_cast<uint32_t>(place);
    const auto single = tables.generalPlaces.find(at);
    if (single != tables.generalPlaces.end())
        return single->second;
    // Without a total, no percentile can be computed.
    if (total == 0)
        return {};
    // For example, place 49 of 1000 gives 4.9, which a row from 0 to 5 would hold. The first place
    // gives 0.
    const float percent = static_cast<float>(at) * 100.0f / static_cast<float>(total);
    for (const sPercentAward& row : tables.percents) {
        if (row.from <= percent && percent <= row.to)
            return {row.coins, row.stars};
    }
    // A percentile outside every row gets no award.
    return {};
}
