// Speed of the battle save at a wave start: building the file's bytes for a
// battle with 32 live towers and 8 ruins, and reading such a file back with
// every check. Both run once per saving wave start or resume inside one
// frame; the goal is well under a millisecond each (a 60 Hz frame is 16 ms).
#include "game/BattleSaveFormat.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

sBattleSaveData busyBattle()
{
    sBattleSaveData save;
    save.mission = "forest_3";
    save.wave = 7;
    save.score = 4200.0f;
    save.castle = {80.0f, {5.0f, 0.0f, 0.0f}, 3};
    for (int i = 0; i < 40; ++i) {
        sSavedTower tower;
        tower.type = i % 4;
        tower.node = "tower_" + std::to_string(i % 4) + "_level_" + std::to_string(i % 3);
        tower.place = i;
        tower.subLevel = static_cast<uint32_t>(i % 3);
        tower.hasHealing = i % 5 == 0;
        tower.healing = {5.0f, 2.0f, 0.1f};
        tower.hasCommander = i % 7 == 0;
        tower.commanderName = "Commander " + std::to_string(i);
        tower.x = 40.0f * static_cast<float>(i);
        tower.y = 300.0f;
        tower.health = 90.0f;
        (i < 32 ? save.towers : save.ruins).push_back(tower);
    }
    save.money = 900;
    return save;
}

void BM_BattleSaveEncode(benchmark::State& state)
{
    const sBattleSaveData save = busyBattle();
    for (auto _ : state) {
        std::vector<uint8_t> bytes = encodeBattleSave(save);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(encodeBattleSave(save).size());
}
BENCHMARK(BM_BattleSaveEncode);

void BM_BattleSaveDecode(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = encodeBattleSave(busyBattle());
    sBattleSaveData read;
    std::string error;
    for (auto _ : state) {
        const bool ok = decodeBattleSave(bytes.data(), bytes.size(), read, error);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["towers"] = static_cast<double>(read.towers.size() + read.ruins.size());
}
BENCHMARK(BM_BattleSaveDecode);

} // namespace
