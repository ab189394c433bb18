// Fuzz target: the tournament service's replies. Whatever the bytes, each of the
// four readers either refuses the reply and leaves its output alone, or gives
// values inside their bounds (no negative place, count, score or award, capped
// lists and pages, a poll period of at least the floor, percentiles from 0 to
// 100 in order); the manager then takes the info and looks awards up.
#include "fuzz/FuzzTarget.h"

#include "tournament/PaidTournaments.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentReplies.h"

#include <set>
#include <string>
#include <vector>

namespace
{

// Any table longer than kMaxTournamentAwardRows fails at once. A place row also needs firstPlace
// <= lastPlace, and a percent row needs 0 <= from <= to <= 100. The percent test is written as a
// negated conjunction, so a NaN bound fails too, since every comparison with NaN is false. General
// place rows are only checked for non-negative coins and stars; their place keys are not checked.
bool awardsInBounds(const sTournamentAwardTables& tables)
{
    if (tables.friendsPlaces.size() > kMaxTournamentAwardRows ||
        tables.percents.size() > kMaxTournamentAwardRows ||
        tables.generalPlaces.size() > kMaxTournamentAwardRows)
        return false;
    for (const sPlaceAward& row : tables.friendsPlaces) {
        if (row.firstPlace > row.lastPlace || row.coins < 0 || row.stars < 0)
            return false;
    }
    for (const sPercentAward& row : tables.percents) {
        if (!(row.from >= 0.0f && row.from <= row.to && row.to <= 100.0f) || row.coins < 0 ||
            row.stars < 0)
            return false;
    }
    for (const auto& [place, award] : tables.generalPlaces) {
        if (award.coins < 0 || award.stars < 0)
            return false;
    }
    return true;
}

// An id of -1 is accepted only while the tournament is not running. A poll period of exactly 0
// passes, and so does any value at or above kMinTournamentPollSeconds. The finished tournament's
// places may be -1, and that block is only checked when hasFinished is set.
bool infoInBounds(const sTournamentInfo& info)
{
    return info.tournamentId >= -1 && (!info.running || info.tournamentId >= 0) &&
           info.secondsLeft >= 0.0f && info.secondsLeft <= kMaxTournamentSeconds &&
           info.castleHealth >= 1 && info.castleHealth <= kMaxTournamentCastleHealth &&
           info.pageFirst >= 0 && info.pageCount >= 0 &&
           info.pageCount <= static_cast<int32_t>(kMaxRatingPageEntries) &&
           info.neighboursAbove >= 0 && info.neighboursAbove <= kMaxRatingNeighbours &&
           info.neighboursBelow >= 0 && info.neighboursBelow <= kMaxRatingNeighbours &&
           (info.pollSeconds == 0.0f || info.pollSeconds >= kMinTournamentPollSeconds) &&
           info.runningPollSeconds >= 0.0f && awardsInBounds(info.awards) &&
           (!info.hasFinished ||
            (info.finished.tournamentId >= 0 && info.finished.friendsPlace >= -1 &&
             info.finished.generalPlace >= -1));
}

int fuzzTournamentReply(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> body(data, data + size);

    // The same bytes as the profile's record of paid tournaments.
    const std::set<int32_t> paid =
        parsePaidTournamentIds(std::string(reinterpret_cast<const char*>(data), size));
    // std::set keeps its ids in ascending order, so checking the first id for a negative value
    // covers them all.
    if (paid.size() > kPaidTournamentsKept || (!paid.empty() && *paid.begin() < 0))
        fuzz::fail("the record of paid tournaments holds too many ids or a negative one");

    sTournamentInfo info;
    // 12345 is a marker value: a refused reply must leave it in place, and only tournamentId is
    // compared to prove the output was untouched.
    info.tournamentId = 12345;
    if (parseTournamentInfoReply(body, info)) {
        if (!infoInBounds(info))
            fuzz::fail("a tournament info outside its bounds was taken");
        // The manager is built with two null pointers, so the check covers only taking the info
        // and looking awards up. The places range from -1 through 0 to far past any table row.
        cTournamentManager manager(nullptr, nullptr);
        manager.applyTournamentInfo(info);
        for (const int32_t place : {-1, 0, 1, 99, 1000000}) {
            const sTournamentAward general = manager.getGeneralPlaceAward(place, 100);
            const sTournamentAward friends = manager.getFriendsPlaceAward(place);
            if (general.coins < 0 || general.stars < 0 || friends.coins < 0 || friends.stars < 0)
                fuzz::fail("a negative award was found");
            // A second argument of 0 is tried as well; its result is not checked, so the call only
            // has to return.
            manager.getGeneralPlaceAward(place, 0);
        }
    } else if (info.tournamentId != 12345) {
        fuzz::fail("a refused tournament info changed its output");
    }

    sRatingPage page;
    page.tournamentId = 12345;
    if (parseRatingReply(body, page)) {
        // A page id of -1 is accepted, as it is for the info.
        if (page.entries.size() > kMaxRatingPageEntries || page.tournamentId < -1)
            fuzz::fail("a rating page past its cap was taken");
        for (const sRatingEntry& entry : page.entries) {
            if (entry.place < 0 || entry.score < 0 || entry.uid.empty() ||
                entry.uid.size() > kMaxTournamentUidBytes)
                fuzz::fail("a rating entry outside its bounds was taken");
        }
    } else if (page.tournamentId != 12345 || !page.entries.empty()) {
        fuzz::fail("a refused rating changed its output");
    }

    int32_t id = 12345;
    tFriendsScores scores;
    if (parseFriendsScoresReply(body, id, scores)) {
        if (scores.size() > kMaxFriendsScoreEntries)
            fuzz::fail("friends' scores past their cap were taken");
        for (const auto& [uid, score] : scores) {
            if (score < 0 || uid.empty())
                fuzz::fail("a friend's score outside its bounds was taken");
        }
        // Taken scores are also passed through the manager's sort, and the sorted order is not
        // checked.
        cTournamentManager::sortScores(scores);
    } else if (id != 12345 || !scores.empty()) {
        fuzz::fail("refused friends' scores changed their output");
    }

    // The marker is negative, so a taken reply that leaves best unset fails the best < 0 test.
    int32_t best = -7;
    // The id is reset to the marker because the friends' scores reader may already have written to
    // it.
    id = 12345;
    if (parseScoreSentReply(body, id, best)) {
        if (best < 0 || id < -1)
            fuzz::fail("a negative best score was taken");
    } else if (best != -7 || id != 12345) {
        fuzz::fail("a refused score reply changed its output");
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("tournament_reply", fuzzTournamentReply)
