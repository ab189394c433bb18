// The award lookups of both ratings and the friends' rating order: the first
// matching row wins, a place outside every row or a total of 0 gives nothing
// (no division), single places beat percentiles, and equal scores keep their
// user ids in ascending order however many friends there are.
#include "support/tournament/TournamentTestSupport.h"

#include "tournament/TournamentAwards.h"
#include "tournament/TournamentManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

sTournamentAwardTables awardTablesOfTheExamples()
{
    sTournamentAwardTables tables;
    tables.friendsPlaces = {{0, 0, 100, 3}, {1, 2, 50, 1}};
    tables.generalPlaces = {{0, {500, 10}}};
    tables.percents = {{0.0f, 10.0f, 200, 5}, {10.0f, 50.0f, 50, 1}};
    return tables;
}

} // namespace

TEST(TournamentAwardsTest, FriendsPlacesFindTheirRowAndOtherPlacesNothing)
{
    const sTournamentAwardTables tables = awardTablesOfTheExamples();
    struct sCase {
        int32_t place;
        sTournamentAward award;
    };
    const sCase cases[] = {
        {0, {100, 3}}, {1, {50, 1}}, {2, {50, 1}}, {3, {0, 0}}, {-1, {0, 0}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(findFriendsPlaceAward(tables.friendsPlaces, c.place), c.award) << c.place;
    EXPECT_EQ(findFriendsPlaceAward({}, 0), sTournamentAward{});
}

TEST(TournamentAwardsTest, GeneralPlacesTakeTheSinglePlaceFirstThenThePercentile)
{
    const sTournamentAwardTables tables = awardTablesOfTheExamples();
    struct sCase {
        int32_t place;
        uint32_t total;
        sTournamentAward award;
    };
    const sCase cases[] = {
        {0, 1000, {500, 10}},                      // the single place wins over the 0 % row
        {5, 100, {200, 5}},   {10, 100, {200, 5}}, // the shared bound belongs to the first row
        {11, 100, {50, 1}},   {50, 100, {50, 1}},  {99, 100, {0, 0}},
        {5, 0, {0, 0}}, // no total: no percentile, no division
        {0, 0, {500, 10}},    {-3, 100, {0, 0}},   {4000000, 4000001, {0, 0}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(findGeneralPlaceAward(tables, c.place, c.total), c.award)
            << c.place << " of " << c.total;
}

TEST(TournamentAwardsTest, ScoresSortByScoreThenUserIdAndThePlayerIsFound)
{
    zdtest::tournament::cLoggedInPlayer player("c");
    const tSortedScores sorted = cTournamentManager::sortScores({{"a", 10}, {"b", 30}, {"c", 10}});
    const tSortedScores expected = {{"b", 30}, {"a", 10}, {"c", 10}};
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(cTournamentManager::findMyIndex(sorted), 2);
    EXPECT_EQ(cTournamentManager::findMyIndex({{"a", 1}}), -1);

    // Far more equal scores than an insertion sort would keep in order.
    tFriendsScores many;
    for (int i = 0; i < 80; ++i)
        many[std::to_string(1000 + i)] = i % 2 == 0 ? 7 : 9;
    const tSortedScores manySorted = cTournamentManager::sortScores(many);
    ASSERT_EQ(manySorted.size(), 80u);
    for (size_t i = 1; i < manySorted.size(); ++i) {
        const auto& before = manySorted[i - 1];
        const auto& after = manySorted[i];
        EXPECT_TRUE(before.second > after.second ||
                    (before.second == after.second && before.first < after.first))
            << i;
    }
    EXPECT_EQ(manySorted.front(), (std::pair<std::string, int32_t>{"1001", 9}));
}
