// Sprites drawn through the renderer on a real OpenGL context (SDL's offscreen
// driver: EGL and Mesa, no display), read back from the frame and compared
// pixel by pixel: textures, tints, flips, rotation, anchors, blending, the
// scissor and nested stencil masks.
#include "support/common/RendererTestSupport.h"
#include "support/graphics/OffscreenGl.h"

#include "TextConversions.h"
#include "common/gfxSprite.h"
#include "common/gfxStencilMask.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/ImageDecoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

using namespace Engine;
using namespace Engine::platform::gpu;

namespace
{

// An 8 x 8 texture in four quadrants: red, green / blue, white.
std::unique_ptr<cTexture> quadrantTexture()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool right = x >= 4, bottom = y >= 4;
            uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
            uint8_t g = (right && !bottom) || (right && bottom) ? 255 : 0;
            uint8_t b = (!right && bottom) || (right && bottom) ? 255 : 0;
            rgba.insert(rgba.end(), {r, g, b, 255});
        }
    auto bytes = std::make_shared<const std::vector<uint8_t>>(testPictures::raw(0, 8, 8, rgba));
    return std::make_unique<cTexture>(bytes, int(bytes->size()));
}

// A 1 x 1 texture of one colour and alpha.
std::unique_ptr<cTexture> texel(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    auto bytes =
        std::make_shared<const std::vector<uint8_t>>(testPictures::raw(0, 1, 1, {r, g, b, a}));
    return std::make_unique<cTexture>(bytes, int(bytes->size()));
}

gfxSprite spriteOf(cTexture* texture, float w, float h, int hx = 0, int hy = 0)
{
    gfxSprite s;
    // The sprite holds a reference of its own, as one loaded from XML does.
    texture->addRef();
    s.setTexture(texture);
    s.setRect(
        sSpriteRect{0, 0, float(texture->surfaceWidth()), float(texture->surfaceHeight()), 0});
    s.setSize(w, h, false);
    s.setHotspot(hx, hy);
    // A sprite made without XML starts transparent, like a new quad.
    s.setColor(0xFFFFFFFF);
    return s;
}

class gfxRendererGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (const auto why = offscreenGl::create(
                [&] { f = std::make_unique<rendererTest::cRendererFixture>(1000, true); }))
            GTEST_SKIP() << "no OpenGL context can be created: " << *why;
    }
    void TearDown() override
    {
        textures.clear();
        f.reset();
    }

    uint32_t pixel(int x, int y) const
    {
        const uint8_t* p = frame.data() + (size_t(y) * width + size_t(x)) * 4;
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    uint32_t rgb(int x, int y) const { return pixel(x, y) & 0xFFFFFF; }

    void readFrame()
    {
        uint32_t height = 0;
        ASSERT_TRUE(f->graphics.graphics->getDevice()->readBackBuffer(frame, width, height));
        ASSERT_EQ(800u, width);
        ASSERT_EQ(600u, height);
    }

    cTexture* keep(std::unique_ptr<cTexture> t)
    {
        textures.push_back(std::move(t));
        return textures.back().get();
    }

    std::unique_ptr<rendererTest::cRendererFixture> f;
    std::vector<std::unique_ptr<cTexture>> textures;
    std::vector<uint8_t> frame;
    uint32_t width = 0;
};

TEST_F(gfxRendererGlTest, SpritesAppearWhereTheyWereDrawn)
{
    gfxRenderer* r = f->renderer;
    cTexture* quadrants = keep(quadrantTexture());
    cTexture* white = keep(texel(255, 255, 255, 255));
    cTexture* halfWhite = keep(texel(255, 255, 255, 128));

    r->beginFrame();
    r->clear(0.0f, 0.0f, 0.0f, 1.0f);

    gfxSprite plain = spriteOf(quadrants, 8, 8);
    plain.draw(100, 100, 0.0f, 1.0f, 1.0f);

    gfxSprite flipped = spriteOf(quadrants, 8, 8);
    flipped.setFlip(false, true);
    flipped.draw(120, 100, 0.0f, 1.0f, 1.0f);

    gfxSprite tinted = spriteOf(white, 20, 20);
    tinted.setColor(0xFF00FF00);
    tinted.draw(200, 100, 0.0f, 1.0f, 1.0f);

    // 40 wide and 20 high, turned a quarter about its centre: 20 wide, 40 high.
    gfxSprite turned = spriteOf(white, 40, 20, 20, 10);
    turned.draw(300, 300, std::numbers::pi_v<float> / 2, 1.0f, 1.0f);

    gfxSprite corner = spriteOf(white, 10, 10);
    gfxObject::eAnchor bottomRight = gfxObject::kAnchorBottomRight;
    corner.setAnchor(bottomRight);
    corner.setColor(0xFF0000FF);
    corner.draw(10, 10, 0.0f, 1.0f, 1.0f);

    gfxSprite glass = spriteOf(halfWhite, 20, 20);
    glass.draw(400, 100, 0.0f, 1.0f, 1.0f);

    gfxSprite untextured;
    untextured.setRect(sSpriteRect{0, 0, 10, 10, 0});
    untextured.setColor(0xFFFFFF00);
    untextured.draw(500, 100, 0.0f, 1.0f, 1.0f);

    r->flush();
    readFrame();

    EXPECT_EQ(0xFF0000u, rgb(101, 101));
    EXPECT_EQ(0x00FF00u, rgb(106, 101));
    EXPECT_EQ(0x0000FFu, rgb(101, 106));
    EXPECT_EQ(0xFFFFFFu, rgb(106, 106));
    EXPECT_EQ(0x000000u, rgb(108, 108));
    // Flipping moved the hot spot to the right edge: the sprite covers 112..120
    // and shows its right half on the left.
    EXPECT_EQ(0x00FF00u, rgb(113, 101));
    EXPECT_EQ(0xFF0000u, rgb(118, 101));
    EXPECT_EQ(0x000000u, rgb(121, 101));
    EXPECT_EQ(0x00FF00u, rgb(210, 110));
    EXPECT_EQ(0xFFFFFFu, rgb(300, 318));
    EXPECT_EQ(0x000000u, rgb(315, 300));
    EXPECT_EQ(0x0000FFu, rgb(795, 595));
    EXPECT_EQ(0x000000u, rgb(785, 595));
    uint32_t grey = rgb(410, 110);
    EXPECT_NEAR(128, int(grey & 0xFF), 2);
    EXPECT_EQ(0xFFFF00u, rgb(505, 105));
    r->endFrame();
}

TEST_F(gfxRendererGlTest, TheScissorAndNestedMasksLimitWhatIsDrawn)
{
    gfxRenderer* r = f->renderer;
    cTexture* white = keep(texel(255, 255, 255, 255));
    cTexture* edge = keep(texel(255, 255, 255, 136));
    cTexture* justInside = keep(texel(255, 255, 255, 137));

    r->beginFrame();
    r->clear(0.0f, 0.0f, 0.0f, 1.0f);

    cRect clip(400, 0, 500, 100);
    r->setScissor(&clip);
    gfxSprite red = spriteOf(white, 200, 100);
    red.setColor(0xFFFF0000);
    red.draw(350, 0, 0.0f, 1.0f, 1.0f);
    r->setScissor(nullptr);

    // Outer mask 600..700, inner mask 650..750 nested inside it; green content
    // over 550..800 shows only where both overlap.
    sStencilMask outer(1);
    outer.clear();
    outer.beginWrite(false);
    spriteOf(white, 100, 100).draw(600, 200, 0.0f, 1.0f, 1.0f);
    outer.endWrite();
    outer.beginMasked();
    int32_t level = sStencilMask::activeReference();
    sStencilMask inner(level);
    inner.beginWrite(true);
    spriteOf(white, 100, 100).draw(650, 200, 0.0f, 1.0f, 1.0f);
    inner.endWrite();
    sStencilMask content(level + 1);
    content.beginMasked();
    gfxSprite green = spriteOf(white, 250, 100);
    green.setColor(0xFF00FF00);
    green.draw(550, 200, 0.0f, 1.0f, 1.0f);
    content.end();

    // A mask of alpha 136 reveals nothing; 137 reveals.
    sStencilMask alphaMask(1);
    alphaMask.clear();
    alphaMask.beginWrite(false);
    spriteOf(edge, 50, 50).draw(100, 400, 0.0f, 1.0f, 1.0f);
    spriteOf(justInside, 50, 50).draw(200, 400, 0.0f, 1.0f, 1.0f);
    alphaMask.endWrite();
    alphaMask.beginMasked();
    gfxSprite blue = spriteOf(white, 200, 50);
    blue.setColor(0xFF0000FF);
    blue.draw(100, 400, 0.0f, 1.0f, 1.0f);
    alphaMask.end();

    // After the masks, drawing is normal again.
    gfxSprite after = spriteOf(white, 10, 10);
    after.draw(10, 500, 0.0f, 1.0f, 1.0f);
    r->flush();
    readFrame();

    EXPECT_EQ(0x000000u, rgb(375, 50));
    EXPECT_EQ(0xFF0000u, rgb(450, 50));
    EXPECT_EQ(0x000000u, rgb(525, 50));
    EXPECT_EQ(0x000000u, rgb(575, 250));
    EXPECT_EQ(0x000000u, rgb(625, 250));
    EXPECT_EQ(0x00FF00u, rgb(675, 250));
    EXPECT_EQ(0x000000u, rgb(725, 250));
    EXPECT_EQ(0x000000u, rgb(125, 425));
    EXPECT_EQ(0x0000FFu, rgb(225, 425));
    EXPECT_EQ(0xFFFFFFu, rgb(15, 505));

    auto path = std::filesystem::temp_directory_path() /
                ("zd-gl-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(f->graphics.graphics->saveScreenshot(utf8ToWide(path.string()), cRect()));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    decodePngFamily(png.data(), png.size(), w, h, pixels);
    ASSERT_EQ(800u, w);
    ASSERT_EQ(600u, h);
    const uint8_t* p = pixels.data() + (size_t(50) * 800 + 450) * 4;
    EXPECT_EQ(0xFF, p[2]);
    EXPECT_EQ(0x00, p[1]);
    r->endFrame();
}

// Our projection maps pixel edges to whole coordinates: a sprite drawn at a
// whole position covers exactly the pixels it names, and each texel lands on
// its own pixel. (Windowed Direct3D needed a half-pixel shift for this;
// OpenGL samples at pixel centres and must not be shifted.)
TEST_F(gfxRendererGlTest, SpritesLandOnWholePixels)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {uint8_t(16 * i + 15), uint8_t(255 - 16 * i), uint8_t(i * 7), 255});
    auto bytes = std::make_shared<const std::vector<uint8_t>>(testPictures::raw(0, 4, 4, rgba));
    cTexture* texels = keep(std::make_unique<cTexture>(bytes, int(bytes->size())));
    cTexture* white = keep(texel(255, 255, 255, 255));

    f->renderer->beginFrame();
    f->renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
    spriteOf(texels, 4, 4).draw(50, 60, 0.0f, 1.0f, 1.0f);
    spriteOf(white, 10, 1).draw(50, 70, 0.0f, 1.0f, 1.0f);
    spriteOf(white, 1, 10).draw(70, 50, 0.0f, 1.0f, 1.0f);
    f->renderer->flush();
    readFrame();

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* t = &rgba[size_t(y * 4 + x) * 4];
            uint32_t expected = uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
            EXPECT_EQ(expected, rgb(50 + x, 60 + y)) << x << "," << y;
        }
    for (int i = -1; i <= 4; i += 5) {
        EXPECT_EQ(0u, rgb(50 + i, 61)) << i;
        EXPECT_EQ(0u, rgb(51, 60 + i)) << i;
    }
    for (int x = 50; x < 60; ++x)
        EXPECT_EQ(0xFFFFFFu, rgb(x, 70)) << x;
    EXPECT_EQ(0u, rgb(49, 70));
    EXPECT_EQ(0u, rgb(60, 70));
    EXPECT_EQ(0u, rgb(55, 69));
    EXPECT_EQ(0u, rgb(55, 71));
    for (int y = 50; y < 60; ++y)
        EXPECT_EQ(0xFFFFFFu, rgb(70, y)) << y;
    EXPECT_EQ(0u, rgb(69, 55));
    EXPECT_EQ(0u, rgb(71, 55));
    f->renderer->endFrame();
}

} // namespace
