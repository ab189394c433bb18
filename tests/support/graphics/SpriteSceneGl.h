// One frame of sprites drawn on OpenGL (SDL's offscreen driver) the way a
// screen draws them: the resource manager over a data folder, a fresh device,
// the renderer on an 800 x 600 back buffer cleared to dark grey, and the
// pixels read back. Everything is made anew and gone again when it returns.
#pragma once

#include "support/graphics/GraphicsTestSupport.h"
#include "support/resource/ResourceTestSupport.h"

#include "common/gfxRenderer.h"
#include "common/gfxSpriteResources.h"
#include "graphics/GraphicsDebug.h"
#include "logic/EngineResources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spriteSceneGl
{

struct sFrame {
    std::vector<uint8_t> bgra;
    uint32_t width = 0;
    uint32_t height = 0;
    // Why no OpenGL context could be had, when bgra is empty.
    std::string whyNot;

    uint32_t rgb(int x, int y) const
    {
        const uint8_t* p = bgra.data() + (size_t(y) * width + size_t(x)) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

// The background the frame is cleared to: 0x3F3F3F.
inline constexpr float kBackgroundGrey = 0.25f;

// make runs once the textures can be had, before the renderer is sized (what
// it loads sees the renderer's start-up size); draw runs between the frame's
// start and the read-back. The batch holds on to textures until it is flushed:
// sprites that die inside draw flush the renderer first.
inline sFrame draw(const std::string& dataFolder, const std::function<void()>& make,
                   const std::function<void()>& draw)
{
    sFrame frame;
    resTest::cResourceWorld world;
    world.start(dataFolder);
    graphicsTest::sGraphicsFixture graphics;
    Engine::setGraphicsDebugListener(
        [&frame](std::string_view line) { frame.whyNot += std::string(line) + " "; });
    try {
        graphics.create(true);
    } catch (const char*) {
        Engine::setGraphicsDebugListener(nullptr);
        return frame;
    }
    Engine::setGraphicsDebugListener(nullptr);
    Engine::connectEngineResources();
    connectSpriteTextures();
    {
        make();
        gfxRenderer* r = gfxRenderer::getInstance();
        r->init(1000, 800, 600);
        r->beginFrame();
        r->clear(kBackgroundGrey, kBackgroundGrey, kBackgroundGrey, 1.0f);
        draw();
        r->flush();
        EXPECT_TRUE(
            graphics.graphics->getDevice()->readBackBuffer(frame.bgra, frame.width, frame.height));
        r->endFrame();
        gfxRenderer::destroyInstance();
    }
    disconnectSpriteTextures();
    Engine::disconnectEngineResources();
    return frame;
}

} // namespace spriteSceneGl
