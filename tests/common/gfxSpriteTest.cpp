// Sprites: anchors, the corners a draw queues (hot spot, scale, rotation),
// flips, sizing, hit tests, the filter rule, loading from XML and the texture
// reference a sprite holds.
#include "support/common/RendererTestSupport.h"

#include "common/gfxSprite.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Engine;
using rendererTest::cRendererFixture;
using rendererTest::makeTexture;

namespace
{

class gfxSpriteTest : public ::testing::Test
{
  protected:
    // The texture source is static on gfxSprite, so it is emptied after every test; otherwise the
    // lambdas that gfxSpriteLoadTest installs, which capture that fixture's this, would stay in
    // place for later tests.
    void TearDown() override { gfxSprite::setTextureSource({}); }

    // The four corners the last draw queued, in quad order.
    std::vector<cVector2> corners()
    {
        std::vector<cVector2> out;
        // Reads the last four vertices the renderer queued. If fewer than four were queued the
        // expectation fails and reading starts at the first vertex, since n - 4 would wrap the
        // unsigned count.
        uint32_t n = f.renderer->queuedVertices();
        EXPECT_GE(n, 4u);
        const gfxVertex* v = f.renderer->vertices() + (n >= 4 ? n - 4 : 0);
        for (int i = 0; i < 4; ++i)
            out.emplace_back(v[i].x, v[i].y);
        return out;
    }

    gfxSprite sized(float w, float h, int hx, int hy)
    {
        // A sprite with no texture, its rectangle at the origin and w by h in size, enough for the
        // geometry, flip and hit tests.
        gfxSprite s;
        s.setRect(sSpriteRect{0, 0, w, h, 0});
        s.setHotspot(hx, hy);
        return s;
    }

    cRendererFixture f;
};

TEST_F(gfxSpriteTest, AnchorsMeasureFromTheirEdgeOrCentre)
{
    struct sCase {
        uint32_t anchor;
        float x, y;
    };
    g_screenWidth = 961;
    g_screenHeight = 641;
    // The odd screen size shows that halving drops the half pixel: centre x is 10 + 480 = 490 and
    // centre y is 20 + 320 = 340. Right and bottom edges give 961 - 10 = 951 and 641 - 20 = 621.
    // The unknown anchor 99 leaves the point as it is.
    const sCase cases[] = {{0, 10, 20},  {1, 951, 20},  {2, 951, 621}, {3, 10, 621}, {4, 490, 340},
                           {5, 490, 20}, {6, 951, 340}, {7, 490, 621}, {8, 10, 340}, {99, 10, 20}};
    for (const auto& c : cases) {
        gfxSprite s;
        gfxObject::eAnchor anchor = gfxObject::eAnchor(c.anchor);
        s.setAnchor(anchor);
        float x = 10, y = 20;
        s.applyAnchor(x, y);
        EXPECT_FLOAT_EQ(c.x, x) << c.anchor;
        EXPECT_FLOAT_EQ(c.y, y) << c.anchor;
    }
}

TEST_F(gfxSpriteTest, DrawPlacesTheHotSpotOnThePointAndScalesAboutIt)
{
    gfxSprite s = sized(40, 20, 10, 5);
    s.draw(100, 50, 0.0f, 1.0f, 1.0f);
    // The hot spot (10, 5) lands on (100, 50), so the top left corner is at (90, 45) and the 40 by
    // 20 box ends at (130, 65). Corners come top left, top right, bottom left, bottom right.
    EXPECT_EQ((std::vector<cVector2>{{90, 45}, {130, 45}, {90, 65}, {130, 65}}), corners());
    // A y scale of 0 takes the x scale.
    s.draw(100, 50, 0.0f, 2.0f, 0.0f);
    // Both offsets double about the hot spot: 100 - 2 * 10 = 80, and 80 + 2 * 40 = 160.
    EXPECT_EQ((std::vector<cVector2>{{80, 40}, {160, 40}, {80, 80}, {160, 80}}), corners());
    // A quarter turn clockwise on the screen: right goes down.
    s.draw(100, 50, std::numbers::pi_v<float> / 2, 1.0f, 1.0f);
    auto turned = corners();
    // Each corner offset (x, y) from the hot spot becomes (-y, x). The top left offset (-10, -5)
    // becomes (5, -10), giving (105, 40).
    const cVector2 expected[4] = {{105, 40}, {105, 80}, {85, 40}, {85, 80}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(expected[i].x, turned[size_t(i)].x, 1e-4f) << i;
        EXPECT_NEAR(expected[i].y, turned[size_t(i)].y, 1e-4f) << i;
    }
    // An anchored sprite is placed against the screen edge.
    gfxObject::eAnchor right = gfxObject::kAnchorBottomRight;
    s.setAnchor(right);
    s.draw(100, 50, 0.0f, 1.0f, 1.0f);
    // The numbers match a 960 by 640 screen: 960 - 100 - 10 = 850 and 640 - 50 - 5 = 585.
    EXPECT_EQ(cVector2(850, 585), corners()[0]);
}

TEST_F(gfxSpriteTest, NothingIsDrawnWithoutASize)
{
    gfxSprite empty;
    empty.draw(0, 0, 0.0f, 1.0f, 1.0f);
    gfxSprite flat = sized(10, 0, 0, 0);
    flat.draw(0, 0, 0.0f, 1.0f, 1.0f);
    // Both the default sprite and one with zero height are skipped before any vertex is queued.
    EXPECT_EQ(0u, f.renderer->queuedVertices());
}

TEST_F(gfxSpriteTest, FilteringIsAskedForOnlyWhenThePictureIsResampled)
{
    gfxSprite s = sized(32, 32, 0, 0);
    s.draw(10, 10, 0.0f, 1.0f, 1.0f);
    // At unit scale with no rotation, texels map one to one, so no filtering is asked for.
    EXPECT_FALSE(s.quad().filter);
    s.draw(10, 10, 0.0f, 2.0f, 0.0f);
    EXPECT_TRUE(s.quad().filter);
    s.draw(10, 10, 0.1f, 1.0f, 1.0f);
    EXPECT_TRUE(s.quad().filter);
}

TEST_F(gfxSpriteTest, FlipsMirrorTheHotSpotAndTheTextureCoordinates)
{
    auto texture = makeTexture(64, 32);
    gfxSprite s;
    s.setTexture(texture.get());
    s.setRect(sSpriteRect{16, 0, 40, 32, 0});
    s.setHotspot(10, 4);
    s.setFlip(false, true);
    // The second flag mirrors horizontally. The hot spot x becomes 40 - 10 = 30, and the first
    // vertex takes the rectangle's right edge, 16 + 40 = 56, over the 64 texel width.
    EXPECT_EQ(cPoint(30, 4), *s.getHotspot());
    EXPECT_FLOAT_EQ(56.0f / 64.0f, s.quad().v[0].u);
    EXPECT_FLOAT_EQ(16.0f / 64.0f, s.quad().v[1].u);
    s.setFlip(false, true);
    // Setting the same flip again leaves the hot spot where it is, because the flip is kept as a
    // state and not toggled.
    EXPECT_EQ(cPoint(30, 4), *s.getHotspot());
    s.setFlip(true, true);
    // Adding the vertical flip mirrors y as well: 32 - 4 = 28.
    EXPECT_EQ(cPoint(30, 28), *s.getHotspot());
    EXPECT_FLOAT_EQ(1.0f, s.quad().v[0].v);
    EXPECT_FLOAT_EQ(0.0f, s.quad().v[2].v);
    s.setTexture(nullptr);
}

TEST_F(gfxSpriteTest, SetSizeScalesAndKeepsTheHotSpotInProportion)
{
    gfxSprite s = sized(40, 20, 10, 5);
    // The scales are 80 / 40 = 2 and 10 / 20 = 0.5. The hot spot becomes (10 * 2, 5 * 0.5), and
    // the 2.5 is stored as 2.
    s.setSize(80, 10, true);
    EXPECT_FLOAT_EQ(2.0f, s.scaleX());
    EXPECT_FLOAT_EQ(0.5f, s.scaleY());
    EXPECT_EQ(cPoint(20, 2), *s.getHotspot());
    EXPECT_EQ(80, s.drawnWidth());
    // From a zero drawn size the hot spot stays as it is.
    s.setSize(0, 10, false);
    // There is no ratio to take from a drawn width of 0, so the hot spot x stays at 20.
    s.setSize(40, 10, true);
    EXPECT_EQ(20, s.getHotspot()->x);
}

TEST_F(gfxSpriteTest, HitTestsAreHalfOpen)
{
    gfxSprite s = sized(40, 20, 10, 5);
    s.setPosition(cVector2(100, 50));
    // The box spans [90, 130) by [45, 65): the left and top edges hit, the right and bottom edges
    // do not.
    EXPECT_TRUE(s.hitTest(cVector2(90, 45), cVector2()));
    EXPECT_TRUE(s.hitTest(cVector2(129, 64), cVector2()));
    EXPECT_FALSE(s.hitTest(cVector2(130, 50), cVector2()));
    EXPECT_FALSE(s.hitTest(cVector2(100, 65), cVector2()));
    // The second vector widens the box by 2 on x, so 131 falls inside.
    EXPECT_TRUE(s.hitTest(cVector2(131, 50), cVector2(2, 0)));
    EXPECT_TRUE(s.hitTestRect(cVector2(169, 84), 2.0f, 0.0f));
    EXPECT_FALSE(s.hitTestRect(cVector2(170, 60), 2.0f, 0.0f));
    cRect bounds;
    s.getBounds(cVector2(100, 50), bounds);
    EXPECT_FLOAT_EQ(90.0f, bounds.minX);
    EXPECT_FLOAT_EQ(65.0f, bounds.maxY);
}

TEST_F(gfxSpriteTest, ColourAndAlphaShareTheAlphaByte)
{
    gfxSprite s;
    s.setColor(0x80112233);
    EXPECT_NEAR(128.0f / 255.0f, s.getAlpha(), 1e-6f);
    s.setAlpha(0.5f);
    // 0.5 * 255 = 127.5 is stored as 0x7F. The colour bytes are kept, and the queued quad takes
    // the new colour.
    EXPECT_EQ(0x7F112233u, *s.getColor());
    EXPECT_EQ(0x7F112233u, s.quad().v[3].color);
}

class gfxSpriteLoadTest : public gfxSpriteTest
{
  protected:
    void SetUp() override
    {
        atlas = makeTexture(256, 256);
        sSpriteTextureSource source;
        // Each request is logged and adds a reference to the atlas, so every loaded sprite holds
        // one of its own.
        source.getTexture = [this](const std::string& name) -> cTexture* {
            requested.push_back(name);
            return atlas->addRef() == nullptr ? nullptr : atlas.get();
        };
        source.getTextureRect = [](const std::string& name, sSpriteRect& rect) {
            // Only hires.png has a place in the list. For any other name the rectangle is left as
            // the sprite had it.
            if (name == "hires.png")
                rect = sSpriteRect{128, 0, 128, 128, 1};
        };
        gfxSprite::setTextureSource(source);
    }
    std::unique_ptr<cXML> parse(const std::string& text)
    {
        auto doc = std::make_unique<cXML>();
        std::string error;
        EXPECT_TRUE(doc->parse(text.data(), text.size(), error)) << error;
        return doc;
    }
    std::unique_ptr<cTexture> atlas;
    std::vector<std::string> requested;
};

TEST_F(gfxSpriteLoadTest, AttributesSetEveryFieldAndTheTextureListDecidesTheRectangle)
{
    auto doc = parse(R"(<main><s texture="hires.png" rect="0 0 64 64" position="5 6" hotspot="32 32"
        anchor="4" color="80FF0000" flip_h="1"/></main>)");
    {
        gfxSprite s(doc.get(), "s");
        EXPECT_EQ(std::vector<std::string>{"hires.png"}, requested);
        EXPECT_EQ(atlas.get(), s.texture());
        // One reference is held by the atlas on its own and one by the sprite.
        EXPECT_EQ(2, atlas->refCount());
        sSpriteRect rect;
        s.getRect(rect);
        EXPECT_FLOAT_EQ(128.0f, rect.x);
        EXPECT_EQ(1, rect.flag);
        // The listed rectangle is 128 wide while the XML asked for 64, so the scale 0.5 keeps the
        // drawn width at 64.
        EXPECT_FLOAT_EQ(0.5f, s.scaleX());
        EXPECT_EQ(64, s.drawnWidth());
        EXPECT_EQ(cVector2(5, 6), *s.getPosition());
        EXPECT_EQ(gfxObject::kAnchorCenter, *s.getAnchor());
        EXPECT_EQ(0x80FF0000u, *s.getColor());
        bool v = true, h = false;
        s.getFlip(v, h);
        EXPECT_FALSE(v);
        EXPECT_TRUE(h);
        EXPECT_TRUE(s.quad().filter);
        EXPECT_TRUE(s.quad().filterFixed);
        // The rectangle's right edge is on the left after the flip.
        EXPECT_FLOAT_EQ(1.0f, s.quad().v[0].u);

        gfxSprite copy(s);
        EXPECT_EQ(3, atlas->refCount());
        // Assigning a sprite to itself must leave the count unchanged.
        copy = copy;
        EXPECT_EQ(3, atlas->refCount());
    }
    // Leaving the scope drops the references of both sprites.
    EXPECT_EQ(1, atlas->refCount());
}

TEST_F(gfxSpriteLoadTest, ASpriteWithoutRectangleTakesZeroScaleUnlessGivenASize)
{
    auto doc = parse(R"(<main><a texture="hires.png"/><b texture="hires.png" sprite_size="20 10"/>
        <c texture="plain.png"/></main>)");
    gfxSprite a(doc.get(), "a");
    // With no rect given, the listed 128 texel rectangle meets a drawn size of 0, so the scale
    // becomes 0.
    EXPECT_FLOAT_EQ(0.0f, a.scaleX());
    EXPECT_EQ(0, a.drawnWidth());
    gfxSprite b(doc.get(), "b");
    EXPECT_EQ(20, b.drawnWidth());
    EXPECT_EQ(10, b.drawnHeight());
    gfxSprite c(doc.get(), "c");
    // plain.png is not in the list, so its rectangle stays empty. The scale stays 1 and nothing is
    // drawn.
    EXPECT_FLOAT_EQ(1.0f, c.scaleX());
    EXPECT_EQ(0, c.drawnWidth());
}

TEST_F(gfxSpriteLoadTest, ReleasingTheLastReferenceDeletesTheTexture)
{
    auto doc = parse(R"(<main><s texture="x.png" rect="0 0 8 8"/></main>)");
    auto* owned = makeTexture(8, 8).release();
    // This source returns the texture without adding a reference, so the sprite's reference is the
    // only one.
    gfxSprite::setTextureSource({[owned](const std::string&) { return owned; }, nullptr});
    gfxSprite s(doc.get(), "s");
    EXPECT_EQ(owned, s.texture());
    s.releaseTexture(); // the only reference: deleted (ASan would see a leak otherwise)
    EXPECT_EQ(nullptr, s.texture());
    EXPECT_EQ(nullptr, s.quad().texture);
    s.draw(0, 0, 0.0f, 1.0f, 1.0f);
    // Drawing after the release does not bring the texture back into the quad.
    EXPECT_EQ(nullptr, s.quad().texture);
}

} // namespace
