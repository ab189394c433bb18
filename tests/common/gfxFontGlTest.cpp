// Text in two fonts drawn through the renderer on a real OpenGL context (SDL's
// offscreen driver), read back and compared pixel by pixel: each glyph covers
// its box above the pen line in the text's colour, and each font keeps its
// own glyph sizes and advances.
#include "support/common/gfxFontTestSupport.h"
#include "support/graphics/OffscreenGl.h"

#include "graphics/GraphicsDebug.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;
using namespace fontTest;

namespace
{

class gfxFontGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (const auto why = offscreenGl::create([&] { w = std::make_unique<cFontWorld>(true); }))
            GTEST_SKIP() << "no OpenGL context can be created: " << *why;
    }
    void TearDown() override { w.reset(); }

    uint32_t rgb(int x, int y) const
    {
        const uint8_t* p = frame.data() + (size_t(y) * width + size_t(x)) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    std::unique_ptr<cFontWorld> w;
    std::vector<uint8_t> frame;
    uint32_t width = 0;
};

TEST_F(gfxFontGlTest, TwoFontsDrawTheirGlyphBoxesInTheirColours)
{
    // The second font's page is twice the size: its glyphs are twice as big.
    sTestFont big = narrowFont();
    big.textureWidth = 512;
    big.textureHeight = 128;
    big.cell = 32;
    for (sTestGlyph& g : big.glyphs) {
        g.x *= 2;
        g.width *= 2;
        g.advance *= 2;
    }
    w->writeFont("fonts/small", narrowFont());
    w->writeFont("fonts/big", big);
    w->start();
    auto small = w->font(R"(texture="fonts/small.png" font="fonts/small.fnt" align="1"
        color="FFFF0000" string="AB")");
    auto large = w->font(R"(texture="fonts/big.png" font="fonts/big.fnt" align="1"
        color="FF00FF00" string="AB")");

    gfxRenderer* r = w->renderer.renderer;
    r->beginFrame();
    r->clear(0.0f, 0.0f, 0.0f, 1.0f);
    small->draw(cVector2(100, 100));
    large->draw(cVector2(100, 300));
    r->flush();
    uint32_t height = 0;
    ASSERT_TRUE(w->renderer.graphics.graphics->getDevice()->readBackBuffer(frame, width, height));
    ASSERT_EQ(800u, width);
    ASSERT_EQ(600u, height);

    // Small: A covers x 100..110, B 112..126, both y 84..100.
    EXPECT_EQ(0xFF0000u, rgb(101, 85));
    EXPECT_EQ(0xFF0000u, rgb(108, 98));
    EXPECT_EQ(0x000000u, rgb(111, 92));
    EXPECT_EQ(0xFF0000u, rgb(113, 92));
    EXPECT_EQ(0xFF0000u, rgb(125, 92));
    EXPECT_EQ(0x000000u, rgb(127, 92));
    EXPECT_EQ(0x000000u, rgb(105, 101));
    EXPECT_EQ(0x000000u, rgb(105, 82));
    // Big: A covers x 100..120, B 124..152, both y 268..300.
    EXPECT_EQ(0x00FF00u, rgb(101, 269));
    EXPECT_EQ(0x00FF00u, rgb(118, 298));
    EXPECT_EQ(0x000000u, rgb(122, 290));
    EXPECT_EQ(0x00FF00u, rgb(126, 290));
    EXPECT_EQ(0x00FF00u, rgb(150, 270));
    EXPECT_EQ(0x000000u, rgb(154, 290));
    EXPECT_EQ(0x000000u, rgb(110, 266));
    r->endFrame();
}

} // namespace
