// The game's start: the whole staged creation of its services over the real
// data folder (the engine's resource loaders, no audio device), and the
// program from exec to the end of the splash's first drawn frame, headless.
#include "ProgramBenchSupport.h"

#include "file/FileManager.h"
#include "file/FileServices.h"
#include "logic/EngineResources.h"
#include "resource/ResourceManager.h"

#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "events/EventStorage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

class cGameDataWorld
{
  public:
    cGameDataWorld()
        : m_home(std::filesystem::temp_directory_path() /
                 ("zd-frame-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_home);
        Engine::sFileServices& services = Engine::fileServices();
        services.appDataFolder = [home = Engine::utf8ToWide(m_home.string())] { return home; };
        services.appFolderNames = [] { return Engine::sAppFolderNames{u"bench", u""}; };
        files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(buildFolder().string()),
                                                       "pack");
        resources = std::make_unique<Engine::cResourceManager>();
        Engine::connectEngineResources();
    }
    ~cGameDataWorld()
    {
        Engine::disconnectEngineResources();
        appSettingsMap.clear();
        resources.reset();
        files.reset();
        Engine::resetFileServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    std::filesystem::path m_home;
    std::unique_ptr<Engine::cFileManager> files;
    std::unique_ptr<Engine::cResourceManager> resources;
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
