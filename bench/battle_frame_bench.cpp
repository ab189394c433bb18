// The whole frame of a heavy battle, headless: forty towers, all hurt (each
// with its fire, health bar and beating heart), on the third forest mission
// and three hundred enemies under their fire, the game program playing at
// normal speed with frames of 1/60 s. A run to frame 600 (the wave all on the
// field by then) and a run 500 frames longer: the difference of their
// processor times is what 500 frames of the battle cost. Counters: the draw
// calls of the busiest and of the median frame of those 500, and how many of
// them the battle stood paused (0: the towers' lessons, which would stop it,
// are learnt in the planted profile). Goals: at most
// 0.5 ms of CPU a frame; at most 60 draws. The same battle with a crowd of
// 3,000 enemies coming over the same six seconds: at most 2.5 ms a frame.
#include "ProgramBenchSupport.h"
#include "support/game/HeavyBattle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int kSettled = 600;
constexpr int kMeasured = 500;

struct sHeavyBattleRun {
    zdtest::cProgramRunner run;
    std::string data;
    std::string whyNot;
    std::string script;

    explicit sHeavyBattleRun(int crowd)
    {
        data = heavybattle::prepare(run, heavybattle::kTowers, whyNot, true, crowd);
        script =
            run.writeFile("battle.txt", std::string(battletest::kToSavedBattle) + "110 key 1\n");
        // Each run starts from the planted profile: a run may rewrite it.
        if (!data.empty())
            std::filesystem::copy(run.path("user"), run.path("planted"),
                                  std::filesystem::copy_options::recursive);
        // For profiling the program on its own: ZD_BENCH_KEEP_BATTLE=FOLDER
        // keeps a copy of the prepared battle (data, planted, battle.txt).
        if (const char* keep = std::getenv("ZD_BENCH_KEEP_BATTLE");
            keep != nullptr && !data.empty())
            std::filesystem::copy(run.folder(), std::string(keep) + "/" + std::to_string(crowd),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
    }

    // The processor seconds of a run of that many frames, negative on failure.
    double seconds(int frames, const std::vector<std::string>& extra = {})
    {
        std::filesystem::remove_all(run.path("user"));
        std::filesystem::copy(run.path("planted"), run.path("user"),
                              std::filesystem::copy_options::recursive);
        std::vector<std::string> args = {
            "--headless", "--frames",   std::to_string(frames), "--fixed-dt", "0.016", "--seed",
            "7",          "--user-dir", run.path("user"),       "--input",    script,  "--data",
            data};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGameProgram(args);
    }
};

void heavyBattleFrames(benchmark::State& state, int crowd)
{
    sHeavyBattleRun battle(crowd);
    if (battle.data.empty()) {
        state.SkipWithError(battle.whyNot.c_str());
        return;
    }
    for (auto _ : state) {
        const double settled = battle.seconds(kSettled);
        const double longer = battle.seconds(kSettled + kMeasured);
        if (settled < 0.0 || longer < 0.0) {
            state.SkipWithError("the game program failed");
            return;
        }
        state.SetIterationTime(std::max(longer - settled, 0.0) / kMeasured);
    }

    // The draw calls of the measured frames, from a traced run.
    setenv("ZIRUDORAVE_TRACE_DRAWS", "1", 1);
    const std::string trace = battle.run.path("trace.txt");
    const double traced = battle.seconds(kSettled + kMeasured, {"--trace", trace});
    unsetenv("ZIRUDORAVE_TRACE_DRAWS");
    if (traced < 0.0) {
        state.SkipWithError("the traced run failed");
        return;
    }
    heavybattle::sTracedFrames frames =
        heavybattle::tracedFrames(zdtest::readFile(trace), kSettled);
    if (frames.draws.empty()) {
        state.SkipWithError("the traced run reported no draws");
        return;
    }
    std::vector<int>& draws = frames.draws;
    std::sort(draws.begin(), draws.end());
    state.counters["draws_max"] = double(draws.back());
    state.counters["draws_median"] = double(draws[draws.size() / 2]);
    // A battle that stands paused costs little and draws less: the figures
    // above mean something only while this is 0.
    state.counters["paused_frames"] = double(frames.paused);
}
void BM_HeavyBattleWholeFrame(benchmark::State& state)
{
    heavyBattleFrames(state, heavybattle::kEnemies);
}
BENCHMARK(BM_HeavyBattleWholeFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_CrowdWholeFrame(benchmark::State& state)
{
    heavyBattleFrames(state, int(state.range(0)));
}
BENCHMARK(BM_CrowdWholeFrame)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
