// The textured quad every drawable hands to the renderer: four 24-byte
// vertices (position, packed 0xAARRGGBB colour, texture coordinates) in the
// order top-left, top-right, bottom-left, bottom-right, the texture, the blend
// factors and the filtering wish.
#pragma once

#include "GpuTypes.h"

#include <cstdint>

namespace Engine
{
class cTexture;
}

struct gfxVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(gfxVertex) == 24);

struct gfxQuad {
    gfxVertex v[4];
    // Not owned; null draws untextured (in the vertex colour).
    Engine::cTexture* texture = nullptr;
    uint32_t srcBlend = Engine::platform::gpu::kBlendSrcAlpha;
    uint32_t dstBlend = Engine::platform::gpu::kBlendInvSrcAlpha;
    // Draw with smoothing filters.
    bool filter = false;
    // filter is final: the renderer must not change it.
    bool filterFixed = false;
};
