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

#include <algorithm>
#include <array>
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

// Hands every call on to another device (the kit's GPU adapter), keeping the
// world matrices it is given; asks for the other colour byte order when told.
class cForwardingDevice final : public BlazeParticles::BlazeGraphics::IDevice
{
  public:
    explicit cForwardingDevice(BlazeParticles::BlazeGraphics::IDevice& device, int colorFormat = 0)
        : m_device(device), m_colorFormat(colorFormat)
    {
    }
    int SetRenderState(int state, int value) override
    {
        return m_device.SetRenderState(state, value);
    }
    int SetBlendFunc(int source, int destination) override
    {
        return m_device.SetBlendFunc(source, destination);
    }
    int CreateVertexBuffer2(std::unique_ptr<BlazeParticles::BlazeGraphics::IVertexBuffer2>& out,
                            int vertexCount, int vertexSize, unsigned formatFlags,
                            int spare) override
    {
        return m_device.CreateVertexBuffer2(out, vertexCount, vertexSize, formatFlags, spare);
    }
    int CreateIndexBuffer(std::unique_ptr<BlazeParticles::BlazeGraphics::IIndexBuffer>& out,
                          int indexCount) override
    {
        return m_device.CreateIndexBuffer(out, indexCount);
    }
    int CreateTexture(std::unique_ptr<BlazeParticles::BlazeGraphics::ITexture>& out,
                      const BlazeParticles::BlazeGraphics::CBitmap& bitmap, unsigned flags) override
    {
        return m_device.CreateTexture(out, bitmap, flags);
    }
    int CreateBitmap(std::unique_ptr<BlazeParticles::BlazeGraphics::CBitmap>& out,
                     const void* pixels, int width, int height, int flag) override
    {
        return m_device.CreateBitmap(out, pixels, width, height, flag);
    }
    int SetWorldMatrix(const float* matrix) override
    {
        worldMatrices.emplace_back();
        std::copy(matrix, matrix + 12, worldMatrices.back().begin());
        return m_device.SetWorldMatrix(matrix);
    }
    int SetTexture(int stage, BlazeParticles::BlazeGraphics::ITexture* texture) override
    {
        return m_device.SetTexture(stage, texture);
    }
    int RenderQuads2(BlazeParticles::BlazeGraphics::IVertexBuffer2* buffer, int firstQuad,
                     int quadCount, int flags) override
    {
        return m_device.RenderQuads2(buffer, firstQuad, quadCount, flags);
    }
    int GetColorFormat() override { return m_colorFormat; }

    std::vector<std::array<float, 12>> worldMatrices;

  private:
    BlazeParticles::BlazeGraphics::IDevice& m_device;
    int m_colorFormat;
};

// The vertex the kit writes in the 24-byte form.
struct sVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(sVertex) == 24);

} // namespace particletest
