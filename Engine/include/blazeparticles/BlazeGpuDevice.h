// The kit's device over the engine's GPU layer, and the effect-file stream
// over the engine's file manager. Particles and the engine's sprites share
// one device: before every particle state change or draw the sprites queued
// so far must reach the device, so the renderer hands in a link that flushes
// them and hears when the particles changed device states behind its back.
#pragma once

#include "blazeparticles/BlazeParticles.h"

#include <memory>

namespace Engine::platform::gpu
{
class iDevice;
}

namespace BlazeParticles
{

class IRendererLink
{
  public:
    virtual ~IRendererLink() = default;
    virtual void FlushSprites() = 0;
    virtual void VertexFormatChanged(uint32_t fvf) = 0;
};

// quadCapacity: quads one draw may cover (the library's 2048). The link may
// be null (no sprite renderer). Throws CBlazeGraphicsException "Can't create
// quad index buffer" when the index buffer cannot be made.
std::unique_ptr<BlazeGraphics::IDevice> CreateGraphicsDevice(Engine::platform::gpu::iDevice& device,
                                                             IRendererLink* link,
                                                             int quadCapacity = kBlazeQuadCapacity);

// A stream over a content file of the engine's file manager (packs and
// enciphered files included); closed when the name cannot be opened.
std::unique_ptr<IBlazeFileIO> OpenEngineFileIO(const char* name);

} // namespace BlazeParticles
