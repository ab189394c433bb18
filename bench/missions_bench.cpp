// The world map on the null device, measured from outside: the headless game
// is spawned with a profile that has played once, so Play in the main menu
// opens the world map. Entering the map is the processor time of a run that
// presses Play less that of the same run staying in the menu; a frame of the
// map is the processor time of 600 more frames on the map divided by 600.
// Processor time (the child's user and system time) keeps the numbers
// steady on a busy machine, where the wall clock would also count waiting.
#include "ProgramBenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kMapFrames = 600;

class cGameRuns
{
  public:
    cGameRuns()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("zd-missions-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_folder);
        // A first run names the player and plays the first battle, so that
        // later runs go from Play to the world map.
        m_ready = run(140, "3 click 480 320\n30 text Ada\n40 click 480 444\n60 click 480 302\n"
                           "90 key ESCAPE\n110 click 366 376\n") >= 0.0;
    }
    ~cGameRuns()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    cGameRuns(const cGameRuns&) = delete;
    cGameRuns& operator=(const cGameRuns&) = delete;

    bool isReady() const { return m_ready; }

    // Processor seconds of one run of the game; negative when it failed.
    double run(int frames, const std::string& script)
    {
        const std::filesystem::path input = m_folder / "input.txt";
        std::ofstream(input) << script;
        return runGameProgram({"--headless", "--fixed-dt", "0.016", "--frames",
                               std::to_string(frames), "--input", input.string(), "--user-dir",
                               (m_folder / "user").string()});
    }

  private:
    std::filesystem::path m_folder;
    bool m_ready = false;
};

const char* const kMenuOnly = "3 click 480 320\n";
const char* const kToTheMap = "3 click 480 320\n30 click 480 302\n";

void BM_EnteringTheWorldMapFromTheMenu(benchmark::State& state)
{
    cGameRuns runs;
    if (!runs.isReady()) {
        state.SkipWithError("the game program failed");
        return;
    }
    for (auto _ : state) {
        const double map = runs.run(60, kToTheMap);
        const double menu = runs.run(60, kMenuOnly);
        if (map < 0.0 || menu < 0.0) {
            state.SkipWithError("the game program failed");
            break;
        }
        state.SetIterationTime(map > menu ? map - menu : 0.0);
    }
}
BENCHMARK(BM_EnteringTheWorldMapFromTheMenu)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_WorldMapFrame(benchmark::State& state)
{
    cGameRuns runs;
    if (!runs.isReady()) {
        state.SkipWithError("the game program failed");
        return;
    }
    for (auto _ : state) {
        const double longer = runs.run(60 + kMapFrames, kToTheMap);
        const double shorter = runs.run(60, kToTheMap);
        if (longer < 0.0 || shorter < 0.0) {
            state.SkipWithError("the game program failed");
            break;
        }
        state.SetIterationTime(longer > shorter ? (longer - shorter) / kMapFrames : 0.0);
    }
}
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(10);

} // namespace
