// What callers hand to the graphics device's own batches (drawQuad,
// drawQuadNamed, drawMesh): a textured quad, optionally subdivided and drawn
// through a vertex shader with constants of its own, and a mesh instance
// with its animation, world placement, material and lighting.
#pragma once

#include "math/Color.h"
#include "math/Matrix4.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class cShader;
class cAnimation;
class cTexture;
class iMesh;

// Loaded into the vertex shader's constant registers after the
// view-projection in registers 0 to 3. Not owned.
struct sShaderConstant {
    uint32_t registerIndex = 0;
    const float* data = nullptr;
    // Four-float registers.
    uint32_t count = 0;
};

struct sQuadCorner {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t color = 0xFFFFFFFF;
};

// P0 to P1 is the first edge (columns), P0 to P2 the second (rows); P3 is the
// corner opposite P0. Positions in logical screen units; colours 0xAARRGGBB.
struct sQuad {
    sQuadCorner corners[4];
    // Drawn as an n x n grid of cells; n of at least 1.
    int subdivisions = 1;
    // Null for the fixed-function path. Not owned.
    cShader* shader = nullptr;
    // The texture rectangle as fractions of the image.
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    // May be null. Not owned; must live until the frame is drawn.
    const std::vector<sShaderConstant>* shaderConstants = nullptr;
};

struct sMaterial {
    cColor diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    cColor ambient{1.0f, 1.0f, 1.0f, 1.0f};
    cColor specular;
    cColor emissive;
    float power = 0.0f;
};

// Read when the frame is drawn: it must stay alive until then.
struct sMeshInstance {
    iMesh* mesh = nullptr;
    // Null for a static mesh.
    cAnimation* animation = nullptr;
    cTexture* texture = nullptr;
    // Seconds into the animation.
    float time = 0.0f;
    cMatrix4 world;
    sMaterial material;
    // Lit by the device's lighting configuration lightConfig.
    bool lit = false;
    int lightConfig = 0;
    // The pose to blend from, one matrix per bone, weighted by blend (0..1).
    std::vector<cMatrix4> previousPose;
    float blend = 0.0f;
};

} // namespace Engine
