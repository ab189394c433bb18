// The particle library: loads effect files and owns the one vertex buffer
// all emitters draw through, with its staging memory and the texture and
// blending of the quads staged but not yet drawn.
#pragma once

#include "blazeparticles/BlazeParticles.h"

#include <memory>
#include <vector>

namespace BlazeParticles
{

namespace Kit
{
class CAbstractFile;
}

class CBlazeParticleLibrary : public IBlazeParticleLibrary
{
  public:
    explicit CBlazeParticleLibrary(unsigned flags);
    ~CBlazeParticleLibrary() override;

    std::unique_ptr<IBlazeFile> LoadBlazeFile(IBlazeFileIO& stream) override;
    std::unique_ptr<IBlazeFile> LoadBlazeFile(const char* path) override;
    void InitGraphics(BlazeGraphics::IDevice* device, IBlazeBitmapsFileLoader* loader) override;
    void DoneGraphics() override;
    void Flush() override;
    int GetMaxParticles() override { return m_capacity; }
    void SetParticleLimit(int limit) override { m_particleLimit = limit; }
    int GetParticleLimit() override { return m_particleLimit; }

    // Reads a file from the kit file's position on; with exactSize the file
    // must end where its content ends.
    std::unique_ptr<IBlazeFile> LoadFromFile(Kit::CAbstractFile& source, bool exactSize,
                                             const char* name);

    unsigned GetFlags() const { return m_flags; }
    BlazeGraphics::IDevice* GetDevice() const { return m_device; }
    IBlazeBitmapsFileLoader* GetBitmapsFileLoader() const { return m_loader; }

    // Drawing state (EmitterRender.cpp).
    int GetVertexSize() const { return (m_flags & kLibraryShortVertices) != 0 ? 24 : 28; }
    // Where the quads are staged: the vertex buffer's own memory where the
    // device lets it be written in place, else the library's copy. Null
    // without graphics; it stays put while graphics last.
    uint8_t* GetStaging() { return m_stage; }
    // Draws the staged vertices (handing them to the buffer first).
    void DrawStaged();
    int m_pending = 0;
    BlazeGraphics::ITexture* m_currentTexture = nullptr;
    bool m_cachedAdditive = false;
    bool m_cachedSourceAlpha = false;

  private:
    BlazeGraphics::IDevice* m_device = nullptr;
    IBlazeBitmapsFileLoader* m_loader = nullptr;
    std::unique_ptr<BlazeGraphics::IVertexBuffer2> m_buffer;
    std::vector<uint8_t> m_staging;
    uint8_t* m_stage = nullptr;
    bool m_inPlace = false;
    int m_capacity = kBlazeQuadCapacity;
    unsigned m_flags;
    int m_particleLimit = 20000;
};

} // namespace BlazeParticles
