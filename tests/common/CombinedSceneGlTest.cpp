// One frame of a whole screen on OpenGL (SDL's offscreen driver), every kind
// of drawing the game mixes on one device: a lit mesh through the device's
// mesh batches, then text in two of the generated fonts, a frame of an
// animation strip and a picture downloaded from a server on the loopback
// interface, through the renderer. The back buffer must show each in its own
// place and leave the background alone everywhere else.
#include "support/BuildPaths.h"
#include "support/WaitUntil.h"
#include "support/common/RendererTestSupport.h"
#include "support/graphics/OffscreenGl.h"

#include "common/gfxAnimation2.h"
#include "common/gfxFont.h"
#include "common/gfxWebSprite.h"
#include "graphics/DrawItems.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/ImageLoader.h"
#include "graphics/Mesh.h"
#include "graphics/PngWriter.h"
#include "logic/EngineResources.h"
#include "net/HttpLog.h"
#include "support/graphics/MeshTestFiles.h"
#include "support/net/LoopbackServer.h"
#include "support/resource/ResourceTestSupport.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

constexpr uint32_t kBackground = 0x000000;
constexpr uint32_t kSmallText = 0xFF0000;
constexpr uint32_t kNormalText = 0x00FF00;
// The animation strip's four frames; the scene shows frame 2.
constexpr uint32_t kFrames[4] = {0x3030F0, 0xF0F030, 0xF030F0, 0x30F0F0};
constexpr uint32_t kPlaceholder = 0x808080;
constexpr uint32_t kDownloaded = 0x2090E0;
// Ambient 0x20 plus the light's (1, 1, 0.5) times the material's (0.5, 1, 1).
constexpr uint32_t kLitMesh = 0xA0FFA0;

const char* kLayout = R"(<scene>
  <anim texture="anim/strip.png" rect="0 0 32 32" frames="4" fps="4"/>
  <web texture="ui/placeholder.png" rect="0 0 64 64"/>
</scene>)";

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> solid(uint32_t w, uint32_t h, uint32_t rgb)
{
    return testPictures::solidPng(w, h, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
}

// Four 32 x 32 frames side by side, each of its own colour.
std::vector<uint8_t> stripPng()
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint32_t c = kFrames[x / 32];
            bgra.insert(bgra.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 255});
        }
    return encodePng(bgra.data(), 128, 32);
}

// A square of format 274 from (x0, y0) to (x1, y1), facing the viewer.
std::vector<uint8_t> litSquare(float x0, float y0, float x1, float y1)
{
    meshTest::sBytes v;
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i)
        v.f32(xs[i]).f32(ys[i]).f32(0).f32(0).f32(0).f32(-1).f32(0).f32(0);
    return meshTest::meshFile(274, 4, 6, v.bytes, {0, 1, 2, 2, 1, 3});
}

struct sBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right and bottom inclusive
    int count = 0;

    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    int height() const { return bottom - top + 1; }
};

class CombinedSceneGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const std::string fonts = std::string(zdtest::binaryDir()) + "/data/fonts/";
        if (!std::filesystem::exists(fonts + "small.fnt") ||
            !std::filesystem::exists(fonts + "normal.fnt"))
            GTEST_SKIP() << "the content tools were not run in this build";
        for (const char* name : {"small.fnt", "small.png", "normal.fnt", "normal.png"})
            world.writeData(std::string("fonts/") + name, fileBytes(fonts + name));
        world.writeData("anim/strip.png", text(stripPng()));
        world.writeData("ui/placeholder.png", text(solid(32, 32, kPlaceholder)));
        world.start();

        graphics.oneDirectionalLight();
        if (const auto why = offscreenGl::create([&] { graphics.create(true); }))
            GTEST_SKIP() << "no OpenGL context can be created: " << *why;

        connectEngineResources();
        connected = true;
        gfxSprite::setTextureSource(
            {[this](const std::string& name) { return world.resources->getTexture(name); },
             nullptr});
        // Only the loopback server answers here; a failure shows in the pixels.
        setHttpErrorSink([](std::string_view) {});
        loader = std::make_unique<cImageLoader>();
        renderer = gfxRenderer::getInstance();
        renderer->init(1000, 800, 600);
        std::string error;
        ASSERT_TRUE(layout.parse(kLayout, std::strlen(kLayout), error)) << error;
    }
    void TearDown() override
    {
        if (!connected)
            return;
        loader.reset();
        gfxRenderer::destroyInstance();
        g_screenWidth = 960;
        g_screenHeight = 640;
        g_screenSizeChanged = false;
        setHttpErrorSink({});
        gfxSprite::setTextureSource({});
        disconnectEngineResources();
    }

    std::unique_ptr<gfxFont> font(const std::string& name, const char* color)
    {
        const std::string xml = "<font texture=\"fonts/" + name + ".png\" font=\"fonts/" + name +
                                ".fnt\" localized=\"0\" align=\"1\" color=\"" + color +
                                "\" string=\"Zirudorave\"/>";
        cXML doc;
        std::string error;
        EXPECT_TRUE(doc.parse(xml.data(), xml.size(), error)) << error;
        return std::make_unique<gfxFont>(&doc);
    }

    uint32_t rgb(int x, int y) const
    {
        const uint8_t* p = frame.data() + (size_t(y) * width + size_t(x)) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // Where the pixels of one colour are, within two steps on each channel.
    sBox find(uint32_t color) const
    {
        sBox box;
        for (int y = 0; y < int(height); ++y)
            for (int x = 0; x < int(width); ++x) {
                const uint32_t got = rgb(x, y);
                bool near = true;
                for (int shift = 0; shift <= 16; shift += 8)
                    near = near &&
                           std::abs(int((got >> shift) & 0xFF) - int((color >> shift) & 0xFF)) <= 2;
                if (!near)
                    continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        return box;
    }

    // Declared in the order they are made, so that they go in reverse.
    resTest::cResourceWorld world;
    zdtest::cLoopbackServer server{[](const std::string& request) {
        zdtest::sLoopbackReply reply;
        if (request.rfind("GET /picture.png ", 0) == 0)
            reply.m_body = text(solid(200, 150, kDownloaded));
        else
            reply.m_status = 404;
        return reply;
    }};
    graphicsTest::sGraphicsFixture graphics;
    bool connected = false;
    std::unique_ptr<cImageLoader> loader;
    gfxRenderer* renderer = nullptr;
    cXML layout;
    std::vector<uint8_t> frame;
    uint32_t width = 0;
    uint32_t height = 0;
};

TEST_F(CombinedSceneGlTest, EveryKindOfDrawingShowsInItsOwnPlaceOnOneFrame)
{
    ASSERT_TRUE(server.running());
    auto small = font("small", "FFFF0000");
    auto normal = font("normal", "FF00FF00");
    gfxAnimation2 animation(&layout, "anim");
    animation.setPlaying(true);
    // Four frames a second: half a second on is frame 2.
    animation.update(0.5f);
    ASSERT_EQ(2, animation.getFrame());

    gfxWebSprite web(&layout, "web");
    web.setUrl(server.url("/picture.png"));
    ASSERT_TRUE(zdtest::waitUntil([&] {
        loader->update(0.0f);
        return !web.isShowingPlaceholder();
    })) << "the picture never arrived";

    auto mesh = std::unique_ptr<iMesh>(makeMesh("square.mesh", litSquare(100, 300, 260, 460)));
    sMeshInstance instance;
    instance.mesh = mesh.get();
    instance.lit = true;
    instance.material.diffuse = cColor(0.5f, 1.0f, 1.0f, 1.0f);
    instance.material.ambient = cColor(1.0f, 1.0f, 1.0f, 1.0f);

    // The device's frame clears and draws the mesh batches; the renderer's
    // quads go on top of it.
    graphics.graphics->beginFrame();
    graphics.graphics->drawMesh(&instance, 0);
    graphics.graphics->renderFrame();
    renderer->beginFrame();
    small->draw(cVector2(40, 100));
    normal->draw(cVector2(40, 200));
    animation.drawAt(400, 60);
    web.drawAt(500, 350);
    renderer->flush();
    ASSERT_TRUE(graphics.graphics->getDevice()->readBackBuffer(frame, width, height));
    renderer->endFrame();
    ASSERT_EQ(800u, width);
    ASSERT_EQ(600u, height);

    // Each font's text in its colour, on its line, the second font taller.
    const sBox smallText = find(kSmallText), normalText = find(kNormalText);
    EXPECT_GE(smallText.count, 20);
    EXPECT_GE(normalText.count, 20);
    EXPECT_GE(smallText.left, 40);
    EXPECT_LT(smallText.right, 40 + int(small->getMeasuredWidth()) + 2);
    EXPECT_GE(smallText.top, 100 - int(small->getLineHeight()) - 2);
    EXPECT_LE(smallText.bottom, 100 + int(small->getLineHeight()));
    EXPECT_GE(normalText.left, 40);
    EXPECT_LT(normalText.right, 40 + int(normal->getMeasuredWidth()) + 2);
    EXPECT_GE(normalText.top, 200 - int(normal->getLineHeight()) - 2);
    EXPECT_LE(normalText.bottom, 200 + int(normal->getLineHeight()));
    EXPECT_GT(normalText.height(), smallText.height());
    EXPECT_GT(normal->getMeasuredWidth(), small->getMeasuredWidth());

    // Exactly the sprites' and the mesh's rectangles, filled.
    struct sRegion {
        const char* what;
        uint32_t color;
        sBox expected;
    };
    const sRegion filled[] = {
        {"animation frame 2", kFrames[2], {400, 60, 431, 91, 32 * 32}},
        {"downloaded picture", kDownloaded, {500, 350, 563, 413, 64 * 64}},
        {"lit mesh", kLitMesh, {100, 300, 259, 459, 160 * 160}},
    };
    for (const sRegion& r : filled) {
        const sBox got = find(r.color);
        EXPECT_EQ(r.expected.left, got.left) << r.what;
        EXPECT_EQ(r.expected.top, got.top) << r.what;
        EXPECT_EQ(r.expected.right, got.right) << r.what;
        EXPECT_EQ(r.expected.bottom, got.bottom) << r.what;
        EXPECT_EQ(r.expected.count, got.count) << r.what;
    }
    for (uint32_t other : {kFrames[0], kFrames[1], kFrames[3], kPlaceholder})
        EXPECT_EQ(0, find(other).count) << std::hex << other;

    // Outside the text lines and the three rectangles nothing was drawn.
    const sBox textLines[] = {
        {40, 100 - int(small->getLineHeight()) - 2, 40 + int(small->getMeasuredWidth()) + 2,
         100 + int(small->getLineHeight())},
        {40, 200 - int(normal->getLineHeight()) - 2, 40 + int(normal->getMeasuredWidth()) + 2,
         200 + int(normal->getLineHeight())},
    };
    int touched = 0;
    for (int y = 0; y < int(height); ++y)
        for (int x = 0; x < int(width); ++x) {
            bool inside = false;
            for (const sBox& b : textLines)
                inside = inside || b.contains(x, y);
            for (const sRegion& r : filled)
                inside = inside || r.expected.contains(x, y);
            if (!inside && rgb(x, y) != kBackground)
                ++touched;
        }
    EXPECT_EQ(0, touched);
}

} // namespace
