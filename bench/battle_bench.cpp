// The heavy battle of one step: 300 enemies, 40 towers of every kind with
// their guns (target search, turning, firing) and 200 projectiles in flight
// (flight and hits), one 1/60 s step headless; the same battle with a crowd of
// 100, 1,000 and 3,000 enemies. Goals: at most 500 us of CPU a step with 300
// enemies, the cost per enemy (the counter per_enemy) at 3,000 within 1.5
// times that at 300, and no allocation in a step, new shots included: the
// counters give the allocations a step made on average and the shots it
// fired.
#include "BenchHeap.h"
#include "support/BuildPaths.h"
#include "support/game/BattleCrowd.h"

#include <benchmark/benchmark.h>

static void BM_BattleStep(benchmark::State& state)
{
    const int enemies = int(state.range(0));
    battlecrowd::cCrowdBattle battle(std::string(zdtest::sourceDir()) + "/data", enemies);
    // Guns find their targets and the lists grow to their working sizes.
    for (int i = 0; i < 120; ++i) {
        battle.step();
        battle.refill();
    }
    uint64_t allocations = 0;
    const size_t made = battle.bullets->getCreatedCount();
    size_t refilled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = battle.bullets->getCreatedCount();
        battle.refill();
        refilled += battle.bullets->getCreatedCount() - before;
        state.ResumeTiming();
        const uint64_t heapBefore = benchheap::heapCalls();
        battle.step();
        allocations += benchheap::heapCalls() - heapBefore;
    }
    const double steps = double(state.iterations());
    state.counters["allocations_per_step"] = double(allocations) / steps;
    state.counters["shots_per_step"] =
        double(battle.bullets->getCreatedCount() - made - refilled) / steps;
    state.counters["bullets"] = double(battle.bullets->getCount());
    state.counters["towers"] = double(battle.towers.size());
    state.counters["enemies"] = double(battle.crowd.manager->getEnemies().size());
    // Seconds of a step per enemy.
    state.counters["per_enemy"] =
        benchmark::Counter(double(enemies), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleStep)->Arg(300)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
