// Vertex shaders through the device's quad batches on OpenGL (SDL's
// offscreen driver): a pass-through shader draws the very pixels the
// fixed-function path draws, and a quad's shader constants reach the shader.
#include "support/graphics/BatchTestSupport.h"
#include "support/graphics/OffscreenGl.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/Shader.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;
using namespace batchTest;

namespace
{

// Fixture that makes the graphics device on offscreen OpenGL before each test, and skips the test
// when no context can be made.
class ShaderPixelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // create hands back a reason when the context fails; an empty result means the fixture's
        // device is ready.
        if (const auto why = offscreenGl::create([&] { f.create(true); }))
            GTEST_SKIP() << "no OpenGL context: " << *why;
    }

    // Draws one frame with the given quads, renders it and returns the back buffer as BGRA bytes,
    // four for each pixel.
    std::vector<uint8_t> frame(const std::function<void()>& draw)
    {
        f.graphics->beginFrame();
        draw();
        f.graphics->renderFrame();
        std::vector<uint8_t> bgra;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(f.graphics->getDevice()->readBackBuffer(bgra, w, h));
        // Kept so that a caller can find pixel (x, y) at byte (y * width + x) * 4.
        width = w;
        return bgra;
    }

    graphicsTest::sGraphicsFixture f;
    uint32_t width = 0;
};

TEST_F(ShaderPixelTest, APassThroughShaderDrawsTheFixedFunctionPixels)
{
    // Four texels of four colours, half transparent at the bottom right.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(testPictures::raw(
        0, 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));
    cTexture texture(bytes, int(bytes->size()));
    cShader shader("fx/pass.vsh", bytesOf(passthroughShader()));
    ASSERT_NE(0u, shader.getHandle());

    // The same three quads each time, so the only change between the two frames is the shader:
    // corner colours, a narrowed texture range and an untextured quad.
    auto quads = [&](cShader* with) {
        sQuad a = quadAt(20, 30, 200, 150, 0xFFFFFFFF, 3);
        a.corners[1].color = 0xFF2080FF;
        a.corners[3] = {260, 230, 0x80FF8000};
        a.shader = with;
        sQuad b = quadAt(300, 100, 120, 300, 0xC0FFFFFF);
        b.left = 0.25f;
        b.right = 0.75f;
        b.shader = with;
        f.graphics->drawQuad(a, &texture, 0);
        f.graphics->drawQuad(b, &texture, 0x020);
        f.graphics->drawQuad(quadAt(500, 50, 100, 100, 0xFF40C040), nullptr, 0x001);
    };
    std::vector<uint8_t> fixed = frame([&] { quads(nullptr); });
    std::vector<uint8_t> shaded = frame([&] { quads(&shader); });
    ASSERT_EQ(fixed.size(), shaded.size());
    size_t differing = 0, drawn = 0;
    // A pixel differs when any of its four channels is more than 1 apart, and counts as drawn when
    // its blue, green or red byte is not zero.
    for (size_t i = 0; i < fixed.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(fixed[i + c]) - int(shaded[i + c])));
        if (worst > 1)
            ++differing;
        if (fixed[i] | fixed[i + 1] | fixed[i + 2])
            ++drawn;
    }
    EXPECT_GT(drawn, 50000u) << "the quads cover the frame";
    EXPECT_EQ(0u, differing);
}

TEST_F(ShaderPixelTest, AQuadsShaderConstantsReachItsShader)
{
    using namespace tokens;
    // mul oD0, v5, c4 instead of mov oD0, v5.
    std::vector<uint32_t> tint = passthroughShader();
    tint[5] = kOpMul;
    tint.insert(tint.begin() + 8, src(kRegConst, 4));
    cShader shader("fx/tint.vsh", bytesOf(tint));
    ASSERT_NE(0u, shader.getHandle());
    const float colour[4] = {0.5f, 1.0f, 0.25f, 1.0f};
    // The colour goes to constant register c4, which the changed shader multiplies by.
    std::vector<sShaderConstant> constants = {{4, colour, 1}};
    sQuad q = quadAt(0, 0, 100, 100);
    q.shader = &shader;
    q.shaderConstants = &constants;
    auto bgra = frame([&] { f.graphics->drawQuad(q, nullptr, 0); });
    // Pixel (50, 50), inside the 100 by 100 quad.
    const uint8_t* p = bgra.data() + (size_t(50) * width + 50) * 4;
    // In BGRA order, c4 = (0.5, 1, 0.25) gives blue 0.25 · 255 ≈ 64, green 255 and red 0.5 · 255 ≈
    // 128.
    EXPECT_NEAR(64, p[0], 1);
    EXPECT_NEAR(255, p[1], 1);
    EXPECT_NEAR(128, p[2], 1);
}

} // namespace
