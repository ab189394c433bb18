// Speed of the profile store with a profile of 2000 values (the size a player
// reaches with scores and flags for every mission): a save (backup refresh,
// checks and the enciphered, all-or-nothing write of index and value file),
// a load (construction: index, value file, index rewrite), and building the
// value file's text alone.
#include "Profile.h"
#include "ProfileBenchWorld.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Engine;

namespace
{

constexpr int valueCount = 2000;

// A mix like the game's: mostly integer scores, some floats, flags and texts.
void fillValues()
{
    for (int i = 0; i < valueCount; ++i) {
        const std::string key = "mission_" + std::to_string(i) + "_score";
        switch (i % 4) {
        case 0:
            profileValueMaps.ints[key] = i * 37;
            break;
        case 1:
            profileValueMaps.floats[key] = static_cast<float>(i) / 7.0f;
            break;
        case 2:
            profileValueMaps.uints[key] = static_cast<uint32_t>(i);
            break;
        default:
            profileValueMaps.strings[key] = "tower <" + std::to_string(i) + ">";
            break;
        }
    }
}

void ProfileSave(benchmark::State& state)
{
    cProfileBenchWorld world;
    cProfile profile("Player");
    fillValues();
    for (auto _ : state)
        benchmark::DoNotOptimize(profile.save());
}
BENCHMARK(ProfileSave)->Unit(benchmark::kMillisecond);

void ProfileLoad(benchmark::State& state)
{
    cProfileBenchWorld world;
    {
        cProfile profile("Player");
        fillValues();
    }
    for (auto _ : state) {
        cProfile profile("Player");
        benchmark::DoNotOptimize(profileValueMaps.ints.size());
        profile.setSaveDisabled(true);
    }
}
BENCHMARK(ProfileLoad)->Unit(benchmark::kMillisecond);

void ProfileValueText(benchmark::State& state)
{
    fillValues();
    for (auto _ : state)
        benchmark::DoNotOptimize(cProfile::buildValueText());
    cProfile::clearValues();
}
BENCHMARK(ProfileValueText)->Unit(benchmark::kMillisecond);

} // namespace
