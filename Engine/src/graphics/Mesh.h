// Meshes read from mesh files: one class per vertex format, each keeping a
// copy of the file's vertex and index bytes so that its device buffers can be
// dropped and made again with the device. The file is untrusted: every count
// is checked against the bytes present (products in 64 bits) and every index
// against the vertex count before anything is kept.
//
// Mesh file, little-endian: magic "vrok", vertex format F, vertex count V,
// index count I, magic, V vertices of the format's size, magic, floor(I / 3)
// triangles of three 16-bit indices, magic; format 4380 then holds a bone
// count B, B matrices of 16 floats (row by row) and a last magic. Bytes after
// the last magic are ignored.
#pragma once

#include "GpuDevice.h"
#include "graphics/IMesh.h"

#include <memory>

namespace Engine
{

constexpr uint32_t kMeshMagic = 0x6B6F7276;

// The vertex formats mesh files hold.
enum eMeshFormat : uint32_t {
    kMeshPositionNormal = 18,
    kMeshPositionTexture = 258,
    kMeshPositionNormalTexture = 274,
    kMeshSkinned = 4380,
};

constexpr uint32_t meshVertexSize(uint32_t fvf)
{
    switch (fvf) {
    case kMeshPositionNormal:
        return 24;
    case kMeshPositionTexture:
        return 20;
    case kMeshPositionNormalTexture:
        return 32;
    case kMeshSkinned:
        return 48;
    default:
        return 0;
    }
}

template <uint32_t F> class cMesh : public iMesh
{
  public:
    static_assert(meshVertexSize(F) != 0, "not a mesh vertex format");

    // Parses the file's bytes and makes the device buffers. Throws the C
    // strings "Invalid resource format" (a wrong magic or an index outside
    // the vertices) and "Unexpected end of source" (a truncated file).
    cMesh(const std::string& name, const uint8_t* bytes, size_t size);
    ~cMesh() override;

    void unload() override;
    void load() override;

    const uint32_t* getFvf() const override { return &m_fvf; }
    platform::gpu::iVertexBuffer* getVertexBuffer() const override { return m_vertexBuffer.get(); }
    platform::gpu::iIndexBuffer* getIndexBuffer() const override { return m_indexBuffer.get(); }
    uint32_t getTriangleCount() const override { return m_triangleCount; }
    uint32_t getVertexCount() const override { return m_vertexCount; }
    uint32_t getVertexSize() const override { return meshVertexSize(F); }
    const std::vector<cMatrix4>* getBoneMatrices() const override { return nullptr; }
    const sVertexRecord* getVertexRecord(int) const override { return nullptr; }

  protected:
    std::unique_ptr<platform::gpu::iVertexBuffer> m_vertexBuffer;
    std::unique_ptr<platform::gpu::iIndexBuffer> m_indexBuffer;
    uint32_t m_triangleCount = 0;
    uint32_t m_vertexCount = 0;
    std::vector<uint8_t> m_indexData;
    std::vector<uint8_t> m_vertexData;
    uint32_t m_fvf = F;
    // Where the part every format shares ends in the file.
    size_t m_parsedEnd = 0;
};

template <uint32_t F> class cAniMesh : public cMesh<F>
{
  public:
    // Also throws for a bone block that runs past the file or a wrong magic.
    cAniMesh(const std::string& name, const uint8_t* bytes, size_t size);

    const std::vector<cMatrix4>* getBoneMatrices() const override { return &m_boneMatrices; }
    const sVertexRecord* getVertexRecord(int index) const override;

  private:
    std::vector<cMatrix4> m_boneMatrices;
    std::vector<sVertexRecord> m_vertexRecords;
};

extern template class cMesh<kMeshPositionNormal>;
extern template class cMesh<kMeshPositionTexture>;
extern template class cMesh<kMeshPositionNormalTexture>;
extern template class cMesh<kMeshSkinned>;
extern template class cAniMesh<kMeshSkinned>;

// The mesh loader behind getMesh: reads the file, checks its first magic and
// makes the class of its vertex format, with one reference. Throws the
// narrow strings "Invalid mesh format. File:" or "Undefined vertex format.
// Resource:" followed by the name, "Cannot open mesh file. File:" and the
// name for a file that cannot be read, and what the class constructor throws.
iMesh* loadMesh(const std::string& name);
// The same from bytes already in memory.
iMesh* makeMesh(const std::string& name, const std::vector<uint8_t>& bytes);

} // namespace Engine
