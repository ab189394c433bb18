// The tournament service's replies as the game reads them: good replies give
// their values, capped where a list or a period could run away, and every reply
// with a wrong shape, a negative place, count, score or award, or a swapped
// range is refused whole.
#include "tournament/TournamentReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Turns the reply text into raw bytes, one byte per character, the form the parsers take.
std::vector<uint8_t> replyBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Builds n comma-separated rating entries with user ids u0, u1, …, scores falling from 1000 and
// places counting from 0. For example, n = 2 gives u0 with score 1000 at place 0, then u1 with
// score 999 at place 1. The extra text goes inside each object.
std::string manyEntries(int n, const char* extra = "")
{
    std::string entries;
    for (int i = 0; i < n; ++i)
        entries += (i ? "," : "") + std::string("{\"user_id\":\"u") + std::to_string(i) +
                   "\",\"score\":" + std::to_string(1000 - i) + ",\"place\":" + std::to_string(i) +
                   extra + "}";
    return entries;
}

} // namespace

TEST(TournamentRepliesTest, ATournamentInfoGivesItsValuesWithPeriodsAndPagesCapped)
{
    sTournamentInfo info;
    // Oversized values are capped, not refused: a page count of 5000 becomes
    // kMaxRatingPageEntries, 900 neighbours below becomes kMaxRatingNeighbours, and a poll of 0.01
    // seconds is raised to kMinTournamentPollSeconds.
    ASSERT_TRUE(parseTournamentInfoReply(
        replyBytes(R"({"tournament_id":7,"running":true,"seconds_left":3600.5,
            "castle_health":150,"page":{"first":3,"count":5000},
            "neighbours":{"above":2,"below":900},"poll_seconds":0.01,"running_poll_seconds":300,
            "friends_awards":[{"first":0,"last":0,"coins":100,"stars":3},
                              {"first":1,"last":2,"coins":50,"stars":1}],
            "place_awards":[{"place":0,"coins":500,"stars":10}],
            "percent_awards":[{"from":0,"to":10,"coins":200,"stars":5}],
            "finished":{"tournament_id":6,"general_place":12}})"),
        info));
    EXPECT_EQ(info.tournamentId, 7);
    EXPECT_TRUE(info.running);
    EXPECT_FLOAT_EQ(info.secondsLeft, 3600.5f);
    EXPECT_EQ(info.castleHealth, 150);
    EXPECT_EQ(info.pageFirst, 3);
    EXPECT_EQ(info.pageCount, static_cast<int32_t>(kMaxRatingPageEntries));
    EXPECT_EQ(info.neighboursAbove, 2);
    EXPECT_EQ(info.neighboursBelow, kMaxRatingNeighbours);
    EXPECT_FLOAT_EQ(info.pollSeconds, kMinTournamentPollSeconds);
    EXPECT_FLOAT_EQ(info.runningPollSeconds, 300.0f);
    ASSERT_EQ(info.awards.friendsPlaces.size(), 2u);
    EXPECT_EQ(info.awards.friendsPlaces[1].lastPlace, 2u);
    // Place awards are looked up by their place number, so place 0 maps to 500 coins and 10 stars.
    EXPECT_EQ(info.awards.generalPlaces.at(0), (sTournamentAward{500, 10}));
    ASSERT_EQ(info.awards.percents.size(), 1u);
    EXPECT_TRUE(info.hasFinished);
    EXPECT_EQ(info.finished.tournamentId, 6);
    // The finished block has no friends_place, so it reads as -1, meaning no place in that rating.
    EXPECT_EQ(info.finished.friendsPlace, -1);
    EXPECT_EQ(info.finished.generalPlace, 12);

    // No tournament: everything else may be left out.
    sTournamentInfo none;
    // A tournament_id of -1 on its own is accepted. The remaining fields take their defaults: not
    // running, castle health 100 and no finished tournament.
    ASSERT_TRUE(parseTournamentInfoReply(replyBytes(R"({"tournament_id":-1})"), none));
    EXPECT_FALSE(none.running);
    EXPECT_EQ(none.castleHealth, 100);
    EXPECT_FALSE(none.hasFinished);
}

// -1 is accepted as "no place" for either rating, and a place left out also reads as -1; other
// negative places are refused by the next test.
TEST(TournamentRepliesTest, AFinishedPlaceOfMinusOneIsNoPlaceInThatRating)
{
    struct sCase {
        const char* finished;
        int32_t friendsPlace;
        int32_t generalPlace;
    };
    const sCase cases[] = {
        {R"({"tournament_id":6,"friends_place":-1,"general_place":12})", -1, 12},
        {R"({"tournament_id":6,"friends_place":2,"general_place":-1})", 2, -1},
        {R"({"tournament_id":6,"friends_place":-1,"general_place":-1})", -1, -1},
        {R"({"tournament_id":6})", -1, -1},
    };
    for (const sCase& c : cases) {
        sTournamentInfo info;
        // Each case is wrapped as the finished block of a running tournament 7, so only the
        // finished fields vary.
        ASSERT_TRUE(parseTournamentInfoReply(
            replyBytes(std::string(R"({"tournament_id":7,"finished":)") + c.finished + "}"), info))
            << c.finished;
        EXPECT_TRUE(info.hasFinished) << c.finished;
        EXPECT_EQ(info.finished.friendsPlace, c.friendsPlace) << c.finished;
        EXPECT_EQ(info.finished.generalPlace, c.generalPlace) << c.finished;
    }
}

TEST(TournamentRepliesTest, AWrongTournamentInfoIsRefusedWhole)
{
    // The cases cover replies that are empty or not an object, an error reply, a missing or string
    // id, and -2 (only -1 may be negative). They also cover a running tournament without
    // seconds_left, zero or negative health, and wrong-typed blocks. Finally they cover swapped or
    // out-of-range award bands and bad finished ids and places, including "-1" written as a
    // string.
    const char* const bad[] = {
        "",
        "[]",
        "not json",
        R"({"errorCode":3})",
        R"({"running":true})",
        R"({"tournament_id":"7","running":true,"seconds_left":5})",
        R"({"tournament_id":-2})",
        R"({"tournament_id":7,"running":true})",
        R"({"tournament_id":7,"running":true,"seconds_left":-5})",
        R"({"tournament_id":7,"running":"yes","seconds_left":5})",
        R"({"tournament_id":7,"castle_health":0})",
        R"({"tournament_id":7,"castle_health":-100})",
        R"({"tournament_id":7,"page":{"first":-1,"count":5}})",
        R"({"tournament_id":7,"neighbours":{"above":1,"below":-1}})",
        R"({"tournament_id":7,"page":[0,5]})",
        R"({"tournament_id":7,"poll_seconds":-1})",
        R"({"tournament_id":7,"friends_awards":[{"first":2,"last":1,"coins":1,"stars":1}]})",
        R"({"tournament_id":7,"friends_awards":[{"first":0,"last":1,"coins":-1,"stars":1}]})",
        R"({"tournament_id":7,"friends_awards":{"first":0}})",
        R"({"tournament_id":7,"place_awards":[{"place":-1,"coins":1,"stars":1}]})",
        R"({"tournament_id":7,"place_awards":[{"place":0,"coins":1,"stars":-4}]})",
        R"({"tournament_id":7,"percent_awards":[{"from":0,"to":120,"coins":1,"stars":1}]})",
        R"({"tournament_id":7,"percent_awards":[{"from":50,"to":10,"coins":1,"stars":1}]})",
        R"({"tournament_id":7,"percent_awards":[{"from":-5,"to":10,"coins":1,"stars":1}]})",
        R"({"tournament_id":7,"finished":{"tournament_id":-1}})",
        R"({"tournament_id":7,"finished":{"tournament_id":6,"friends_place":-3}})",
        R"({"tournament_id":7,"finished":{"tournament_id":6,"general_place":-2}})",
        R"({"tournament_id":7,"finished":{"tournament_id":6,"general_place":"-1"}})",
    };
    for (const char* text : bad) {
        sTournamentInfo info;
        // The sentinel 99 shows that a refused reply leaves the output untouched, even when its
        // tournament_id was already read before the fault was found.
        info.tournamentId = 99;
        EXPECT_FALSE(parseTournamentInfoReply(replyBytes(text), info)) << text;
        EXPECT_EQ(info.tournamentId, 99) << text;
    }
}

TEST(TournamentRepliesTest, RatingsAndFriendsScoresAreCheckedAndCapped)
{
    sRatingPage page;
    // 150 entries arrive and the page keeps only the first kMaxRatingPageEntries of them, in
    // order: entry 3 is still u3 at place 3.
    ASSERT_TRUE(parseRatingReply(
        replyBytes("{\"tournament_id\":7,\"total\":1000,\"entries\":[" + manyEntries(150) + "]}"),
        page));
    EXPECT_EQ(page.tournamentId, 7);
    // The total is taken as sent, not counted from the entries kept.
    EXPECT_EQ(page.total, 1000u);
    ASSERT_EQ(page.entries.size(), kMaxRatingPageEntries);
    EXPECT_EQ(page.entries[3].uid, "u3");
    EXPECT_EQ(page.entries[3].place, 3);

    // Each of these is refused: a negative or missing total, missing entries, a negative place or
    // score, and a user id that is empty, holds a space, is a number or is 200 characters long.
    const std::string badRatings[] = {
        R"({"tournament_id":7,"total":-1,"entries":[]})",
        R"({"tournament_id":7,"entries":[]})",
        R"({"tournament_id":7,"total":5})",
        R"({"tournament_id":7,"total":5,"entries":[{"user_id":"a","score":1,"place":-1}]})",
        R"({"tournament_id":7,"total":5,"entries":[{"user_id":"a","score":-1,"place":0}]})",
        R"({"tournament_id":7,"total":5,"entries":[{"user_id":"","score":1,"place":0}]})",
        R"({"tournament_id":7,"total":5,"entries":[{"user_id":"a b","score":1,"place":0}]})",
        R"({"tournament_id":7,"total":5,"entries":[{"user_id":7,"score":1,"place":0}]})",
        "{\"tournament_id\":7,\"total\":5,\"entries\":[{\"user_id\":\"" + std::string(200, 'x') +
            "\",\"score\":1,\"place\":0}]}",
    };
    for (const std::string& text : badRatings) {
        sRatingPage refused;
        EXPECT_FALSE(parseRatingReply(replyBytes(text), refused)) << text;
    }

    int32_t id = 0;
    tFriendsScores scores;
    // User a appears twice; the parser keeps the first score (5) and drops the later 50.
    ASSERT_TRUE(parseFriendsScoresReply(
        replyBytes(R"({"tournament_id":7,"scores":[{"user_id":"a","score":5},
            {"user_id":"b","score":9},{"user_id":"a","score":50}]})"),
        id, scores));
    EXPECT_EQ(id, 7);
    // The first entry of a user counts.
    EXPECT_EQ(scores, (tFriendsScores{{"a", 5}, {"b", 9}}));
    // A negative score, or a missing scores list, refuses the whole friends reply.
    EXPECT_FALSE(parseFriendsScoresReply(
        replyBytes(R"({"tournament_id":7,"scores":[{"user_id":"a","score":-5}]})"), id, scores));
    EXPECT_FALSE(parseFriendsScoresReply(replyBytes(R"({"tournament_id":7})"), id, scores));

    int32_t best = 0;
    // The score-sent reply gives the tournament id and the best score, and a negative best is
    // refused.
    ASSERT_TRUE(parseScoreSentReply(replyBytes(R"({"tournament_id":7,"best":150})"), id, best));
    EXPECT_EQ(best, 150);
    EXPECT_FALSE(parseScoreSentReply(replyBytes(R"({"tournament_id":7,"best":-1})"), id, best));
}
