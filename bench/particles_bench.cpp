// The particle kit per frame: 3,000 live particles over 30 emitters, moved
// and turned into quads on the null device (goal: at most 300 us a frame, no
// heap allocation once the particle pool has grown). The allocation counter
// shows the heap calls of the measured frames.
#if defined(ZD_HAVE_EFFECTGEN)

#include "BenchHeap.h"
#include "BlazeWriter.h"
#include "EffectDescription.h"
#include "GpuDevice.h"
#include "blazeparticles/BlazeGpuDevice.h"
#include "blazeparticles/BlazeParticles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

// 100 particles a second living one second: 100 live per emitter. Two
// layers of different blending, noise and a colour gradient, as the game's
// effects have.
const char* const kEffect = R"(
effect bench
picture dot
  image dot 16
end
emitter bench
  spread 6.283
  shape ellipse
  shape_width 40
  shape_height 20
  layer glow
    picture 1
    additive 1
    rate 60
    life 50
    velocity 80
    velocity_var 0.3
    motion 200
    spin 1
    size_life 0:1 1:0.3
    visibility_life 0:1 1:0
    gradient 0:1,1,0.6,1 1:1,0.3,0,1
  end
  layer smoke
    picture 1
    additive 0
    rate 40
    life 50
    velocity 30
    weight 0.05
    visibility_life 0:0.8 1:0
  end
end
)";

void BM_ParticlesFrame(benchmark::State& state)
{
    Engine::platform::gpu::sPresentParameters params;
    params.width = 960;
    params.height = 640;
    auto gpu = Engine::platform::gpu::createNullDevice(params);
    auto device = BlazeParticles::CreateGraphicsDevice(*gpu, nullptr);
    auto library = BlazeParticles::CreateParticleLibrary(BlazeParticles::kBlazeSdkVersion,
                                                         BlazeParticles::kLibraryShortVertices);
    auto loader = BlazeParticles::CreateBitmapsFileLoader(device.get());
    library->InitGraphics(device.get(), loader.get());
    BlazeParticles::SeedRandom(1);
    auto stream = BlazeParticles::CreateMemoryFileIO(
        effectgen::writeBlaze(effectgen::parseEffect(kEffect), 0x28000));
    auto file = library->LoadBlazeFile(*stream);
    file->CreateTextures();
    std::vector<std::unique_ptr<BlazeParticles::IBlazeParticleEmitter>> emitters;
    for (int i = 0; i < 30; ++i)
        emitters.push_back(file->CreateEmitter("bench"));

    const float dt = 1.0f / 60.0f;
    float t = 0.0f;
    auto frame = [&] {
        for (size_t i = 0; i < emitters.size(); ++i)
            emitters[i]->Move(t, dt, 40.0f + 30.0f * float(i), 320.0f, 0.0f, true);
        for (auto& emitter : emitters)
            emitter->Render();
        library->Flush();
        gpu->clearRecords();
        t += dt;
    };
    // Two seconds to reach the steady state and grow the pool.
    for (int i = 0; i < 120; ++i)
        frame();
    const uint64_t before = benchheap::heapCalls();
    for (auto _ : state)
        frame();
    int live = 0;
    for (auto& emitter : emitters)
        live += emitter->GetNumParticles();
    state.counters["particles"] = double(live);
    state.counters["heap_calls_per_frame"] =
        double(benchheap::heapCalls() - before) / double(state.iterations());
}
BENCHMARK(BM_ParticlesFrame)->Unit(benchmark::kMicrosecond);

// Loading every shipped effect and making its textures (goal: at most 50 ms).
void BM_LoadShippedEffects(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(ZD_EFFECT_DESCRIPTIONS)) {
        if (entry.path().extension() != ".effect")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const effectgen::sEffect effect = effectgen::parseEffect(text);
        files.push_back(effectgen::writeBlaze(effect, effect.version));
    }
    Engine::platform::gpu::sPresentParameters params;
    params.width = 960;
    params.height = 640;
    auto gpu = Engine::platform::gpu::createNullDevice(params);
    auto device = BlazeParticles::CreateGraphicsDevice(*gpu, nullptr);
    auto library = BlazeParticles::CreateParticleLibrary(BlazeParticles::kBlazeSdkVersion,
                                                         BlazeParticles::kLibraryShortVertices);
    auto loader = BlazeParticles::CreateBitmapsFileLoader(device.get());
    library->InitGraphics(device.get(), loader.get());
    for (auto _ : state) {
        for (const auto& bytes : files) {
            auto stream = BlazeParticles::CreateMemoryFileIO(bytes);
            auto file = library->LoadBlazeFile(*stream);
            file->CreateTextures();
            benchmark::DoNotOptimize(file.get());
        }
    }
    state.counters["effects"] = double(files.size());
}
BENCHMARK(BM_LoadShippedEffects)->Unit(benchmark::kMillisecond);

} // namespace

#endif
