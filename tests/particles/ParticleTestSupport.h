// Shared by the particle kit's tests: effect files written from description
// text by the effect generator's writer, loaded into a library whose device
// is the kit's adapter over the recording null GPU device.
#pragma once

#include "GpuDevice.h"
#include "blazeparticles/BlazeGpuDevice.h"
#include "blazeparticles/BlazeParticles.h"

#if defined(ZD_HAVE_EFFECTGEN)
#include "BlazeWriter.h"
#include "EffectDescription.h"
#endif

#include <memory>
#include <string>
#include <vector>

namespace particletest
{

#if defined(ZD_HAVE_EFFECTGEN)
inline std::vector<uint8_t> blazeBytes(const std::string& description, uint32_t version = 0x28000)
{
    return effectgen::writeBlaze(effectgen::parseEffect(description), version);
}

// The effect of the description with its emitter number `index` (from 0)
// named `name`, which may be one no description can spell (empty, or holding
// a zero byte).
inline std::vector<uint8_t> blazeBytesNamed(const std::string& description, size_t index,
                                            const std::string& name)
{
    effectgen::sEffect effect = effectgen::parseEffect(description);
    effect.emitters.at(index)->name = name;
    return effectgen::writeBlaze(effect, 0x28000);
}
#endif

// A library on the null device (24-byte vertices, as the game uses it).
struct sKit {
    explicit sKit(unsigned flags = BlazeParticles::kLibraryShortVertices)
    {
        Engine::platform::gpu::sPresentParameters params;
        params.width = 960;
        params.height = 640;
        gpu = Engine::platform::gpu::createNullDevice(params);
        gpu->setCaptureVertices(true);
        device = BlazeParticles::CreateGraphicsDevice(*gpu, nullptr);
        library = BlazeParticles::CreateParticleLibrary(BlazeParticles::kBlazeSdkVersion, flags);
        loader = BlazeParticles::CreateBitmapsFileLoader(device.get());
        library->InitGraphics(device.get(), loader.get());
    }

    std::unique_ptr<BlazeParticles::IBlazeFile> load(const std::vector<uint8_t>& bytes)
    {
        auto stream = BlazeParticles::CreateMemoryFileIO(bytes);
        return library->LoadBlazeFile(*stream);
    }

    std::unique_ptr<Engine::platform::gpu::iRecordingDevice> gpu;
    std::unique_ptr<BlazeParticles::BlazeGraphics::IDevice> device;
    std::unique_ptr<BlazeParticles::IBlazeParticleLibrary> library;
    std::unique_ptr<BlazeParticles::IBlazeBitmapsFileLoader> loader;
};

// The vertex the kit writes in the 24-byte form.
struct sVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(sVertex) == 24);

} // namespace particletest
