// An OpenGL device on SDL's offscreen driver (EGL and Mesa, no display) for
// pixel tests, with the game's y-down projection and a read of one pixel as
// float colour. Tests skip when no context can be had.
#pragma once

#include "GpuDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace glTest
{

using namespace Engine::platform::gpu;

// x 0..w to the right, y 0..h downward, depth -8000..8000 onto 0..1.
inline std::array<float, 16> orthoYDown(float w, float h)
{
    std::array<float, 16> m{};
    m[0] = 2.0f / w;
    m[5] = -2.0f / h;
    m[10] = 1.0f / 16000.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    m[14] = 0.5f;
    m[15] = 1.0f;
    return m;
}

class cGlDeviceTest : public ::testing::Test
{
  protected:
    static constexpr uint32_t kSize = 32;

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        sPresentParameters params;
        params.width = kSize;
        params.height = kSize;
        params.vsync = false;
        std::string why;
        device = createOffscreenGlDevice(params, why);
        if (!device)
            GTEST_SKIP() << "no OpenGL context: " << why;
        projection = orthoYDown(float(kSize), float(kSize));
        device->setTransform(kTransformProjection, projection.data());
        device->setRenderState(kRsZEnable, 0);
        device->setRenderState(kRsCullMode, kCullNone);
        device->setRenderState(kRsLighting, 0);
        // The pixel is the vertex stage's colour, alpha included.
        device->setTextureStageState(0, kTssColorOp, kTopSelectArg1);
        device->setTextureStageState(0, kTssColorArg1, kTaDiffuse);
        device->setTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
        device->setTextureStageState(0, kTssAlphaArg1, kTaDiffuse);
        device->clear(kClearTarget | kClearZBuffer | kClearStencil, 0xFF000000, 0.0f, 0);
    }

    // The pixel at (x, y), top-left origin, as r, g, b, a in 0..1.
    std::array<float, 4> pixel(int x, int y)
    {
        std::vector<uint8_t> bgra;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(device->readBackBuffer(bgra, w, h));
        const uint8_t* p = bgra.data() + (size_t(y) * w + size_t(x)) * 4;
        return {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
    }

    void expectColor(const std::array<float, 4>& expected, const std::array<float, 4>& actual,
                     bool withAlpha = true)
    {
        const float tolerance = 1.5f / 255.0f;
        for (int c = 0; c < (withAlpha ? 4 : 3); ++c)
            EXPECT_NEAR(expected[size_t(c)], actual[size_t(c)], tolerance) << "component " << c;
    }

    std::unique_ptr<iDevice> device;
    std::array<float, 16> projection{};
};

} // namespace glTest
