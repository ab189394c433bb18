// The device's own batches (the engine's default drawing path): what one
// batch holds and the vertex the quads are written in. Consecutive quads that
// share texture, flags, shader and shader constants form one batch; a mesh
// instance is a batch of its own. The batches are drawn in order when the
// frame is rendered.
#pragma once

#include "GpuDevice.h"
#include "graphics/DrawItems.h"

#include <cstdint>
#include <vector>

namespace Engine
{

// The quad vertex: position, packed colour 0xAARRGGBB, one texture coordinate
// (flexible vertex format 0x142).
struct sQuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(sQuadVertex) == 24);

struct sRenderBatch {
    platform::gpu::iTexture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexCount = 0;
    uint32_t flags = 0;
    uint32_t firstVertex = 0;
    uint32_t shader = 0;
    const std::vector<sShaderConstant>* shaderConstants = nullptr;
    const sMeshInstance* mesh = nullptr;
};

// The batch flags.
enum eBatchFlag : uint32_t {
    kBatchMultiply = 0x001,
    kBatchOpaque = 0x002,
    kBatchStencilMask = 0x004,
    kBatchStencilTest = 0x008,
    kBatchLinear = 0x020,
    kBatchMultiplyToo = 0x040,
    kBatchAnisotropic = 0x080,
    kBatchAlphaRef160 = 0x100,
    kBatchMirror = 0x200,
};

} // namespace Engine
