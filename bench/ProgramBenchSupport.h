// What the benchmarks that time the game program share: where the build put
// it, and a run of it with the given arguments, spawned anew each time.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// The build folder: the benchmark program lives in its "bench" folder.
inline std::filesystem::path buildFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Runs the game program with these arguments (the program's own path comes
// first) to its end; the processor seconds it used, or a negative number when
// it could not start or failed.
inline double runGameProgram(const std::vector<std::string>& args)
{
    std::vector<std::string> strings = {(buildFolder() / "zirudorave").string()};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : strings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1.0;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Each iteration one whole run of the game program with these arguments.
inline void timeGameRuns(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        if (runGameProgram(args) < 0.0) {
            state.SkipWithError("the game program failed");
            break;
        }
    }
}
