// Images: reading the element, drawing at the offset, placing by a container,
// swapping the sprite in place, web images, and an image without a sprite.
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/gfxWebSprite.h"
#include "ui/guiImage.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace widgetTest;

namespace
{

// The trace records debug lines for the assertions on them. The renderer fixture lets
// `cDrawCapture` collect the quads that `draw` emits.
class guiImageTest : public ::testing::Test
{
  protected:
    cTrace m_trace;
    rendererTest::cRendererFixture m_renderer;
};

} // namespace

TEST_F(guiImageTest, ReadsWidgetAndSpriteKeysAndDrawsAtItsOffset)
{
    auto document = parseXml(R"(<image deep="3" visible="0" enable="0" position="40 30"
        hotspot="5 6" rect="0 0 20 10" sprite_size="30 10" color="00FF00"/>)");
    guiImage image(2, document.get());
    EXPECT_FLOAT_EQ(image.getDepth(), 3.0f);
    EXPECT_FALSE(image.isVisible());
    EXPECT_FALSE(image.isEnabled());
    EXPECT_EQ(image.getPosition(), cVector2(40, 30));
    // The scaled width comes from `sprite_size` (30), not from the rect (20).
    EXPECT_EQ(image.getScaledWidth(), 30);

    image.setOffset(cVector2(100, 200));
    cDrawCapture capture(*m_renderer.renderer, m_renderer.recorder());
    image.draw();
    const auto quads = capture.quads();
    ASSERT_EQ(quads.size(), 1u);
    // Offset 100 plus position 40 gives 140. The hot spot is scaled by 30/20 = 1.5, so 5 becomes
    // 7.5 and is cut to 7; the height is unscaled, so y is 230 - 6.
    EXPECT_FLOAT_EQ(quads[0].x0, 140 - 7) << "the hot spot scales with the sprite (7.5, cut)";
    EXPECT_FLOAT_EQ(quads[0].y0, 230 - 6);
    EXPECT_FLOAT_EQ(quads[0].x1 - quads[0].x0, 30);
    // A six-digit color is read with full alpha, giving 0xFF00FF00.
    EXPECT_EQ(quads[0].color, 0xFF00FF00u);

    image.setColor(0x80FF0000u);
    EXPECT_EQ(image.getColor(), 0x80FF0000u);
    // `setColor` reaches the sprite as well.
    EXPECT_EQ(*image.getSprite()->getColor(), 0x80FF0000u);
}

TEST_F(guiImageTest, ContainerChangesOnlyPositionAndAnchor)
{
    guiImage::registerElements();
    auto layout = parseXml(R"(<panel size="200 100" position="300 200" hotspot="0 0">
        <image tag="icon" anchor="2" position="10 20" rect="4 5 16 12" hotspot="3 2"/>
      </panel>)");
    guiUnion panel(1);
    panel.load(layout.get());
    auto* icon = dynamic_cast<guiImage*>(panel.getChild("icon"));
    ASSERT_NE(icon, nullptr);
    // Loading resolves the anchor: the anchor reads 0 afterwards, and position 10 20 inside the
    // 200 x 100 panel becomes 190 80. The sprite's rect and hot spot stay as written.
    EXPECT_EQ(icon->getAnchor(), 0);
    EXPECT_EQ(icon->getPosition(), cVector2(190, 80));
    sSpriteRect rect;
    icon->getSprite()->getRect(rect);
    EXPECT_EQ(rect.x, 4.0f);
    EXPECT_EQ(rect.width, 16.0f);
    EXPECT_EQ(*icon->getSprite()->getHotspot(), cPoint(3, 2));

    cDrawCapture capture(*m_renderer.renderer, m_renderer.recorder());
    panel.draw();
    const auto quads = capture.quads();
    ASSERT_EQ(quads.size(), 1u);
    // The quad is the panel's position plus the child's resolved position minus the sprite's hot
    // spot.
    EXPECT_FLOAT_EQ(quads[0].x0, 300 + 190 - 3);
    EXPECT_FLOAT_EQ(quads[0].y0, 200 + 80 - 2);
}

TEST_F(guiImageTest, SetSpriteKeepsThePlaceOnScreen)
{
    auto document = parseXml(R"(<image anchor="4" position="5 7" rect="0 0 2 2"/>)");
    guiImage image(1, document.get());
    auto* replacement = new gfxSprite();
    replacement->setRect(sSpriteRect{0, 0, 8, 8, 0});
    // The new sprite takes over the image's anchor (4, expected as the center anchor) and its
    // position 5 7.
    image.setSprite(replacement);
    EXPECT_EQ(image.getSprite(), replacement);
    EXPECT_EQ(*replacement->getAnchor(), gfxObject::kAnchorCenter);
    EXPECT_EQ(*replacement->getPosition(), cVector2(5, 7));
    // Setting the sprite the image already holds keeps it alive.
    image.setSprite(replacement);
    EXPECT_EQ(image.getSprite(), replacement) << "the same sprite is not deleted";
}

TEST_F(guiImageTest, WebImageShowsAWebSpriteInThePlaceOfThePlainOne)
{
    guiImage::registerElements();
    auto layout = parseXml(R"(<panel size="200 100" hotspot="0 0">
        <web_image tag="avatar" position="10 20" rect="0 0 32 32"/>
      </panel>)");
    guiUnion panel(1);
    // `web_image` builds a `guiImage` holding a web sprite, which shows its placeholder until
    // content arrives.
    panel.load(layout.get());
    auto* avatar = dynamic_cast<guiImage*>(panel.getChild("avatar"));
    ASSERT_NE(avatar, nullptr);
    auto* web = dynamic_cast<gfxWebSprite*>(avatar->getSprite());
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->isShowingPlaceholder());
    EXPECT_EQ(avatar->getPosition(), cVector2(10, 20));
}

TEST_F(guiImageTest, ImageWithoutItsChildIsInert)
{
    auto parent = parseXml(R"(<panel><picture rect="0 0 4 4"/></panel>)");
    guiImage found(1, parent.get(), "picture");
    EXPECT_NE(found.getSprite(), nullptr);

    guiImage image(2, parent.get(), "missing");
    // A missing child logs an error and leaves the image without a sprite. Every getter then
    // returns zero and every setter, reload and draw does nothing.
    EXPECT_TRUE(m_trace.has("debug", "(EE) guiImage, not found: missing"));
    EXPECT_EQ(image.getSprite(), nullptr);
    EXPECT_EQ(image.getPosition(), cVector2());
    EXPECT_EQ(image.getAnchor(), 0);
    EXPECT_EQ(image.getScaledWidth(), 0);
    image.setPosition(cVector2(1, 1));
    image.setAnchor(3);
    image.setColor(0xFF000000u);
    image.reloadResources();
    cDrawCapture capture(*m_renderer.renderer, m_renderer.recorder());
    image.draw();
    EXPECT_TRUE(capture.quads().empty());

    // A sprite handed in later is placed where the image stood.
    auto* sprite = new gfxSprite();
    // A sprite handed in later gets the image's default position, not the 1 1 set earlier.
    image.setSprite(sprite);
    EXPECT_EQ(*sprite->getPosition(), cVector2());
}
