// The entry-point markers of a running battle, once a frame: every row's
// countdowns, relayouts and pulse, the tweens, and the draw submission of the
// wave bar and the rows, with the shipped marker layout over the shipped
// level with the most paths. With the camera scrolling every frame each row
// lays itself out anew, the dearest case. No pictures are loaded here, so the
// sprites skip their quads: this measures the markers' own work. Part of the
// battle interface's frame budget of 150 microseconds (bars, markers and info
// panel together).
#include "LevelBenchSupport.h"
#include "support/BuildPaths.h"

#include "game/BattleCamera.h"
#include "game/level/World.h"
#include "game/markers/EntryPointMarkers.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{

const std::filesystem::path data = std::filesystem::path(zdtest::sourceDir()) / "data/game";

void runMarkers(benchmark::State& state, bool scrolling)
{
    const std::string level = "forest_3";
    const std::string text = readText(data / "worlds" / (level + ".xml"));
    const std::string layoutText = readText(data / "main_wave_marker.xml");
    Engine::cXML root(text.c_str(), text.size());
    Engine::cXML layout(layoutText.c_str(), layoutText.size());
    cAnyUnitHost host;
    cWorld world;
    world.setWaveHost(&host);
    if (!world.loadLevelFrom(root, level, "game/worlds/" + level + ".xml")) {
        state.SkipWithError("the level did not load");
        return;
    }
    cBattleCamera camera;
    world.startWave(0);
    cEntryPointMarkers markers(&world, &camera, &layout, 592.0f);
    markers.onWaveStart();
    world.startWave(1);
    markers.onWaveStart();
    // The flight lands and the rows are built.
    for (int i = 0; i < 300; ++i)
        markers.update(1.0f / 60.0f);
    if (markers.getEntries().empty()) {
        state.SkipWithError("no entry rows");
        return;
    }
    float x = 0.0f;
    for (auto _ : state) {
        if (scrolling) {
            x = x > 100.0f ? 0.0f : x + 1.0f;
            camera.setOffset({x, 0.0f});
        }
        markers.update(1.0f / 60.0f);
        markers.draw();
    }
    state.SetLabel(std::to_string(markers.getEntries().size()) + " rows");
}

void BM_MarkersFrame(benchmark::State& state)
{
    runMarkers(state, false);
}
BENCHMARK(BM_MarkersFrame)->Unit(benchmark::kMicrosecond);

void BM_MarkersFrameWhileScrolling(benchmark::State& state)
{
    runMarkers(state, true);
}
BENCHMARK(BM_MarkersFrameWhileScrolling)->Unit(benchmark::kMicrosecond);

} // namespace
