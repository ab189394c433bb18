// Loading a level: the largest shipped level file parsed and built into the
// level model (paths sampled, places made, waves read with their last-group
// estimate), and its map built from its map file and the picture catalogue
// (pictures are not decoded here: no device). The goal is at most 150 ms for
// the whole load.
#include "LevelBenchSupport.h"
#include "support/BuildPaths.h"

#include "game/level/World.h"
#include "game/map/MapWithObjects.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{

const std::filesystem::path worlds =
    std::filesystem::path(zdtest::sourceDir()) / "data/game/worlds";

// The name of the largest level file of data/game/worlds (maps not counted).
std::string largestLevel()
{
    std::string largest;
    std::uintmax_t size = 0;
    for (const auto& entry : std::filesystem::directory_iterator(worlds)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".xml" && !stem.ends_with("_map") &&
            entry.file_size() > size) {
            size = entry.file_size();
            largest = stem;
        }
    }
    return largest;
}

void BM_LoadLargestLevel(benchmark::State& state)
{
    const std::string level = largestLevel();
    const std::string text = readText(worlds / (level + ".xml"));
    const std::string mapText = readText(worlds / (level + "_map.xml"));
    const std::string objectsText = readText(worlds / "objects/objects.xml");
    cAnyUnitHost host;
    for (auto _ : state) {
        Engine::cXML root(text.c_str(), text.size());
        cWorld world;
        world.setWaveHost(&host);
        const bool loaded = world.loadLevelFrom(root, level, "game/worlds/" + level + ".xml");
        benchmark::DoNotOptimize(loaded);
        if (!loaded)
            state.SkipWithError("the largest level did not load");
        Engine::cXML mapRoot(mapText.c_str(), mapText.size());
        Engine::cXML objectsRoot(objectsText.c_str(), objectsText.size());
        cMapWithObjects map(&mapRoot, &objectsRoot, nullptr);
        benchmark::DoNotOptimize(map.getWidth());
    }
    state.SetLabel(level);
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

} // namespace
