// Extended buttons: layer sprites per state and look, the back sprite, the
// drawing order, the refused states and both ways of making one.
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/guiButtonEx.h"
#include "ui/guiManager.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace widgetTest;

namespace
{

// State 0: a red out picture with two layers (a layout's children come in the
// order of their element names: the cyan badge, then the white icon), a pressed picture
// with one layer (magenta), a disabled picture with one layer (grey). State 1:
// an out picture with one layer (yellow) and no pressed child. A back sprite.
const char* kButtonEx = R"(<button_ex>
  <button pressed_offset="1 2">
    <out position="100 50" rect="0 0 40 20" color="FF0000">
      <icon position="3 4" rect="0 0 5 5" color="FFFFFF"/>
      <badge position="30 0" rect="0 0 5 5" color="00FFFF"/>
    </out>
    <pressed position="100 50" rect="0 0 40 20" color="00FF00">
      <icon position="4 5" rect="0 0 5 5" color="FF00FF"/>
    </pressed>
    <disabled position="100 50" rect="0 0 40 20" color="0000FF">
      <icon position="3 4" rect="0 0 5 5" color="808080"/>
    </disabled>
    <group group_id="1">
      <out position="100 50" rect="0 0 40 20" color="000080">
        <icon position="6 7" rect="0 0 5 5" color="FFFF00"/>
      </out>
    </group>
  </button>
  <back position="-2 -2" rect="0 0 44 24" color="101010"/>
</button_ex>)";

std::vector<uint32_t> layerColors(const guiButtonEx& button)
{
    std::vector<uint32_t> colors;
    for (gfxSprite* layer : button.getLayers())
        colors.push_back(*layer->getColor());
    return colors;
}

class guiButtonExTest : public ::testing::Test
{
  protected:
    guiButtonExTest() : m_document(parseXml(kButtonEx)) {}

    rendererTest::cRendererFixture m_renderer;
    cPointer m_pointer;
    std::unique_ptr<cXML> m_document;
};

} // namespace

TEST_F(guiButtonExTest, LayersFollowStateHoverPressAndEnable)
{
    guiButtonEx button(4, m_document.get());
    EXPECT_EQ(layerColors(button), (std::vector<uint32_t>{0xFF00FFFF, 0xFFFFFFFF}));

    button.setHover(true);
    button.handlePress(true);
    EXPECT_EQ(layerColors(button), std::vector<uint32_t>{0xFFFF00FF});
    button.setHover(false);
    EXPECT_EQ(layerColors(button), (std::vector<uint32_t>{0xFF00FFFF, 0xFFFFFFFF}));

    button.setEnable(false);
    EXPECT_EQ(layerColors(button), std::vector<uint32_t>{0xFF808080});
    button.setEnable(true);

    button.setState(1);
    EXPECT_EQ(layerColors(button), std::vector<uint32_t>{0xFFFFFF00});
    // No pressed child in group 1: its out layers, moved by the pressed offset.
    button.setHover(true);
    EXPECT_EQ(button.getLayers().size(), 1u);
    EXPECT_EQ(*button.getLayers()[0]->getPosition(), cVector2(7, 9));
}

TEST_F(guiButtonExTest, StatesWithoutALayerGroupAreRefused)
{
    guiButtonEx button(4, m_document.get());
    button.setState(3);
    EXPECT_EQ(button.getState(), 0) << "refused without a word";
    button.setState(1);
    EXPECT_EQ(button.getState(), 1);
    button.setState(1);
    EXPECT_EQ(button.getState(), 1);
}

TEST_F(guiButtonExTest, DrawsBackThenButtonThenLayersAtTheAnchoredPoint)
{
    guiButtonEx button(4, m_document.get());
    button.setOffset(cVector2(10, 20));
    cDrawCapture capture(*m_renderer.renderer, m_renderer.recorder());
    button.draw();
    const auto quads = capture.quads();
    ASSERT_EQ(quads.size(), 4u);
    // Back at out position + offset + its own position.
    EXPECT_EQ(quads[0].color, 0xFF101010u);
    EXPECT_FLOAT_EQ(quads[0].x0, 108);
    EXPECT_FLOAT_EQ(quads[0].y0, 68);
    EXPECT_FLOAT_EQ(quads[0].x1, 152);
    EXPECT_EQ(quads[1].color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(quads[1].x0, 110);
    // Layers at their own positions from the button's point.
    EXPECT_EQ(quads[2].color, 0xFF00FFFFu);
    EXPECT_FLOAT_EQ(quads[2].x0, 140);
    EXPECT_FLOAT_EQ(quads[2].y0, 70);
    EXPECT_EQ(quads[3].color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(quads[3].x0, 113);
    EXPECT_FLOAT_EQ(quads[3].y0, 74);
}

TEST_F(guiButtonExTest, BackTakesTheOutSpritesAnchor)
{
    auto document = parseXml(R"(<button_ex><button><out anchor="4" rect="0 0 4 4"/></button>
        <back rect="0 0 6 6"/></button_ex>)");
    guiButtonEx button(1, document.get());
    ASSERT_NE(button.getBack(), nullptr);
    EXPECT_EQ(*button.getBack()->getAnchor(), gfxObject::kAnchorCenter);

    // Without an out picture the back is kept but never drawn.
    auto bare = parseXml(R"(<button_ex><back rect="0 0 6 6"/></button_ex>)");
    guiButtonEx backOnly(2, bare.get());
    cDrawCapture capture(*m_renderer.renderer, m_renderer.recorder());
    backOnly.draw();
    EXPECT_TRUE(capture.quads().empty());
}

TEST_F(guiButtonExTest, ChildConstructorEqualsTheElementConstructor)
{
    auto parent = parseXml(std::string("<panel>") + kButtonEx + "</panel>");
    guiButtonEx fromChild(1, parent.get(), "button_ex");
    guiButtonEx fromElement(2, m_document.get());
    EXPECT_EQ(layerColors(fromChild), layerColors(fromElement));
    EXPECT_EQ(fromChild.getGroups().size(), 2u);
    EXPECT_NE(fromChild.getBack(), nullptr);

    guiButtonEx missing(3, parent.get(), "nothing");
    EXPECT_EQ(missing.getState(), 0);
    EXPECT_EQ(missing.getCurrentSprite(), nullptr);
    EXPECT_TRUE(missing.getLayers().empty());
}

TEST_F(guiButtonExTest, ClickThroughTheManagerKeepsLayersInStep)
{
    guiManager manager;
    auto* button = new guiButtonEx(4, m_document.get());
    manager.add(button);
    m_pointer.press(101, 51);
    manager.update(0.016f, nullptr);
    EXPECT_EQ(layerColors(*button), std::vector<uint32_t>{0xFFFF00FF});
    m_pointer.release();
    EXPECT_EQ(manager.update(0.016f, nullptr), 4);
    EXPECT_EQ(layerColors(*button), (std::vector<uint32_t>{0xFF00FFFF, 0xFFFFFFFF}));
}
