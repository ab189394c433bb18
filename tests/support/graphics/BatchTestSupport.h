// Helpers of the device-batch tests: textures from pixels, quads by rectangle,
// vertex-shader functions written as tokens, and a frame around a drawing.
#pragma once

#include "support/graphics/GraphicsTestSupport.h"
#include "support/graphics/ImageTestPictures.h"

#include "graphics/DrawItems.h"
#include "graphics/Texture.h"
#include "platform/gpu/ShaderTokens.h"

#include <memory>
#include <vector>

namespace batchTest
{

namespace tokens = Engine::platform::gpu::shader;

// A texture of one RGBA colour.
inline std::unique_ptr<Engine::cTexture> solidTexture(uint16_t w, uint16_t h, uint8_t r, uint8_t g,
                                                      uint8_t b, uint8_t a = 255)
{
    // The pixel bytes repeat r, g, b, a once per pixel, so a 2 x 3 texture gets 6 copies and 24
    // bytes.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < int(w) * int(h); ++i)
        pixels.insert(pixels.end(), {r, g, b, a});
    // The pixels are wrapped in a RAW container of format 0 with its 8-byte header (24 pixel bytes
    // become 32). The texture is given that shared buffer and the buffer's full size.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(testPictures::raw(0, w, h, pixels));
    return std::make_unique<Engine::cTexture>(bytes, int(bytes->size()));
}

inline Engine::sQuad quadAt(float x, float y, float w, float h, uint32_t color = 0xFFFFFFFF,
                            int subdivisions = 1)
{
    Engine::sQuad q;
    // Corners 0 and 1 lie on y and corners 2 and 3 on y + h, while 0 and 2 lie on x and 1 and 3 on
    // x + w. For example, quadAt(10, 20, 4, 5) gives (10,20), (14,20), (10,25), (14,25).
    const float xs[4] = {x, x + w, x, x + w};
    const float ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i)
        q.corners[i] = {xs[i], ys[i], color};
    q.subdivisions = subdivisions;
    return q;
}

// Parameter tokens.
inline uint32_t dst(uint32_t type, uint32_t n, uint32_t mask = 0xF)
{
    // The mask bits sit above the register token at kWriteMaskShift. The default 0xF sets all four
    // bits, and passthroughShader passes 0x3 for the texture output.
    return tokens::registerToken(type, n) | (mask << tokens::kWriteMaskShift);
}
inline uint32_t src(uint32_t type, uint32_t n, uint32_t swizzle = 0xE4, bool negate = false)
{
    // The swizzle is shifted to kSwizzleShift, and negate adds kModNegate at the source-modifier
    // shift (0 otherwise). 0xE4 holds the two-bit fields 0, 1, 2, 3 in order.
    return tokens::registerToken(type, n) | (swizzle << tokens::kSwizzleShift) |
           (negate ? tokens::kModNegate << tokens::kSourceModifierShift : 0u);
}

// m4x4 oPos, v0, c0 / mov oD0, v5 / mov oT0, v7: the quad vertex as the
// fixed-function path transforms it.
inline std::vector<uint32_t> passthroughShader(std::vector<uint32_t> extra = {})
{
    using namespace tokens;
    // The version token comes first, then each instruction as its opcode followed by its
    // destination and source tokens.
    std::vector<uint32_t> t = {versionToken(1, 1),
                               kOpM4x4,
                               dst(kRegRasterOut, kRasterPosition),
                               src(kRegInput, 0),
                               src(kRegConst, 0),
                               kOpMov,
                               dst(kRegAttributeOut, 0),
                               src(kRegInput, 5),
                               kOpMov,
                               dst(kRegTexCoordOut, 0, 0x3),
                               src(kRegInput, 7)};
    // Extra tokens go after the three instructions but before the end token, so a test can add
    // instructions to a shader that still ends properly.
    t.insert(t.end(), extra.begin(), extra.end());
    t.push_back(kEndToken);
    return t;
}

inline std::vector<uint8_t> bytesOf(const std::vector<uint32_t>& words)
{
    // Each word becomes four bytes, lowest first: 0x11223344 gives 44 33 22 11.
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(uint8_t(w >> s));
    return bytes;
}

} // namespace batchTest
