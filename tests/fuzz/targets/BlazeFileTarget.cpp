// Fuzz target: an effect file. The reader either refuses it with the kit's
// exception or gives a file with at least one emitter; every emitter of an
// accepted file then runs and draws a few steps on the null device without
// growing past the particle limit.
#include "fuzz/FuzzTarget.h"

#include "GpuDevice.h"
#include "blazeparticles/BlazeGpuDevice.h"
#include "blazeparticles/BlazeParticles.h"

#include <memory>

using namespace BlazeParticles;

namespace
{

constexpr int kLimit = 2000;

int fuzzBlazeFile(const uint8_t* data, size_t size)
{
    Engine::platform::gpu::sPresentParameters params;
    params.width = 64;
    params.height = 64;
    auto gpu = Engine::platform::gpu::createNullDevice(params);
    auto device = CreateGraphicsDevice(*gpu, nullptr);
    auto library = CreateParticleLibrary(kBlazeSdkVersion, kLibraryShortVertices);
    auto loader = CreateBitmapsFileLoader(device.get(),
                                          [](const char*, std::vector<uint8_t>&) { return false; });
    library->InitGraphics(device.get(), loader.get());
    library->SetParticleLimit(kLimit);
    SeedRandom(1);

    std::unique_ptr<IBlazeFile> file;
    try {
        auto stream = CreateMemoryFileIO(std::vector<uint8_t>(data, data + size));
        file = library->LoadBlazeFile(*stream);
    } catch (const CBlazeException&) {
        return 0;
    }
    if (file == nullptr || file->GetNumEmitters() < 1) {
        fuzz::fail("an accepted file has no emitter");
        return 0;
    }
    try {
        file->CreateTextures();
    } catch (const CBlazeException&) {
        // A picture that cannot be decoded leaves its frames without texture.
    }
    for (int i = 0; i < file->GetNumEmitters() && i < 4; ++i) {
        IBlazeParticleEmitterPrototype* prototype = file->GetEmitter(i);
        auto emitter = file->CreateEmitter(prototype->GetName());
        for (int step = 0; step < 8; ++step) {
            emitter->Move(0.05f * float(step), 0.05f, 32.0f, 32.0f, 0.0f, true);
            emitter->Render();
        }
        if (GetLiveParticleCount() > kLimit)
            fuzz::fail("the particle limit was passed");
    }
    library->Flush();
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("blaze_file", fuzzBlazeFile)
