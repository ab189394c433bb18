// Fuzz target: the mesh section of an effect file. A section that reads
// writes back to the very bytes it was read from, and its vertex buffers are
// made without reading outside its arrays.
#include "fuzz/FuzzTarget.h"

#include "blazeparticles/BlazeGpuDevice.h"
#include "particles/EffectMeshes.h"
#include "platform/gpu/GpuDevice.h"

#include <cstring>

using namespace BlazeParticles;

namespace
{

int fuzzEffectMesh(const uint8_t* data, size_t size)
{
    CBlazeAse scene;
    size_t used = 0;
    try {
        Kit::CArchive archive(data, size);
        scene.Read(archive, 0x28000);
        used = archive.GetPosition();
    } catch (const CBlazeException&) {
        return 0;
    } catch (const Kit::CException&) {
        return 0;
    }
    Kit::CArchiveWriter again;
    scene.Write(again);
    if (again.GetBytes().size() != used || std::memcmp(again.GetBytes().data(), data, used) != 0)
        fuzz::fail("the mesh section does not write back to its bytes");
    Engine::platform::gpu::sPresentParameters params;
    params.width = 16;
    params.height = 16;
    auto gpu = Engine::platform::gpu::createNullDevice(params);
    auto device = CreateGraphicsDevice(*gpu, nullptr, 16);
    try {
        scene.CreateVertexBuffers(*device);
        scene.CreateBitmaps(*device);
    } catch (const CBlazeException&) {
        // Empty meshes get no buffer; undecodable bitmaps no picture.
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("effect_mesh", fuzzEffectMesh)
