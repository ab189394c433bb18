// The tournament manager's per-frame cost while nothing is due: the two poll
// timers, the components' readiness and login, and the running tournament's
// countdown read from the clock; in a battle only the timers. Both allocate
// nothing.
#include "BenchHeap.h"

#include "common/GameModes.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentService.h"

#include <benchmark/benchmark.h>

namespace
{

class cIdleRequests : public iTournamentRequests
{
  public:
    bool isReady() override { return true; }
    void requestFriendsScores(const std::string&, int32_t) override {}
    void sendScore(const std::string&, int32_t) override {}
    void requestTournamentInfo() override {}
    void requestGeneralRatingPage(int32_t, int32_t, int32_t) override {}
    void requestPlayerNeighbours(const std::string&, int32_t, int32_t, int32_t) override {}
};

class cUsableLogin : public iTournamentLogin
{
  public:
    bool isReady() override { return true; }
    int32_t getState() override { return 1; }
};

void runIdleUpdates(benchmark::State& state, int mode)
{
    cIdleRequests requests;
    cUsableLogin login;
    cTournamentManager manager(&requests, &login);
    sTournamentInfo info;
    info.tournamentId = 7;
    info.running = true;
    info.secondsLeft = 86400.0f;
    info.pollSeconds = 86400.0f;
    info.runningPollSeconds = 86400.0f;
    manager.applyTournamentInfo(info);
    // While the tournament runs, timer A holds the poll off for a day.
    manager.update(0.0f);
    const int savedMode = g_gameMode;
    g_gameMode = mode;
    const uint64_t heapBefore = benchheap::heapCalls();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.update(1.0e-6f));
    state.counters["allocations"] = static_cast<double>(benchheap::heapCalls() - heapBefore);
    state.counters["requests"] = static_cast<double>(manager.getRequestCount());
    g_gameMode = savedMode;
}

void BM_TournamentManagerIdleUpdate(benchmark::State& state)
{
    runIdleUpdates(state, kGameModeMissionSelection);
}
BENCHMARK(BM_TournamentManagerIdleUpdate);

void BM_TournamentManagerIdleUpdateInBattle(benchmark::State& state)
{
    runIdleUpdates(state, kGameModeBattle);
}
BENCHMARK(BM_TournamentManagerIdleUpdateInBattle);

} // namespace
