// A renderer on the recording null device with a few small textures.
#pragma once

#include "support/graphics/GraphicsTestSupport.h"
#include "support/graphics/ImageTestPictures.h"

#include "common/gfxRenderer.h"
#include "graphics/Texture.h"

#include <memory>

namespace rendererTest
{

inline std::unique_ptr<Engine::cTexture> makeTexture(uint16_t width, uint16_t height)
{
    auto bytes = std::make_shared<const std::vector<uint8_t>>(testPictures::raw(
        0, width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0xFF)));
    return std::make_unique<Engine::cTexture>(bytes, int(bytes->size()));
}

inline gfxQuad quadAt(float x, float y, float w, float h, Engine::cTexture* texture,
                      uint32_t color = 0xFFFFFFFF)
{
    gfxQuad q;
    const float xs[4] = {x, x + w, x, x + w};
    const float ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i) {
        q.v[i].x = xs[i];
        q.v[i].y = ys[i];
        q.v[i].color = color;
    }
    q.texture = texture;
    return q;
}

class cRendererFixture
{
  public:
    explicit cRendererFixture(uint32_t quads = 100, bool offscreen = false)
    {
        graphics.create(offscreen);
        // A renderer another test left behind draws on that test's device
        // (or none): this one is made on the fixture's.
        gfxRenderer::destroyInstance();
        renderer = gfxRenderer::getInstance();
        renderer->init(quads, 960, 640);
    }
    ~cRendererFixture()
    {
        gfxRenderer::destroyInstance();
        g_screenWidth = 960;
        g_screenHeight = 640;
        g_screenSizeChanged = false;
    }
    Engine::platform::gpu::iRecordingDevice& recorder() { return graphics.recorder(); }

    graphicsTest::sGraphicsFixture graphics;
    gfxRenderer* renderer = nullptr;
};

} // namespace rendererTest
