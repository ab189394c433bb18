// Fuzz target: the mesh section of an effect file. A section that reads
// writes out in its plain form (flags as 0 or 1, the shortest string
// prefixes), which reads back to the same scene and writes the same bytes
// again; its vertex buffers are made without reading outside its arrays.
#include "fuzz/FuzzTarget.h"

#include "GpuDevice.h"
#include "blazeparticles/BlazeGpuDevice.h"
#include "particles/EffectMeshes.h"

#include <cstring>
#include <exception>
#include <string>

using namespace BlazeParticles;

namespace
{

int fuzzEffectMesh(const uint8_t* data, size_t size)
{
    CBlazeAse scene;
    try {
        Kit::CArchive archive(data, size);
        scene.Read(archive, 0x28000);
    } catch (const CBlazeException&) {
        return 0;
    } catch (const Kit::CException&) {
        return 0;
    }
    Kit::CArchiveWriter plain;
    scene.Write(plain);
    CBlazeAse again;
    try {
        Kit::CArchive archive(plain.GetBytes().data(), plain.GetBytes().size());
        again.Read(archive, 0x28000);
        if (archive.GetRemaining() != 0)
            fuzz::fail("the written mesh section has bytes the reader leaves");
    } catch (const std::exception& error) {
        fuzz::fail(std::string("the written mesh section does not read back: ") + error.what());
        return 0;
    }
    Kit::CArchiveWriter twice;
    again.Write(twice);
    if (twice.GetBytes() != plain.GetBytes())
        fuzz::fail("the mesh section reads back to a different scene");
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
