// Mesh files and the mesh classes (see Mesh.h).
#include "graphics/Mesh.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/MeshFiles.h"
#include "interfaces/IGraphics.h"

#include <cstring>

namespace Engine
{

using namespace platform::gpu;

namespace
{

// Both constructors throw this pointer itself, so a caller catches it as a C string, not as
// std::string like makeMesh's messages.
constexpr const char* kInvalidFormat = "Invalid resource format";
constexpr const char* kEndOfSource = "Unexpected end of source";

} // namespace

template <uint32_t F>
cMesh<F>::cMesh(const std::string& name, const uint8_t* bytes, size_t size) : iMesh(name)
{
    // Held in 64 bits so that the vertex count times the vertex size cannot wrap before take
    // compares it with the bytes left; 100,000,000 skinned vertices ask for 4.8e9 bytes, which no
    // file holds.
    constexpr uint64_t vertexSize = meshVertexSize(F);
    cMeshFileReader in(bytes, size);
    in.magic(kMeshMagic);
    // The vertex format word was already read by makeMesh to choose F, so it is skipped here.
    in.u32();
    m_vertexCount = in.u32();
    // The division floors: an index count of 10 makes 3 triangles, and the tenth index is never
    // read.
    m_triangleCount = in.u32() / 3;
    in.magic(kMeshMagic);
    const uint8_t* vertices = in.take(uint64_t(m_vertexCount) * vertexSize);
    m_vertexData.assign(vertices, vertices + size_t(m_vertexCount * vertexSize));
    in.magic(kMeshMagic);
    // Each triangle is three 16-bit indices, six bytes, so 4 triangles take 24 bytes.
    uint64_t indexBytes = uint64_t(m_triangleCount) * 6;
    const uint8_t* indices = in.take(indexBytes);
    in.magic(kMeshMagic);
    m_indexData.assign(indices, indices + size_t(indexBytes));
    // Indices are little-endian pairs, so bytes 0x05 0x01 give 261; an index equal to the vertex
    // count is already refused.
    for (uint64_t i = 0; i < indexBytes; i += 2) {
        uint32_t index = uint32_t(indices[i]) | uint32_t(indices[i + 1]) << 8;
        if (index >= m_vertexCount) {
            // With six bytes per triangle, i / 6 is the number of the triangle holding the bad
            // index.
            graphicsDebugPrint("(EE) mesh '" + name + "': triangle " + std::to_string(i / 6) +
                               " names vertex " + std::to_string(index) + " of " +
                               std::to_string(m_vertexCount));
            throw kInvalidFormat;
        }
    }
    // cAniMesh resumes reading its bone block from here.
    m_parsedEnd = in.position();
    load();
}

template <uint32_t F> cMesh<F>::~cMesh()
{
    unload();
}

template <uint32_t F> void cMesh<F>::unload()
{
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
}

template <uint32_t F> void cMesh<F>::load()
{
    // Without a resource creator, or with nothing to draw, the byte copies stay, so a later load
    // can still make the buffers.
    auto* creator = iGraphResourceCreator::instance();
    // A mesh without triangles has nothing to draw; the device makes no
    // empty buffers.
    if (creator == nullptr || m_vertexCount == 0 || m_triangleCount == 0)
        return;
    // Dropped first, so a repeated load replaces the buffers; if creation then fails, the mesh
    // keeps none.
    unload();
    std::unique_ptr<iIndexBuffer> indexBuffer;
    std::unique_ptr<iVertexBuffer> vertexBuffer;
    // The index buffer is sized in indices, three per triangle, while the vertex buffer is sized
    // by count and stride.
    if (creator->createIndexBuffer(m_triangleCount * 3, indexBuffer, kPoolManaged) < 0 ||
        creator->createVertexBuffer(m_vertexCount, meshVertexSize(F), m_fvf, vertexBuffer,
                                    kPoolManaged) < 0 ||
        !indexBuffer || !vertexBuffer) {
        graphicsDebugPrint("(EE) mesh '" + getName() + "': the device made no buffers");
        return;
    }
    void* data = nullptr;
    if (vertexBuffer->lock(0, uint32_t(m_vertexData.size()), &data) >= 0) {
        std::memcpy(data, m_vertexData.data(), m_vertexData.size());
        vertexBuffer->unlock();
    }
    if (indexBuffer->lock(0, uint32_t(m_indexData.size()), &data) >= 0) {
        std::memcpy(data, m_indexData.data(), m_indexData.size());
        indexBuffer->unlock();
    }
    // The buffers become visible only once both were made.
    m_vertexBuffer = std::move(vertexBuffer);
    m_indexBuffer = std::move(indexBuffer);
}

template <uint32_t F>
cAniMesh<F>::cAniMesh(const std::string& name, const uint8_t* bytes, size_t size)
    : cMesh<F>(name, bytes, size)
{
    // The records are made once the vertices are known to be in the file,
    // so a huge vertex count cannot make a huge allocation.
    m_vertexRecords.resize(this->m_vertexCount);
    // A second reader over the same bytes, placed where the shared part ended.
    cMeshFileReader in(bytes, size);
    in.seek(this->m_parsedEnd);
    uint32_t bones = in.u32();
    // The bone count is multiplied in 64 bits and checked against the file before the resize below
    // allocates anything.
    const uint8_t* matrices = in.take(uint64_t(bones) * sizeof(cMatrix4));
    in.magic(kMeshMagic);
    m_boneMatrices.resize(bones);
    // Zero bones skip the copy.
    if (bones > 0)
        std::memcpy(static_cast<void*>(m_boneMatrices.data()), matrices,
                    size_t(bones) * sizeof(cMatrix4));
    // A vertex naming a bone the mesh lacks takes whatever that world matrix
    // holds when drawn; it is a content fault, not a reason to refuse the mesh.
    constexpr size_t kIndexOffset = 24;
    for (uint32_t v = 0; bones > 0 && v < this->m_vertexCount; ++v) {
        // Skinned vertices are 48 bytes; the four bone indices are single bytes at offset 24.
        const uint8_t* index = this->m_vertexData.data() + size_t(v) * 48 + kIndexOffset;
        if (index[0] >= bones || index[1] >= bones || index[2] >= bones || index[3] >= bones) {
            graphicsDebugPrint("(WW) mesh '" + name + "': vertex " + std::to_string(v) +
                               " names a bone beyond its " + std::to_string(bones));
            // One warning per mesh: the scan stops at the first vertex naming a missing bone.
            break;
        }
    }
}

template <uint32_t F> const sVertexRecord* cAniMesh<F>::getVertexRecord(int index) const
{
    // Negative or past-the-end indices give null.
    if (index < 0 || size_t(index) >= m_vertexRecords.size())
        return nullptr;
    return &m_vertexRecords[size_t(index)];
}

template class cMesh<kMeshPositionNormal>;
template class cMesh<kMeshPositionTexture>;
template class cMesh<kMeshPositionNormalTexture>;
template class cMesh<kMeshSkinned>;
template class cAniMesh<kMeshSkinned>;

iMesh* makeMesh(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // The size test comes first so that the first four bytes are only read when present.
    if (bytes.size() < 4 || cMeshFileReader(bytes.data(), bytes.size()).u32() != kMeshMagic)
        throw std::string("Invalid mesh format. File:") + name;
    // The vertex format sits in bytes 4 to 7.
    if (bytes.size() < 8)
        throw kEndOfSource;
    cMeshFileReader in(bytes.data(), bytes.size());
    in.seek(4);
    // The format word picks the class; only the skinned format gets bone data, through cAniMesh.
    switch (in.u32()) {
    case kMeshPositionNormal:
        return new cMesh<kMeshPositionNormal>(name, bytes.data(), bytes.size());
    case kMeshPositionTexture:
        return new cMesh<kMeshPositionTexture>(name, bytes.data(), bytes.size());
    case kMeshPositionNormalTexture:
        return new cMesh<kMeshPositionNormalTexture>(name, bytes.data(), bytes.size());
    case kMeshSkinned:
        return new cAniMesh<kMeshSkinned>(name, bytes.data(), bytes.size());
    default:
        throw std::string("Undefined vertex format. Resource:") + name;
    }
}

iMesh* loadMesh(const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!readMeshFile(name, bytes))
        throw std::string("Cannot open mesh file. File:") + name;
    return makeMesh(name, bytes);
}

} // namespace Engine
