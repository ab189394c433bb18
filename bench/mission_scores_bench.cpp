// A mission's friends' scores merged: the score server's answer for 500
// friends and the player turned into rows and merged into the mission's table,
// sorted and announced. First into a table holding the player alone, then
// again into the full table (a later refresh).
#include "support/friends/SocialTestSupport.h"

#include "friends/MissionScores.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

constexpr int kBenchFriends = 500;

struct sScoresBenchWorld {
    sScoresBenchWorld()
    {
        social.setLoggedIn(true, "me");
        std::vector<sSocialUser> friends;
        for (int i = 0; i < kBenchFriends; ++i) {
            const std::string uid = "10000" + std::to_string(i * 7919 % 100000);
            friends.emplace_back(kSocialUserNetwork, uid, "Friend " + uid, "", "");
            // Scores in a scattered order, some equal.
            pairs.emplace_back(uid, (i * 37) % 1000);
        }
        social.component.setFriends(friends);
        pairs.emplace_back("me", 640);
    }
    ~sScoresBenchWorld() { clearMissionScores(); }

    zdtest::cInstalledSocial social;
    tFuidToScorePairs pairs;
};

void BM_MergeFriendsScoresIntoNewTable(benchmark::State& state)
{
    sScoresBenchWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        friendsMissionScores()["m1"] = {{world.social.component.getPlayer(), 500}};
        state.ResumeTiming();
        updateMissionScores("m1", world.pairs);
        benchmark::DoNotOptimize(friendsMissionScores()["m1"].data());
    }
    state.counters["rows"] = static_cast<double>(friendsMissionScores()["m1"].size());
}
BENCHMARK(BM_MergeFriendsScoresIntoNewTable);

void BM_MergeFriendsScoresIntoFullTable(benchmark::State& state)
{
    sScoresBenchWorld world;
    updateMissionScores("m1", world.pairs);
    for (auto _ : state) {
        updateMissionScores("m1", world.pairs);
        benchmark::DoNotOptimize(friendsMissionScores()["m1"].data());
    }
    state.counters["rows"] = static_cast<double>(friendsMissionScores()["m1"].size());
}
BENCHMARK(BM_MergeFriendsScoresIntoFullTable);

} // namespace
