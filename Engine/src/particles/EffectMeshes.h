// The mesh section of an effect file: a small scene of triangle meshes with
// materials and embedded bitmaps. Layers refer to meshes by id so that their
// particles carry a mesh with its own rotation; the kit reads the section,
// resolves its references, builds one vertex buffer per listed mesh and
// decodes the bitmaps with the textures, but draws no mesh geometry.
#pragma once

#include "blazeparticles/BlazeGraphics.h"
#include "particles/KitArchive.h"

#include <memory>
#include <string>
#include <vector>

namespace BlazeParticles
{

class CBlazeAse;

struct sAseBitmap {
    int id = 0;
    std::string name;
    std::vector<uint8_t> bytes;
    bool decoded = false;
    std::unique_ptr<BlazeGraphics::CBitmap> bitmap;
    std::vector<uint8_t> pixels;
};

struct sAseMap {
    int32_t values[5] = {};
    sAseBitmap* m_pBitmap = nullptr;
};

struct sAseMaterial {
    int id = 0;
    int32_t values[13] = {};
    std::unique_ptr<sAseMap> maps[2];
};

struct sAseChannel {
    std::vector<float> coordinates; // u, v pairs
    std::vector<uint32_t> faces;    // three coordinate indices per face
};

class CGeomObject
{
  public:
    void Read(Kit::CArchive& archive, CBlazeAse& owner);
    void Write(Kit::CArchiveWriter& archive) const;
    void CreateVertexBuffer(BlazeGraphics::IDevice& device);

    int m_id = 0;
    std::string m_name;
    float m_transform[12] = {};
    std::vector<float> m_vertices; // x, y, z
    std::vector<uint32_t> m_faces; // three vertex indices per face
    std::vector<sAseChannel> m_channels;
    std::unique_ptr<BlazeGraphics::IVertexBuffer2> m_vertexBuffer;
    sAseMaterial* m_pMaterial = nullptr;
    int m_materialId = 0;
};

struct sMeshEntry {
    int id = 0;
    CGeomObject* pObject = nullptr;
    float scale[3] = {1.0f, 1.0f, 1.0f};
};

class CBlazeAse
{
  public:
    static constexpr uint32_t kMaxChannels = 128;

    // Throws CBlazeException (references that do not resolve, indices out of
    // their arrays) or Kit::CException (short or oversized records).
    void Read(Kit::CArchive& archive, uint32_t version);
    void Write(Kit::CArchiveWriter& archive) const;
    void CreateVertexBuffers(BlazeGraphics::IDevice& device);
    // Decodes every bitmap not yet decoded into a device bitmap.
    void CreateBitmaps(BlazeGraphics::IDevice& device);

    const sMeshEntry* FindMesh(int id) const;
    sAseMaterial* FindMaterial(int id);
    sAseBitmap* FindBitmap(int id);

    std::vector<std::unique_ptr<sAseBitmap>> m_bitmaps;
    std::vector<std::unique_ptr<sAseMaterial>> m_materials;
    std::vector<std::unique_ptr<CGeomObject>> m_objects;
    std::vector<sMeshEntry> m_meshes;
};

} // namespace BlazeParticles
