// A mesh as the rest of the engine sees it: an indexed triangle list on the
// graphics device, made by the resource manager's getMesh from a mesh file.
// Animated (skinned) meshes also carry their bones' bind poses. The device's
// mesh batches draw meshes through this interface.
#pragma once

#include "math/Matrix4.h"
#include "resource/Resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::platform::gpu
{
class iVertexBuffer;
class iIndexBuffer;
} // namespace Engine::platform::gpu

namespace Engine
{

// Per-vertex data of an animated mesh that the file does not fill: all zero.
struct sVertexRecord {
    uint8_t bytes[32] = {};
};

class iMesh : public cResource
{
  public:
    explicit iMesh(const std::string& name) : cResource(name) {}

    eResourceType getType() const override { return RESOURCE_MESH; }

    // The flexible vertex format of the vertices.
    virtual const uint32_t* getFvf() const = 0;
    // Null while unloaded, and for a mesh without vertices or triangles.
    virtual platform::gpu::iVertexBuffer* getVertexBuffer() const = 0;
    virtual platform::gpu::iIndexBuffer* getIndexBuffer() const = 0;
    virtual uint32_t getTriangleCount() const = 0;
    virtual uint32_t getVertexCount() const = 0;
    virtual uint32_t getVertexSize() const = 0;
    // The bind poses, one per bone; null for a static mesh.
    virtual const std::vector<cMatrix4>* getBoneMatrices() const = 0;
    // Null for a static mesh and for an index outside the vertices.
    virtual const sVertexRecord* getVertexRecord(int index) const = 0;
};

} // namespace Engine
