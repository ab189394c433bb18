// The game's start: the whole staged creation of its services over the real
// data folder (the engine's resource loaders, no audio device), and the
// program from exec to the end of the splash's first drawn frame, headless.
#include "FileWorldBenchSupport.h"
#include "ProgramBenchSupport.h"

#include "logic/EngineResources.h"

#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "events/EventStorage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

// The game's services read the built data folder.
class cGameDataWorld : public cBenchFileWorld
{
  public:
    cGameDataWorld() : cBenchFileWorld("zd-frame-bench")
    {
        open(buildFolder());
        Engine::connectEngineResources();
    }
    ~cGameDataWorld()
    {
        Engine::disconnectEngineResources();
        appSettingsMap.clear();
    }
};

void BM_StagedCreationAllSteps(benchmark::State& state)
{
    cGameDataWorld world;
    for (auto _ : state) {
        while (!createGameObjectsStep()) {
        }
        state.PauseTiming();
        deleteGameObjects();
        g_eventStorage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StagedCreationAllSteps)->Unit(benchmark::kMillisecond);

// Wall time of a whole run that ends after the first frame that draws the
// splash (frame 1; frame 0 starts the mode switch), shutdown included.
void BM_StartUpToTheSplashsFirstFrame(benchmark::State& state)
{
    const std::filesystem::path user =
        std::filesystem::temp_directory_path() / ("zd-start-bench-" + std::to_string(getpid()));
    timeGameRuns(state, {"--headless", "--frames", "2", "--user-dir", user.string()});
    std::error_code ignored;
    std::filesystem::remove_all(user, ignored);
}
BENCHMARK(BM_StartUpToTheSplashsFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
