// A loaded effect file: its emitter prototypes, the particle pictures
// (shapes) they draw with and its mesh section. Emitters are created from it
// by name and must be deleted before it.
#pragma once

#include "blazeparticles/BlazeParticles.h"
#include "particles/EffectMeshes.h"
#include "particles/EmitterPrototype.h"

#include <memory>
#include <string>
#include <vector>

namespace BlazeParticles
{

class CBlazeParticleLibrary;
class CBlazeFile;

struct CBlazeParticleShapeFrame {
    BlazeGraphics::ITexture* GetTexture() const
    {
        return m_texture != nullptr ? m_texture.get() : m_atlasTexture;
    }

    std::unique_ptr<BlazeGraphics::ITexture> m_texture;
    // The texture of a shared bitmaps file, which owns it.
    BlazeGraphics::ITexture* m_atlasTexture = nullptr;
    // The frame's image file as stored in the effect file.
    std::vector<uint8_t> m_file;
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_right = 1.0f;
    float m_bottom = 1.0f;
};

class CBlazeParticleShape
{
  public:
    explicit CBlazeParticleShape(CBlazeFile* owner) : m_pOwner(owner) {}
    ~CBlazeParticleShape();
    CBlazeParticleShape(const CBlazeParticleShape&) = delete;
    CBlazeParticleShape& operator=(const CBlazeParticleShape&) = delete;

    void Read(Kit::CArchive& archive, uint32_t version);
    // The frame a particle of age t seconds with this start frame shows.
    int GetFrameIndex(float t, int startFrame) const;
    void CreateTextures();
    void ReleaseTextures();
    // Drops the frames' image data and textures (a shape no emitter uses).
    void DropFrames() { m_frames.clear(); }
    CBlazeFile* GetBlazeFile() const { return m_pOwner; }

    int m_id = -1;
    float m_speed = 5.0f;
    bool m_pingPong = false;
    bool m_reverse = false;
    bool m_randomStart = false;
    int m_loops = 0;
    std::vector<CBlazeParticleShapeFrame> m_frames;
    std::string m_name;
    IBlazeBitmapsFile* m_pBitmapsFile = nullptr;
    // The loader m_pBitmapsFile came from, which takes it back.
    IBlazeBitmapsFileLoader* m_pLoader = nullptr;

  private:
    CBlazeFile* m_pOwner;
};

class CBlazeFile : public IBlazeFile
{
  public:
    explicit CBlazeFile(CBlazeParticleLibrary* library) : m_pLibrary(library) {}
    ~CBlazeFile() override;

    // Reads the whole file from the archive (Kit::CException or
    // CBlazeException on damage).
    void Read(Kit::CArchive& archive);

    void CreateTextures() override;
    void ReleaseTextures() override;
    std::unique_ptr<IBlazeParticleEmitter> CreateEmitter(const char* name) override;
    void RecycleEmitter(std::unique_ptr<IBlazeParticleEmitter> emitter) override;
    int GetNumEmitters() override { return int(m_prototypes.size()); }
    IBlazeParticleEmitterPrototype* FindEmitter(const char* name) override;
    IBlazeParticleEmitterPrototype* GetEmitter(int index) override;
    void RestoreTextures() override;
    int RenderEmitters(IBlazeParticleEmitter* const* emitters, int count) override;
    void GetTextureMemory(int* a, int* b) override;
    void SetUserData(intptr_t data) override { m_userData = data; }
    intptr_t GetUserData() override { return m_userData; }

    CBlazeParticleShape* FindShape(int id);
    const sMeshEntry* FindMesh(int id) const { return m_meshes.FindMesh(id); }
    CBlazeParticleLibrary* GetLibrary() const { return m_pLibrary; }
    CBlazeParticleEmitterPrototype& GetPrototype(int index) { return *m_prototypes[size_t(index)]; }
    std::vector<std::unique_ptr<CBlazeParticleShape>>& GetShapes() { return m_shapes; }

  private:
    CBlazeAse m_meshes;
    CBlazeParticleLibrary* m_pLibrary;
    std::vector<std::unique_ptr<CBlazeParticleEmitterPrototype>> m_prototypes;
    std::vector<std::unique_ptr<CBlazeParticleShape>> m_shapes;
    intptr_t m_userData = 0;
    uint32_t m_version = 0;
};

} // namespace BlazeParticles
