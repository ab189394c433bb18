// Drawing bitmap-font text on the recording null device: glyph quads on the
// pen line, horizontal and vertical alignment in and without a box, line
// breaks, wrapping (also when turned), "..." placed by each font's own dot
// width, anchors, colours and the draw calls the quads make.
#include "support/common/gfxFontTestSupport.h"

#include "common/gfxDeveloperMode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace Engine::platform::gpu;
using namespace fontTest;

namespace
{

class gfxFontDrawTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        w.writeFont("fonts/a", narrowFont());
        w.writeFont("fonts/b", wideDotFont());
        w.start();
    }
    void TearDown() override { EXPECT_TRUE(fontCache().empty()); }

    std::unique_ptr<gfxFont> font(const std::string& more, const std::string& name = "a")
    {
        return w.font("texture=\"fonts/" + name + ".png\" font=\"fonts/" + name + ".fnt\" " + more);
    }
    // Where each glyph's pen point lay.
    std::vector<cVector2> pens()
    {
        std::vector<cVector2> out;
        for (const gfxQuad& q : w.queued())
            out.emplace_back(q.v[0].x, q.v[0].y);
        return out;
    }
    std::vector<float> pensX()
    {
        std::vector<float> out;
        for (const cVector2& p : pens())
            out.push_back(p.x);
        return out;
    }
    void newFrame() { w.renderer.renderer->beginFrame(); }

    cFontWorld w;
};

TEST_F(gfxFontDrawTest, GlyphQuadsStandOnThePenLine)
{
    auto f = font(R"(align="1" color="FF00FF00" string="AB")");
    f->draw(cVector2(100, 50));
    std::vector<gfxQuad> quads = w.queued();
    ASSERT_EQ(2u, quads.size());
    const float xs[4] = {112, 126, 112, 126};
    const float ys[4] = {50, 50, 34, 34};
    const float us[4] = {16 / 256.0f, 30 / 256.0f, 16 / 256.0f, 30 / 256.0f};
    const float vs[4] = {0.25f, 0.25f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(xs[i], quads[1].v[i].x) << i;
        EXPECT_FLOAT_EQ(ys[i], quads[1].v[i].y) << i;
        EXPECT_FLOAT_EQ(us[i], quads[1].v[i].u) << i;
        EXPECT_FLOAT_EQ(vs[i], quads[1].v[i].v) << i;
        EXPECT_EQ(0xFF00FF00u, quads[1].v[i].color);
        EXPECT_EQ(0.0f, quads[1].v[i].z);
    }
    EXPECT_FLOAT_EQ(100.0f, quads[0].v[0].x);
    EXPECT_FLOAT_EQ(110.0f, quads[0].v[1].x);

    // One draw call with the font's texture, smoothed.
    w.renderer.renderer->flush();
    const auto& draws = w.renderer.recorder().draws();
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(4u, draws[0].primitiveCount);
    EXPECT_EQ(f->getTexture()->deviceTexture(), draws[0].textures[0]);
    EXPECT_EQ(uint32_t(kFilterAnisotropic), draws[0].stageStates[0][kTssMagFilter]);
}

TEST_F(gfxFontDrawTest, LinesAlignInTheBoxOrAboutThePoint)
{
    struct sCase {
        const char* attributes;
        float firstX, firstY, secondX, secondY;
    };
    // "AB" is 28 wide, "W" 30; lines are 16 apart; a box puts the first pen
    // line one line height below its top.
    const sCase cases[] = {
        {R"(align="1")", 100, 50, 100, 66},
        {R"(align="0")", 86, 50, 85, 66},
        {R"(align="2")", 72, 50, 70, 66},
        {R"(align="0" size="200 0")", 86, 66, 85, 82},
        {R"(align="0" size="200 0" multiline="1")", 186, 66, 185, 82},
        {R"(align="2" size="200 0")", 272, 66, 270, 82},
        {R"(align="7" size="200 0" interlinear="4")", 100, 66, 100, 86},
    };
    for (const sCase& c : cases) {
        newFrame();
        auto f = font(std::string(c.attributes) + R"( align_vertical="1" string="AB/nW")");
        f->draw(cVector2(100, 50));
        std::vector<cVector2> p = pens();
        ASSERT_EQ(3u, p.size()) << c.attributes;
        EXPECT_FLOAT_EQ(c.firstX, p[0].x) << c.attributes;
        EXPECT_FLOAT_EQ(c.firstY, p[0].y) << c.attributes;
        EXPECT_FLOAT_EQ(c.secondX, p[2].x) << c.attributes;
        EXPECT_FLOAT_EQ(c.secondY, p[2].y) << c.attributes;
    }
}

TEST_F(gfxFontDrawTest, VerticalAlignmentMovesTheLinesInTheBox)
{
    struct sCase {
        const char* attributes;
        float y;
    };
    // One line 16 high; the first pen line lies at 50 + 16.
    const sCase cases[] = {
        {R"(align_vertical="1" size="200 100")", 66},
        {R"(align_vertical="0" size="200 100")", 66 + 42},
        {R"(align_vertical="2" size="200 100")", 66 + 84},
        {R"(align_vertical="0" size="200 10")", 66},
        {R"(align_vertical="2" size="200 10")", 60},
    };
    for (const sCase& c : cases) {
        newFrame();
        auto f = font(std::string(c.attributes) + R"( align="1" string="AB")");
        f->draw(cVector2(100, 50));
        ASSERT_EQ(2u, pens().size()) << c.attributes;
        EXPECT_FLOAT_EQ(c.y, pens()[0].y) << c.attributes;
    }
}

TEST_F(gfxFontDrawTest, WrappingStartsTheNextWordOnANewLine)
{
    auto f = font(R"(align="1" multiline="1" size="100 0" string="WW WW")");
    f->draw(cVector2(100, 50));
    std::vector<cVector2> p = pens();
    ASSERT_EQ(4u, p.size());
    EXPECT_EQ((std::vector<float>{100, 130, 100, 130}), pensX());
    EXPECT_FLOAT_EQ(66.0f, p[1].y);
    EXPECT_FLOAT_EQ(82.0f, p[2].y);

    // Right alignment: each line ends at the box's right edge.
    newFrame();
    f->setAlign(gfxFont::kAlignRightBottom);
    f->setText(u"A WW WW");
    f->draw(cVector2(100, 50));
    EXPECT_EQ((std::vector<float>{118, 140, 170, 140, 170}), pensX());

    // Turned a quarter, the text wraps at the same word.
    newFrame();
    auto turned = font(R"(align="1" multiline="1" size="100 0" angle="90" string="WW WW")");
    turned->draw(cVector2(100, 50));
    p = pens();
    ASSERT_EQ(4u, p.size());
    // The box moved the origin one line height to the left (the text's down).
    const float xs[4] = {84, 84, 68, 68};
    const float ys[4] = {50, 80, 50, 80};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(xs[i], p[i].x, 1e-3) << i;
        EXPECT_NEAR(ys[i], p[i].y, 1e-3) << i;
    }
}

TEST_F(gfxFontDrawTest, TurnedTextRunsAlongItsAngle)
{
    auto f = font(R"(align="1" angle="90" string="A/nA")");
    f->draw(cVector2(100, 50));
    std::vector<gfxQuad> quads = w.queued();
    ASSERT_EQ(2u, quads.size());
    // Turned clockwise: the glyph's top points to +x, its width runs down.
    const float xs[4] = {100, 100, 116, 116};
    const float ys[4] = {50, 60, 50, 60};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(xs[i], quads[0].v[i].x, 1e-4) << i;
        EXPECT_NEAR(ys[i], quads[0].v[i].y, 1e-4) << i;
    }
    // The second line starts one line step to the left of the first.
    EXPECT_NEAR(84.0f, quads[1].v[0].x, 1e-4);
    EXPECT_NEAR(50.0f, quads[1].v[0].y, 1e-4);
}

TEST_F(gfxFontDrawTest, EachFontCutsOffWithItsOwnEllipsisWidth)
{
    struct sCase {
        const char* font;
        std::vector<float> pens;
    };
    // A box one line high and 100 wide: "..." goes where it just fits, with
    // less than a space to spare. Narrow dots: 15 wide, so after 7 letters;
    // wide dots: 36 wide, so after 5. The narrow font draws first, so a
    // width measured once and shared would push the wide dots out of the box.
    const sCase cases[] = {
        {"a", {0, 12, 24, 36, 48, 60, 72, 84, 89, 94}},
        {"b", {0, 12, 24, 36, 48, 60, 72, 84}},
        {"a", {0, 12, 24, 36, 48, 60, 72, 84, 89, 94}},
    };
    for (const sCase& c : cases) {
        newFrame();
        auto f =
            font(R"(align="1" auto_reduce="1" size="100 16" string="AAAAAAAAAAAAAAA")", c.font);
        f->draw(cVector2(0, 0));
        EXPECT_EQ(c.pens, pensX()) << c.font;
        const gfxQuad last = w.queued().back();
        EXPECT_LE(last.v[1].x, 100.0f) << c.font;
        // The last three quads are dots.
        EXPECT_FLOAT_EQ(32 / 256.0f, last.v[0].u) << c.font;
    }

    // A wrap on the last line that fits becomes the ellipsis; the space goes.
    newFrame();
    auto f = font(R"(align="1" auto_reduce="1" multiline="1" size="100 16" string="WW WW WW")");
    f->draw(cVector2(0, 0));
    EXPECT_EQ((std::vector<float>{0, 30, 60, 65, 70}), pensX());

    // Two lines fit: the first wraps, the second is cut.
    newFrame();
    auto two = font(R"(align="1" auto_reduce="1" multiline="1" size="100 32" string="WW WW WW")");
    two->draw(cVector2(0, 0));
    EXPECT_EQ((std::vector<float>{0, 30, 0, 30, 60, 65, 70}), pensX());
}

TEST_F(gfxFontDrawTest, AnchorsOwnTextsAndOtherStrings)
{
    // The frame takes the screen size from the device.
    newFrame();
    const float centreX = float(g_screenWidth / 2), centreY = float(g_screenHeight / 2);
    auto f = font(R"(align="1" anchor="4" position="10 20" string="AB")");
    f->drawAtPosition();
    ASSERT_EQ(2u, pens().size());
    EXPECT_EQ(cVector2(centreX + 10, centreY + 20), pens()[0]);

    // The drawable slot ignores angle and scales.
    newFrame();
    f->draw(10.0f, 20.0f, 1.0f, 3.0f, 3.0f);
    EXPECT_EQ(cVector2(centreX + 10, centreY + 20), pens()[0]);
    EXPECT_FLOAT_EQ(centreX + 22, pens()[1].x);

    // Another string is measured for itself.
    newFrame();
    auto right = font(R"(align="2" string="AB")");
    right->drawString(cVector2(100, 50), u"W");
    ASSERT_EQ(1u, pens().size());
    EXPECT_FLOAT_EQ(70.0f, pens()[0].x);
}

TEST_F(gfxFontDrawTest, TheBoxGoesToTheDeveloperOverlayOnItsChannel)
{
    auto f = font(R"(align="1" anchor="4" size="100.7 40" string="AB")");
    newFrame();
    f->draw(cVector2(10, 20));
    EXPECT_EQ(2u, w.queued().size()) << "channel 4 is off by default";
    w.renderer.renderer->endFrame();

    gfxRenderer::getDeveloperMode()->setChannelShown(4, true);
    // Without text only the box is queued: at the anchored point, in whole pixels.
    newFrame();
    f->drawString(cVector2(10, 20), u"");
    const std::vector<gfxQuad> quads = w.queued();
    ASSERT_EQ(1u, quads.size());
    const gfxQuad& box = quads[0];
    const float x = float(g_screenWidth / 2) + 10, y = float(g_screenHeight / 2) + 20;
    const float xs[4] = {x, x + 100, x, x + 100};
    const float ys[4] = {y, y, y + 40, y + 40};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(xs[i], box.v[i].x) << i;
        EXPECT_FLOAT_EQ(ys[i], box.v[i].y) << i;
        EXPECT_EQ(0x5A000064u, box.v[i].color) << i;
    }
    EXPECT_EQ(nullptr, box.texture);
    w.renderer.renderer->endFrame();

    // With text the box is drawn first, untextured, then the glyphs.
    w.renderer.recorder().clearRecords();
    newFrame();
    f->draw(cVector2(10, 20));
    w.renderer.renderer->endFrame();
    const auto& draws = w.renderer.recorder().draws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(nullptr, draws[0].textures[0]);
    EXPECT_EQ(2u, draws[0].primitiveCount);
    EXPECT_EQ(f->getTexture()->deviceTexture(), draws[1].textures[0]);

    // A font without glyphs still shows its box.
    auto doc = w.parse(R"(<main/>)");
    gfxFont inert(doc.get(), "label");
    inert.setSize(cVector2(10, 10));
    newFrame();
    inert.draw(cVector2(0, 0));
    EXPECT_EQ(1u, w.queued().size());
}

TEST_F(gfxFontDrawTest, GlyphsOfOneFontShareADrawCall)
{
    auto a = font(R"(align="1" string="ABABABABABABABABABAB")");
    auto b = font(R"(align="1" string="AB")", "b");
    newFrame();
    w.renderer.recorder().clearRecords();
    a->draw(cVector2(0, 100));
    w.renderer.renderer->flush();
    ASSERT_EQ(1u, w.renderer.recorder().draws().size());
    EXPECT_EQ(40u, w.renderer.recorder().draws()[0].primitiveCount);

    w.renderer.recorder().clearRecords();
    a->draw(cVector2(0, 100));
    b->draw(cVector2(0, 200));
    a->draw(cVector2(0, 300));
    w.renderer.renderer->flush();
    EXPECT_EQ(3u, w.renderer.recorder().draws().size());
}

TEST_F(gfxFontDrawTest, SurrogatePairsAndMissingGlyphsDrawNothingAndKeepThePen)
{
    auto f = font(R"(align="1")");
    f->setText(u"A\U0001F600B\u00E9A");
    f->draw(cVector2(0, 0));
    EXPECT_EQ((std::vector<float>{0, 12, 28}), pensX());

    // A long line of many words is drawn whole.
    newFrame();
    std::u16string line;
    for (int i = 0; i < 1000; ++i)
        line += u"A ";
    auto wide = font(R"(align="1" multiline="1" size="30000 0")");
    wide->setText(line);
    wide->draw(cVector2(0, 0));
    EXPECT_EQ(4000u, w.renderer.renderer->queuedVertices());
    EXPECT_FLOAT_EQ(999 * 22.0f, pens().back().x);
}

} // namespace
