// One linked GLSL program of the OpenGL device: the fixed-function stand-in
// or a translated vertex shader, both with the shared fragment stage. It keeps
// its uniform locations and what each uniform was last set to, because a
// uniform belongs to its program: switching programs must not resend them.
#pragma once

#include "platform/gpu/GlFunctions.h"

#include <cstdint>
#include <string>

namespace Engine::platform::gpu
{

struct sGlProgram {
    GLuint name = 0;
    bool fixedFunction = true;

    // Fragment stage.
    GLint tex0 = -1, tex1 = -1, color0 = -1, alpha0 = -1, color1 = -1, alpha1 = -1;
    GLint factor = -1, alphaFunc = -1, alphaRef = -1;
    // Fixed-function vertex stage.
    GLint viewProjection = -1, pretransformed = -1, viewport = -1, blendCount = -1, indexed = -1;
    GLint lighting = -1, vertexDiffuse = -1, ambient = -1;
    GLint materialDiffuse = -1, materialAmbient = -1, materialEmissive = -1;
    GLint lightCount = -1, lightDiffuse = -1, lightAmbient = -1, lightPosition = -1;
    GLint lightDirection = -1, lightAttenuation = -1, lightSpot = -1;
    // Translated shaders: the constant registers.
    GLint constants = -1;

    // What the uniforms hold; the first use always sends.
    GLint stageUniforms[4][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    uint32_t sentFactor = 0;
    bool factorKnown = false;
    GLint sentAlphaFunc = -1;
    float sentAlphaRef = -1.0f;
    uint64_t sentTransformVersion = 0;
    int sentPretransformed = -1;
    float sentViewport[2] = {-1.0f, -1.0f};
    int sentBlendCount = -1;
    int sentIndexed = -1;
    int sentLighting = -1;
    int sentVertexDiffuse = -1;
    uint32_t sentAmbient = 0;
    bool ambientKnown = false;
    uint64_t sentLightVersion = 0;
    uint64_t sentConstantVersion = 0;
};

// Links the vertex source with the compiled fragment shader and looks up the
// uniforms; false with the compiler's or linker's message.
bool linkGlProgram(const sGl& gl, const char* vertexSource, GLuint fragmentShader,
                   bool fixedFunction, sGlProgram& out, std::string& whyNot);
bool compileGlShader(const sGl& gl, GLenum kind, const char* source, GLuint& shader,
                     std::string& whyNot);

} // namespace Engine::platform::gpu
