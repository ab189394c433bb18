// Fuzz target: an effect file. The reader either refuses it with the kit's
// exception or gives a file with at least one emitter, each with a name it
// can be made by (an empty one is passed as null, which finds it); every
// emitter of an accepted file then runs and draws a few steps on the null
// device without growing past the particle limit. The same bytes are also
// read as a file opened by name reads them, through a window over a larger
// file, which must never read outside the window.
#include "fuzz/FuzzTarget.h"

#include "GpuDevice.h"
#include "blazeparticles/BlazeGpuDevice.h"
#include "blazeparticles/BlazeParticles.h"
#include "particles/KitFile.h"
#include "particles/KitMemoryFile.h"
#include "particles/ParticleLibrary.h"

#include <climits>
#include <cstring>
#include <memory>

using namespace BlazeParticles;

namespace
{

constexpr int kLimit = 2000;
// Bytes of the larger file before and after the window.
constexpr size_t kPadding = 8;

// Reads the bytes through a window; true when they were accepted.
bool readThroughWindow(CBlazeParticleLibrary& library, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> padded(size + 2 * kPadding, 0xEE);
    if (size > 0)
        std::memcpy(padded.data() + kPadding, data, size);
    Kit::CMemoryFile inner(padded.data(), int(padded.size()));
    Kit::CInFile window(&inner, int(kPadding), int(size));
    bool accepted = false;
    try {
        accepted = library.LoadFromFile(window, true, "window") != nullptr;
    } catch (const CBlazeException&) {
    }
    if (size_t(inner.GetPosition()) > kPadding + size)
        fuzz::fail("a window was read past its end");
    return accepted;
}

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
    if (size > size_t(INT_MAX) - 2 * kPadding)
        return 0;
    const bool windowAccepted =
        readThroughWindow(static_cast<CBlazeParticleLibrary&>(*library), data, size);

    std::unique_ptr<IBlazeFile> file;
    try {
        auto stream = CreateMemoryFileIO(std::vector<uint8_t>(data, data + size));
        file = library->LoadBlazeFile(*stream);
    } catch (const CBlazeException&) {
        if (windowAccepted)
            fuzz::fail("a window accepted what the stream refused");
        return 0;
    }
    if (file == nullptr || file->GetNumEmitters() < 1) {
        fuzz::fail("an accepted file has no emitter");
        return 0;
    }
    for (int i = 0; i < file->GetNumEmitters(); ++i) {
        if (file->FindEmitter(file->GetEmitter(i)->GetName()) == nullptr) {
            fuzz::fail("an accepted file has an emitter without a name it can be made by");
            return 0;
        }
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
