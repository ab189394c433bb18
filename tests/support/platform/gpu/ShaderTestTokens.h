// Token builders the vertex-shader tests write their functions with: register
// operands for writing and reading, the temporary r0, and the engine's own
// vertex declaration (position, colour, one texture coordinate).
#pragma once

#include "platform/gpu/ShaderTokens.h"

#include <cstdint>
#include <vector>

namespace shaderTest
{

using namespace Engine::platform::gpu::shader;

inline uint32_t dst(uint32_t type, uint32_t n, uint32_t mask = 0xF)
{
    return registerToken(type, n) | (mask << kWriteMaskShift);
}
inline uint32_t src(uint32_t type, uint32_t n, uint32_t swizzle = 0xE4, bool negate = false)
{
    return registerToken(type, n) | (swizzle << kSwizzleShift) |
           (negate ? kModNegate << kSourceModifierShift : 0u);
}
inline const uint32_t r0 = dst(kRegTemp, 0);

inline const std::vector<uint32_t> kDeclaration = {declStream(0), declRegister(0, kDeclFloat3),
                                                   declRegister(5, kDeclColor),
                                                   declRegister(7, kDeclFloat2), kDeclEndToken};

} // namespace shaderTest
