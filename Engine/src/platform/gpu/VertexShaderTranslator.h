// Turns a vertex declaration and a version 1.x vertex-shader function (token
// streams, see ShaderTokens.h) into a GLSL 3.30 vertex shader that feeds the
// device's fixed-function fragment stage. Both devices run it at shader
// creation, so a function the OpenGL device would refuse is refused headless
// too. Every read is bounded by the token count; anything outside the 1.1
// instruction set, its registers or its modifiers is refused with a reason.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::platform::gpu
{

// One input register fed from stream 0.
struct sVertexElement {
    uint32_t reg = 0;
    uint32_t type = 0;
    uint32_t offset = 0;
};

struct sVertexDeclaration {
    std::vector<sVertexElement> elements;
    // Bytes of one vertex the declaration covers.
    uint32_t stride = 0;
    // Constant registers the declaration loads when the shader is bound.
    std::vector<std::pair<uint32_t, std::array<float, 4>>> constants;
};

// Reads tokens up to the end token; false with the reason for anything else.
bool parseVertexDeclaration(const uint32_t* tokens, size_t count, sVertexDeclaration& out,
                            std::string& error);

// The GLSL source: input register n is the attribute at location n, the
// constant registers the uniform array "c", and the outputs become what the
// fixed-function fragment stage reads (colour, two texture coordinates).
bool translateVertexShader(const uint32_t* tokens, size_t count,
                           const sVertexDeclaration& declaration, std::string& glsl,
                           std::string& error);

} // namespace Engine::platform::gpu
