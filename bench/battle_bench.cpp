// The heavy battle of one step: 300 enemies, 40 towers of every kind with
// their guns (target search, turning, firing) and 200 projectiles in flight
// (flight and hits), one 1/60 s step headless. Goal: at most 500 us of CPU a
// step. What a step allocates is counted by the battle step test
// (tests/game/bullets/BattleStepTest.cpp), whose program counts every
// operator new.
#include "support/game/BattleCrowd.h"

#include <benchmark/benchmark.h>

static void BM_BattleStep(benchmark::State& state)
{
    battlecrowd::cCrowdBattle battle(ZD_SOURCE_DIR "/data");
    // Guns find their targets and the lists grow to their working sizes.
    for (int i = 0; i < 120; ++i) {
        battle.step();
        battle.refill();
    }
    for (auto _ : state) {
        state.PauseTiming();
        battle.refill();
        state.ResumeTiming();
        battle.step();
    }
    state.counters["bullets"] = double(battle.bullets->getCount());
    state.counters["towers"] = double(battle.towers.size());
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMicrosecond);
