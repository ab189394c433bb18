// From the program's start to the main menu's first interactive frame, with a
// tap through the splash: the headless game on the null device, spawned anew
// for every run, shutdown included. With the splash tapped at frame 3 the
// menu switches in at frame 25 and answers from frame 27, when it opens the
// first run's profile dialog.
#include "ProgramBenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

void BM_StartToTheMainMenuTappingThroughTheSplash(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zd-menu-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "tap.txt";
    std::ofstream(script) << "3 click 480 320\n";
    timeGameRuns(state, {"--headless", "--fixed-dt", "0.016", "--frames", "28", "--input",
                         script.string(), "--user-dir", (folder / "user").string()});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_StartToTheMainMenuTappingThroughTheSplash)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
