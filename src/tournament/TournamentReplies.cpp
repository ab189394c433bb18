// Reading the tournament service's replies (see TournamentReplies.h).
#include "tournament/TournamentReplies.h"

#include "Platform.h"
#include "net/JsonResponse.h"

#include <algorithm>
#include <cmath>

namespace
{

using Engine::cJsonValue;

// Logs the refused reply's name and the member at fault as one warning line and returns false, so
// each reader can end with return refuse(...).
bool refuse(const char* reply, const char* why)
{
    Engine::debugPrintString(std::string("(WW) Tournament service: ") + reply +
                             " reply refused: " + why);
    return false;
}

// A non-negative int member; absent gives fallback when allowed.
bool readCount(const cJsonValue& object, const char* name, int32_t& out, bool required)
{
    // A missing member reads as null: with required false the call succeeds and leaves out as the
    // caller set it, with required true it fails. A present value must be an int of 0 or more, so
    // a string or -1 fails.
    const cJsonValue value = object[name];
    if (value.isNull())
        return !required;
    if (!value.isInt() || value.getInt() < 0)
        return false;
    out = value.getInt();
    return true;
}

// A zero-based place of a finished tournament, or -1 (also when absent): the
// player had none.
bool readPlace(const cJsonValue& object, const char* name, int32_t& out)
{
    // Absence leaves out untouched and succeeds; -1 itself is accepted, while -2 or a non-int
    // fails.
    const cJsonValue value = object[name];
    if (value.isNull())
        return true;
    if (!value.isInt() || value.getInt() < -1)
        return false;
    out = value.getInt();
    return true;
}

// A finite number from 0 to limit; absent keeps out unless required.
bool readSeconds(const cJsonValue& object, const char* name, float limit, float& out, bool required)
{
    // Negative, infinite, NaN or non-numeric values fail; a value above limit is clamped rather
    // than refused, e.g. poll_seconds 100000 with limit 86400 yields 86400.
    const cJsonValue value = object[name];
    if (value.isNull())
        return !required;
    if (!value.isNumber())
        return false;
    const double seconds = value.getDouble();
    if (!std::isfinite(seconds) || seconds < 0.0)
        return false;
    out = static_cast<float>(std::min<double>(seconds, limit));
    return true;
}

// -1 (none) or a non-negative id.
bool readTournamentId(const cJsonValue& object, int32_t& out)
{
    // Required: an absent member is not an int, so it fails; -1 means no tournament.
    const cJsonValue value = object["tournament_id"];
    if (!value.isInt() || value.getInt() < -1)
        return false;
    out = value.getInt();
    return true;
}

bool readUid(const cJsonValue& entry, std::string& uid)
{
    // The id must be a non-empty string of at most kMaxTournamentUidBytes bytes with no space,
    // tab, CR, LF or NUL; the explicit length 5 keeps the NUL in the search set, which a plain C
    // string literal would cut off.
    const cJsonValue value = entry["user_id"];
    if (!value.isString())
        return false;
    uid = value.getString();
    return !uid.empty() && uid.size() <= kMaxTournamentUidBytes &&
           uid.find_first_of(std::string(" \t\r\n\0", 5)) == std::string::npos;
}

bool readAward(const cJsonValue& row, int32_t& coins, int32_t& stars)
{
    // Both members are required and must be 0 or more.
    return readCount(row, "coins", coins, true) && readCount(row, "stars", stars, true);
}

// An array member, absent allowed; rows past the cap are left out.
bool readRows(const cJsonValue& object, const char* name, size_t& rows)
{
    const cJsonValue value = object[name];
    if (value.isNull()) {
        rows = 0;
        return true;
    }
    if (!value.isArray())
        return false;
    // Only the first kMaxTournamentAwardRows rows are read, e.g. an array of 70 gives rows 64;
    // rows past that are never checked, so a bad one there cannot refuse the reply.
    rows = std::min(value.size(), kMaxTournamentAwardRows);
    return true;
}

bool readAwardTables(const cJsonValue& root, sTournamentAwardTables& tables)
{
    size_t rows = 0;
    // rows is reused for each of the three tables; each absent table reads as zero rows.
    if (!readRows(root, "friends_awards", rows))
        return false;
    for (size_t i = 0; i < rows; ++i) {
        const cJsonValue row = root["friends_awards"].at(i);
        int32_t first = 0;
        int32_t last = 0;
        sPlaceAward award;
        // Each friends row needs first <= last, e.g. first 3 and last 1 refuses the whole reply;
        // rows are appended in the order sent.
        if (!readCount(row, "first", first, true) || !readCount(row, "last", last, true) ||
            first > last || !readAward(row, award.coins, award.stars))
            return false;
        award.firstPlace = static_cast<uint32_t>(first);
        award.lastPlace = static_cast<uint32_t>(last);
        tables.friendsPlaces.push_back(award);
    }
    if (!readRows(root, "place_awards", rows))
        return false;
    for (size_t i = 0; i < rows; ++i) {
        const cJsonValue row = root["place_awards"].at(i);
        int32_t place = 0;
        sTournamentAward award;
        if (!readCount(row, "place", place, true) || !readAward(row, award.coins, award.stars))
            return false;
        // place was checked to be 0 or more, so the cast to uint32_t keeps its value.
        tables.generalPlaces.emplace(static_cast<uint32_t>(place), award);
    }
    if (!readRows(root, "percent_awards", rows))
        return false;
    for (size_t i = 0; i < rows; ++i) {
        const cJsonValue row = root["percent_awards"].at(i);
        sPercentAward award;
        // readSeconds clamps to the limit, so alone it would turn a from of 150 into 100; the two
        // getDouble checks refuse such values instead. A range also needs from <= to, e.g. from 10
        // to 5 fails.
        if (!readSeconds(row, "from", 100.0f, award.from, true) ||
            !readSeconds(row, "to", 100.0f, award.to, true) || row["from"].getDouble() > 100.0 ||
            row["to"].getDouble() > 100.0 || award.from > award.to ||
            !readAward(row, award.coins, award.stars))
            return false;
        tables.percents.push_back(award);
    }
    return true;
}

bool parseObject(const std::vector<uint8_t>& body, Engine::cJsonDocument& document)
{
    // A body that parses as JSON but is not an object, e.g. an array, is refused.
    return Engine::parseJsonResponse(body, document) && document.root().isObject();
}

} // namespace

bool parseTournamentInfoReply(const std::vector<uint8_t>& body, sTournamentInfo& info)
{
    const char* const reply = "tournament info";
    Engine::cJsonDocument document;
    if (!parseObject(body, document))
        return refuse(reply, "not an object");
    const cJsonValue root = document.root();
    // Everything is read into a local and moved into info only at the end, so a refused reply
    // leaves the caller's info as it was.
    sTournamentInfo read;
    if (!readTournamentId(root, read.tournamentId))
        return refuse(reply, "tournament_id");
    const cJsonValue running = root["running"];
    // running may be absent or a bool; any other type refuses the reply.
    if (!running.isNull() && !running.isBool())
        return refuse(reply, "running");
    // A running flag with tournament_id -1 is not taken: running stays false.
    read.running = running.getBool() && read.tournamentId >= 0;
    // seconds_left is required only while running and is capped at kMaxTournamentSeconds.
    if (!readSeconds(root, "seconds_left", kMaxTournamentSeconds, read.secondsLeft, read.running))
        return refuse(reply, "seconds_left");
    // castle_health may be absent, but a resulting health of 0 refuses the reply; larger values
    // are capped, e.g. 250000 becomes 100000.
    if (!readCount(root, "castle_health", read.castleHealth, false) || read.castleHealth == 0)
        return refuse(reply, "castle_health");
    read.castleHealth = std::min(read.castleHealth, kMaxTournamentCastleHealth);
    const cJsonValue page = root["page"];
    const cJsonValue neighbours = root["neighbours"];
    // page and neighbours may be absent or objects; their four counts are optional but must be 0
    // or more when present.
    if ((!page.isNull() && !page.isObject()) || (!neighbours.isNull() && !neighbours.isObject()) ||
        !readCount(page, "first", read.pageFirst, false) ||
        !readCount(page, "count", read.pageCount, false) ||
        !readCount(neighbours, "above", read.neighboursAbove, false) ||
        !readCount(neighbours, "below", read.neighboursBelow, false))
        return refuse(reply, "page or neighbours");
    // The page size is capped at 100 entries and each neighbour side at 50, e.g. count 500 becomes
    // 100 and above 80 becomes 50.
    read.pageCount = std::min<int32_t>(read.pageCount, kMaxRatingPageEntries);
    read.neighboursAbove = std::min(read.neighboursAbove, kMaxRatingNeighbours);
    read.neighboursBelow = std::min(read.neighboursBelow, kMaxRatingNeighbours);
    if (!readSeconds(root, "poll_seconds", kMaxTournamentPollSeconds, read.pollSeconds, false) ||
        !readSeconds(root, "running_poll_seconds", kMaxTournamentPollSeconds,
                     read.runningPollSeconds, false))
        return refuse(reply, "poll periods");
    // A hostile or mistaken period must not make the game ask every frame.
    if (read.pollSeconds > 0.0f)
        read.pollSeconds = std::max(read.pollSeconds, kMinTournamentPollSeconds);
    if (!readAwardTables(root, read.awards))
        return refuse(reply, "award tables");
    const cJsonValue finished = root["finished"];
    // finished is optional; when present it must be an object whose tournament_id is 0 or more
    // (the -1 allowed at the top is refused here) and whose places are -1 or more; hasFinished
    // marks that it was read.
    if (!finished.isNull()) {
        sFinishedTournament& last = read.finished;
        if (!finished.isObject() || !readTournamentId(finished, last.tournamentId) ||
            last.tournamentId < 0 || !readPlace(finished, "friends_place", last.friendsPlace) ||
            !readPlace(finished, "general_place", last.generalPlace))
            return refuse(reply, "finished");
        read.hasFinished = true;
    }
    info = std::move(read);
    return true;
}

bool parseFriendsScoresReply(const std::vector<uint8_t>& body, int32_t& tournamentId,
                             tFriendsScores& scores)
{
    const char* const reply = "friends' scores";
    Engine::cJsonDocument document;
    if (!parseObject(body, document))
        return refuse(reply, "not an object");
    const cJsonValue root = document.root();
    // The outputs are written only after every kept entry passed, so a refused reply changes
    // neither tournamentId nor scores.
    int32_t id = -1;
    if (!readTournamentId(root, id))
        return refuse(reply, "tournament_id");
    const cJsonValue list = root["scores"];
    // Unlike the lists of the info reply, scores is required.
    if (!list.isArray())
        return refuse(reply, "scores");
    tFriendsScores read;
    // At most kMaxFriendsScoreEntries entries are read; one bad entry among them refuses the whole
    // list.
    const size_t count = std::min(list.size(), kMaxFriendsScoreEntries);
    for (size_t i = 0; i < count; ++i) {
        std::string uid;
        int32_t score = 0;
        if (!readUid(list.at(i), uid) || !readCount(list.at(i), "score", score, true))
            return refuse(reply, "entry");
        // The first entry of a user counts.
        read.emplace(std::move(uid), score);
    }
    tournamentId = id;
    scores = std::move(read);
    return true;
}

bool parseRatingReply(const std::vector<uint8_t>& body, sRatingPage& page)
{
    const char* const reply = "rating";
    Engine::cJsonDocument document;
    if (!parseObject(body, document))
        return refuse(reply, "not an object");
    const cJsonValue root = document.root();
    sRatingPage read;
    int32_t total = 0;
    // total is required and 0 or more, so the cast to uint32_t keeps its value; it is not compared
    // with the number of entries.
    if (!readTournamentId(root, read.tournamentId) || !readCount(root, "total", total, true))
        return refuse(reply, "tournament_id or total");
    read.total = static_cast<uint32_t>(total);
    const cJsonValue list = root["entries"];
    if (!list.isArray())
        return refuse(reply, "entries");
    // Entries are capped at kMaxRatingPageEntries and kept in the order sent; each needs a user
    // id, a score and a place of 0 or more.
    const size_t count = std::min(list.size(), kMaxRatingPageEntries);
    for (size_t i = 0; i < count; ++i) {
        sRatingEntry entry;
        if (!readUid(list.at(i), entry.uid) || !readCount(list.at(i), "score", entry.score, true) ||
            !readCount(list.at(i), "place", entry.place, true))
            return refuse(reply, "entry");
        read.entries.push_back(std::move(entry));
    }
    page = std::move(read);
    return true;
}

bool parseScoreSentReply(const std::vector<uint8_t>& body, int32_t& tournamentId, int32_t& best)
{
    const char* const reply = "score";
    Engine::cJsonDocument document;
    if (!parseObject(body, document))
        return refuse(reply, "not an object");
    const cJsonValue root = document.root();
    int32_t id = -1;
    int32_t score = 0;
    // Both members are required; best must be 0 or more, and the outputs change only when both
    // pass.
    if (!readTournamentId(root, id) || !readCount(root, "best", score, true))
        return refuse(reply, "tournament_id or best");
    tournamentId = id;
    best = score;
    return true;
}
