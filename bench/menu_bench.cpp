// From the program's start to the main menu's first interactive frame, with a
// tap through the splash: the headless game on the null device, spawned anew
// for every run, shutdown included. With the splash tapped at frame 3 the
// menu switches in at frame 25 and answers from frame 27, when it opens the
// first run's profile dialog.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

std::filesystem::path buildFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

void BM_StartToTheMainMenuTappingThroughTheSplash(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zd-menu-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "tap.txt";
    std::ofstream(script) << "3 click 480 320\n";
    std::vector<std::string> args = {(buildFolder() / "zirudorave").string(),
                                     "--headless",
                                     "--fixed-dt",
                                     "0.016",
                                     "--frames",
                                     "28",
                                     "--input",
                                     script.string(),
                                     "--user-dir",
                                     (folder / "user").string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("the game program cannot be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game program failed");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_StartToTheMainMenuTappingThroughTheSplash)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
