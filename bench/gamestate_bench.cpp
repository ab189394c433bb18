// Speed of the player state's everyday accesses: a masked currency read and
// write (the goal is at most 100 ns each), and an int value by key in a
// profile of 2000 values.
#include "Profile.h"
#include "system/GameState.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// A player state without a profile object; the typed maps are program-wide.
struct sStateScope {
    sStateScope()
    {
        for (int i = 0; i < 2000; ++i)
            Engine::profileValueMaps.ints["mission_m" + std::to_string(i) + "_state"] = i;
        g_gameState = new cGameState();
    }
    ~sStateScope()
    {
        delete g_gameState;
        g_gameState = nullptr;
        Engine::cProfile::clearValues();
    }
};

void BM_CurrencyGetSet(benchmark::State& state)
{
    sStateScope scope;
    int coins = 0;
    for (auto _ : state) {
        coins = g_gameState->getCoins();
        g_gameState->setCoins(coins + 1);
        benchmark::DoNotOptimize(coins);
    }
    state.counters["coins"] = coins;
}
BENCHMARK(BM_CurrencyGetSet);

void BM_CurrencyAdd(benchmark::State& state)
{
    sStateScope scope;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_gameState->addCoins(3));
}
BENCHMARK(BM_CurrencyAdd);

void BM_IntValueByKey(benchmark::State& state)
{
    sStateScope scope;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_gameState->getInt("mission_m1500_state", 0));
}
BENCHMARK(BM_IntValueByKey);

} // namespace
