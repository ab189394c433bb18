// 300 enemies on 4 paths, one 1/60 s step of a battle: walking, the
// painter's sort, a dozen guns choosing targets, area and cone queries, and
// the slows and weaknesses they hand out. Goal: at most 250 us of CPU a step.
// That the step allocates nothing is shown by the enemies manager's tests.
#include "support/game/EnemyCrowd.h"

#include <benchmark/benchmark.h>

static void BM_EnemiesStep300(benchmark::State& state)
{
    enemycrowd::cCrowd crowd;
    for (auto _ : state)
        crowd.step();
    state.counters["enemies"] = double(crowd.manager->getEnemies().size());
}
BENCHMARK(BM_EnemiesStep300)->Unit(benchmark::kMicrosecond);
