// The OpenGL device on a real context (SDL's offscreen driver: EGL and Mesa,
// no display): what it draws is read back and compared pixel by pixel.
#include "GpuDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

using namespace Engine::platform::gpu;

namespace
{

// Vertex layout passed to drawIndexedPrimitiveUp, with sizeof as the stride: position, a packed
// 0xAARRGGBB colour and one texture-coordinate pair.
struct sDeviceVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// The game's projection: x 0..w to the right, y 0..h downward, depth -8000..8000.
void orthoYDown(float w, float h, float m[16])
{
    // Translation sits in elements 12 to 14, so x' = x·2/w − 1 maps 0..w to −1..1. y' = −y·2/h + 1
    // maps 0 to the top (+1) and h to −1. z' = z/16000 + 0.5 maps −8000..8000 to 0..1.
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = 2.0f / w;
    m[5] = -2.0f / h;
    m[10] = 1.0f / 16000.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    m[14] = 0.5f;
    m[15] = 1.0f;
}

class GlDeviceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The overwrite flag replaces any existing value, and nothing here unsets it again.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        sPresentParameters params;
        params.width = 64;
        params.height = 48;
        params.vsync = false;
        std::string why;
        device = createOffscreenGlDevice(params, why);
        // Where no context can be made, the reason is reported and the test body is skipped, so
        // the body never sees a null device.
        if (!device)
            GTEST_SKIP() << "no OpenGL context: " << why;
        float m[16];
        orthoYDown(64, 48, m);
        device->setTransform(kTransformProjection, m);
        // Depth, culling and lighting are off, and stage 0 multiplies diffuse by texture for both
        // colour and alpha. An untextured quad therefore shows its vertex colour and a textured
        // one the product.
        device->setRenderState(kRsZEnable, 0);
        device->setRenderState(kRsCullMode, kCullNone);
        device->setRenderState(kRsLighting, 0);
        device->setTextureStageState(0, kTssColorOp, kTopModulate);
        device->setTextureStageState(0, kTssColorArg1, kTaDiffuse);
        device->setTextureStageState(0, kTssColorArg2, kTaTexture);
        device->setTextureStageState(0, kTssAlphaOp, kTopModulate);
        device->setTextureStageState(0, kTssAlphaArg1, kTaDiffuse);
        device->setTextureStageState(0, kTssAlphaArg2, kTaTexture);
        device->setVertexFormat(kFvfQuad);
    }

    void quad(float x0, float y0, float x1, float y1, uint32_t color)
    {
        // The corners go top-left, top-right, bottom-left, bottom-right, and indices 0,1,2 and
        // 1,2,3 make two triangles covering x0..x1 by y0..y1.
        sDeviceVertex v[4] = {{x0, y0, 0, color, 0, 0},
                              {x1, y0, 0, color, 1, 0},
                              {x0, y1, 0, color, 0, 1},
                              {x1, y1, 0, color, 1, 1}};
        const uint16_t indices[6] = {0, 1, 2, 1, 2, 3};
        // A failed ASSERT in this void helper returns only from quad, so the calling test keeps
        // running.
        ASSERT_EQ(kOk, device->drawIndexedPrimitiveUp(kPrimTriangleList, 0, 4, 2, indices, v,
                                                      sizeof(sDeviceVertex)));
    }

    // 0xAARRGGBB of the back-buffer pixel at (x, y), top-left origin.
    uint32_t pixel(const std::vector<uint8_t>& bgra, uint32_t width, int x, int y)
    {
        // Rows are width·4 bytes with no padding, and each pixel is stored B, G, R, A.
        const uint8_t* p = bgra.data() + (size_t(y) * width + size_t(x)) * 4;
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    std::vector<uint8_t> readBack(uint32_t& width)
    {
        std::vector<uint8_t> bgra;
        uint32_t height = 0;
        // EXPECT is used because a helper that returns a value cannot use ASSERT; 64×48 is the
        // size SetUp requested.
        EXPECT_TRUE(device->readBackBuffer(bgra, width, height));
        EXPECT_EQ(64u, width);
        EXPECT_EQ(48u, height);
        return bgra;
    }

    std::unique_ptr<iDevice> device;
};

TEST_F(GlDeviceTest, ClearsAndDrawsUntexturedQuadsInVertexColourWithYDown)
{
    device->clear(kClearTarget | kClearStencil, 0xFF102030, 0.0f, 0);
    quad(0, 0, 32, 24, 0xFFFF0000);
    quad(32, 24, 64, 48, 0xFF00FF00);
    uint32_t w = 0;
    auto bgra = readBack(w);
    // (1,1) and (31,23) lie inside the red quad's 0..32 by 0..24 at the top-left, which shows y
    // runs downward. (40,5) and (5,40) are the two uncovered corners and keep the clear colour.
    EXPECT_EQ(0xFFFF0000u, pixel(bgra, w, 1, 1));
    EXPECT_EQ(0xFFFF0000u, pixel(bgra, w, 31, 23));
    EXPECT_EQ(0xFF00FF00u, pixel(bgra, w, 40, 40));
    EXPECT_EQ(0xFF102030u, pixel(bgra, w, 40, 5));
    EXPECT_EQ(0xFF102030u, pixel(bgra, w, 5, 40));
}

TEST_F(GlDeviceTest, TexturesUploadInEveryFormatAndModulateTheVertexColour)
{
    struct sCase {
        uint32_t format;
        std::vector<uint8_t> texel;
        uint32_t expected;
    };
    const sCase cases[] = {
        {kFormatA8R8G8B8, {0x40, 0x80, 0xC0, 0xFF}, 0xFFC08040},
        {kFormatR5G6B5, {0x00, 0xF8}, 0xFFFF0000},
        {kFormatA4R4G4B4, {0xF0, 0xFF}, 0xFFFFFF00},
        {kFormatA1R5G5B5, {0x1F, 0x80}, 0xFF0000FF},
    };
    for (const auto& c : cases) {
        std::unique_ptr<iTexture> texture;
        ASSERT_EQ(kOk, device->createTexture(1, 1, c.format, texture));
        sLockedRect locked;
        ASSERT_EQ(kOk, texture->lock(locked, false));
        // A 1×1 texture needs only its single texel's bytes and no row-pitch handling.
        std::memcpy(locked.bits, c.texel.data(), c.texel.size());
        texture->unlock();
        device->clear(kClearTarget, 0xFF000000, 0.0f, 0);
        device->setTexture(0, texture.get());
        quad(0, 0, 64, 48, 0xFFFFFFFF);
        uint32_t w = 0;
        auto bgra = readBack(w);
        EXPECT_EQ(c.expected, pixel(bgra, w, 10, 10)) << "format " << c.format;
        // The texture is unbound before its unique_ptr destroys it at the end of the iteration.
        device->setTexture(0, nullptr);
    }
}

TEST_F(GlDeviceTest, AlphaBlendingAlphaTestAndStencilMasking)
{
    device->clear(kClearTarget | kClearStencil, 0xFF000000, 0.0f, 0);
    device->setRenderState(kRsAlphaBlendEnable, 1);
    device->setRenderState(kRsSrcBlend, kBlendSrcAlpha);
    device->setRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    // White at alpha 0x80 over black gives about 128 per channel, checked within 2.
    quad(0, 0, 16, 48, 0x80FFFFFF);

    // Alpha test GREATER 136: alpha 136 is dropped, 137 drawn.
    device->setRenderState(kRsAlphaBlendEnable, 0);
    device->setRenderState(kRsAlphaTestEnable, 1);
    device->setRenderState(kRsAlphaFunc, kCmpGreater);
    device->setRenderState(kRsAlphaRef, 136);
    // The alphas 0x88 and 0x89 are 136 and 137.
    quad(16, 0, 24, 48, 0x88FF0000);
    quad(24, 0, 32, 48, 0x89FF0000);
    device->setRenderState(kRsAlphaTestEnable, 0);

    // Write a stencil of 1 over x 32..48 with colour writes off, then draw
    // green over 32..64 only where the stencil is at least 1.
    device->setRenderState(kRsStencilEnable, 1);
    device->setRenderState(kRsStencilFunc, kCmpAlways);
    device->setRenderState(kRsStencilRef, 1);
    device->setRenderState(kRsStencilPass, kStencilReplace);
    device->setRenderState(kRsColorWriteEnable, 0);
    // With colour writes off, this quad changes only the stencil.
    quad(32, 0, 48, 48, 0xFFFF00FF);
    device->setRenderState(kRsColorWriteEnable, kWriteAll);
    device->setRenderState(kRsStencilFunc, kCmpLessEqual);
    device->setRenderState(kRsStencilPass, kStencilKeep);
    // LESSEQUAL with ref 1 passes only where the stencil holds 1, i.e. x 32..48; 48..64 kept the
    // cleared stencil 0 and stays black.
    quad(32, 0, 64, 48, 0xFF00FF00);
    device->setRenderState(kRsStencilEnable, 0);

    uint32_t w = 0;
    auto bgra = readBack(w);
    uint32_t blended = pixel(bgra, w, 5, 5);
    EXPECT_NEAR(int((blended >> 16) & 0xFF), 128, 2);
    // OR-ing in full alpha compares only RGB: the dropped quad left the pixel black.
    EXPECT_EQ(0xFF000000u, pixel(bgra, w, 20, 5) | 0xFF000000u);
    EXPECT_EQ(0xFF0000u, pixel(bgra, w, 28, 5) & 0xFFFFFFu);
    EXPECT_EQ(0xFF00FF00u, pixel(bgra, w, 40, 5));
    EXPECT_EQ(0xFF000000u, pixel(bgra, w, 56, 5));
}

// A reset to another size (a switch to full screen) gives a back buffer of
// exactly the new size, drawn in whole, whatever the window system did with
// the window: the offscreen driver, for one, keeps its first surface.
TEST_F(GlDeviceTest, AResetGivesABackBufferOfTheNewSizeDrawnToTheEdges)
{
    // Grows to 200×120 and returns to the starting 64×48, giving each size its own projection.
    for (const auto& [w, h] : {std::pair{200u, 120u}, std::pair{64u, 48u}}) {
        sPresentParameters params;
        params.width = w;
        params.height = h;
        params.vsync = false;
        ASSERT_EQ(kOk, device->reset(params));
        float m[16];
        orthoYDown(float(w), float(h), m);
        device->setTransform(kTransformProjection, m);
        device->clear(kClearTarget | kClearStencil, 0xFF0000FF, 0.0f, 0);
        // A 10×10 red square in the bottom-right corner. The pixels at w−11 and w−10 show its edge
        // lands exactly at the new size, with no scaling or cropping.
        quad(float(w) - 10, float(h) - 10, float(w), float(h), 0xFFFF0000);
        std::vector<uint8_t> bgra;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(device->readBackBuffer(bgra, width, height));
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        EXPECT_EQ(0xFF0000FFu, pixel(bgra, width, 0, 0));
        EXPECT_EQ(0xFF0000FFu, pixel(bgra, width, int(w) - 11, int(h) - 11));
        EXPECT_EQ(0xFFFF0000u, pixel(bgra, width, int(w) - 10, int(h) - 10));
        EXPECT_EQ(0xFFFF0000u, pixel(bgra, width, int(w) - 1, int(h) - 1));
        // Presenting keeps the picture readable and the size unchanged.
        ASSERT_EQ(kOk, device->present());
        ASSERT_TRUE(device->readBackBuffer(bgra, width, height));
        EXPECT_EQ(w, width);
        EXPECT_EQ(0xFFFF0000u, pixel(bgra, width, int(w) - 1, int(h) - 1));
    }
}

} // namespace
