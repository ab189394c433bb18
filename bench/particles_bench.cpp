// The particle kit per frame: 3,000 live particles over 30 emitters, moved
// and turned into quads on the null device (goal: at most 200 us a frame, no
// heap allocation once the particle pool has grown). The allocation counter
// shows the heap calls of the measured frames.
#if defined(ZD_HAVE_EFFECTGEN)

#include "BenchHeap.h"
#include "BlazeWriter.h"
#include "EffectBenchSupport.h"
#include "EffectDescription.h"
#include "GpuDevice.h"
#include "blazeparticles/BlazeGpuDevice.h"
#include "blazeparticles/BlazeParticles.h"
#include "support/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{

// The kit's library drawing on a 960 x 640 null device.
struct sKitOnNullDevice {
    sKitOnNullDevice()
    {
        Engine::platform::gpu::sPresentParameters params;
        params.width = 960;
        params.height = 640;
        gpu = Engine::platform::gpu::createNullDevice(params);
        device = BlazeParticles::CreateGraphicsDevice(*gpu, nullptr);
        library = BlazeParticles::CreateParticleLibrary(BlazeParticles::kBlazeSdkVersion,
                                                        BlazeParticles::kLibraryShortVertices);
        loader = BlazeParticles::CreateBitmapsFileLoader(device.get());
        library->InitGraphics(device.get(), loader.get());
    }

    std::unique_ptr<Engine::platform::gpu::iRecordingDevice> gpu;
    std::unique_ptr<BlazeParticles::BlazeGraphics::IDevice> device;
    std::unique_ptr<BlazeParticles::IBlazeParticleLibrary> library;
    std::unique_ptr<BlazeParticles::IBlazeBitmapsFileLoader> loader;
};

void BM_ParticlesFrame(benchmark::State& state)
{
    sKitOnNullDevice kit;
    BlazeParticles::SeedRandom(1);
    auto stream = BlazeParticles::CreateMemoryFileIO(
        effectgen::writeBlaze(effectgen::parseEffect(kBenchEffect), 0x28000));
    auto file = kit.library->LoadBlazeFile(*stream);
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
        kit.library->Flush();
        kit.gpu->clearRecords();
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
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(zdtest::sourceDir()) / "data" / "particles")) {
        if (entry.path().extension() != ".effect")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const effectgen::sEffect effect = effectgen::parseEffect(text);
        files.push_back(effectgen::writeBlaze(effect, effect.version));
    }
    sKitOnNullDevice kit;
    for (auto _ : state) {
        for (const auto& bytes : files) {
            auto stream = BlazeParticles::CreateMemoryFileIO(bytes);
            auto file = kit.library->LoadBlazeFile(*stream);
            file->CreateTextures();
            benchmark::DoNotOptimize(file.get());
        }
    }
    state.counters["effects"] = double(files.size());
}
BENCHMARK(BM_LoadShippedEffects)->Unit(benchmark::kMillisecond);

} // namespace

#endif
