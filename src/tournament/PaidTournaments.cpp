// The record of paid tournaments (see PaidTournaments.h).
#include "tournament/PaidTournaments.h"

#include "system/GameState.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace
{

constexpr const char* kPrevIdKey = "prev_tournament_id";

} // namespace

std::set<int32_t> parsePaidTournamentIds(const std::string& text)
{
    std::set<int32_t> ids;
    const char* at = text.data();
    // Only the first kMaxPaidRecordBytes characters are scanned. A word cut off at that limit is
    // parsed as it stands.
    const char* const end = at + std::min(text.size(), kMaxPaidRecordBytes);
    while (at < end) {
        while (at < end && *at == ' ')
            ++at;
        const char* wordEnd = at;
        while (wordEnd < end && *wordEnd != ' ')
            ++wordEnd;
        int32_t id = -1;
        const auto [stop, error] = std::from_chars(at, wordEnd, id);
        // The whole word must parse to an id of 0 or more. For example, "12 3x 7 -4" gives {7,
        // 12]: "3x" stops early and -4 is negative.
        if (wordEnd > at && error == std::errc() && stop == wordEnd && id >= 0)
            ids.insert(id);
        at = wordEnd;
    }
    // The set is ascending, so erasing begin() drops the smallest, oldest ids until
    // kPaidTournamentsKept remain.
    while (ids.size() > kPaidTournamentsKept)
        ids.erase(ids.begin());
    return ids;
}

std::set<int32_t> readPaidTournaments(const cGameState& state)
{
    std::set<int32_t> ids = parsePaidTournamentIds(state.getString(kPaidTournamentsKey, {}));
    const int32_t previous = state.getInt(kPrevIdKey, -1);
    // The old single-id key joins the set and is written into the text on the next successful
    // claim.
    if (previous >= 0)
        ids.insert(previous);
    return ids;
}

bool claimFinishedTournament(cGameState& state, int32_t id)
{
    if (id < 0)
        return false;
    std::set<int32_t> ids = readPaidTournaments(state);
    if (ids.count(id) != 0)
        return false;
    // The ids left out of a full record were all older than the kept ones.
    if (ids.size() >= kPaidTournamentsKept && id < *ids.begin())
        return false;
    ids.insert(id);
    while (ids.size() > kPaidTournamentsKept)
        ids.erase(ids.begin());
    std::string text;
    for (const int32_t kept : ids) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(kept);
    }
    // The text is only set here; the caller must save the profile.
    state.setString(kPaidTournamentsKey, text);
    return true;
}
