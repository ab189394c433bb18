// The cost of one frame step when the game has nothing to do. The clock is a
// manual one, so the frame cap's sleep costs nothing and only CPU work counts.
#include <benchmark/benchmark.h>

#include "Platform.h"
#include "logic/Logic.h"
#include "logic/Timer.h"

static void BM_EmptyFrameStep(benchmark::State& state)
{
    Engine::platform::cManualClock clock(1'000'000);
    Engine::platform::setClock(&clock);
    {
        Engine::cTimer timer({15.0f, 200.0f});
        Engine::cLogic logic;
        logic.setRenderCallback([] {});
        logic.setUpdateCallback([](float) {});
        for (auto _ : state) {
            clock.advanceMs(16);
            logic.frameStep();
        }
    }
    Engine::platform::setClock(nullptr);
}
BENCHMARK(BM_EmptyFrameStep);
