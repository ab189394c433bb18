// The widget base: its layout keys and its screen position.
#include "ui/guiObject.h"

#include "support/ui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace zdtest::gui;

namespace
{

// The base as it comes, with only the two abstract operations filled in.
class cBareWidget final : public guiObject
{
  public:
    using guiObject::guiObject;
    // The base leaves drawing, position and anchor to subclasses. These give it plain storage, so
    // getScreenPosition below can be tested on the base alone.
    void draw() override {}
    Engine::cVector2 getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    int getAnchor() override { return m_anchor; }
    void setAnchor(int anchor) override { m_anchor = anchor; }
    Engine::cVector2 m_position;
    int m_anchor = 0;
};

// childName null means the keys are read from the node itself. Otherwise they are read only from
// the child of that name.
struct sKeysCase {
    const char* xml;
    const char* childName;
    float depth;
    bool visible;
    bool enabled;
};

TEST(GuiObject, ReadsDepthVisibilityAndEnableFromTheNodeOrItsChild)
{
    // Empty, unparsable or non-boolean values fall back to depth 0 and visible and enabled true.
    // In the child case only the child's keys count, so the node's deep="1" is ignored.
    const sKeysCase cases[] = {
        {R"(<w deep="2.5" visible="0" enable="0"/>)", nullptr, 2.5f, false, false},
        {R"(<w deep="" visible="" enable=""/>)", nullptr, 0.0f, true, true},
        {R"(<w visible="7"/>)", nullptr, 0.0f, true, true},
        {R"(<w deep="1"><button deep="3" enable="0"/></w>)", "button", 3.0f, true, false},
        // A missing child leaves every default, even with keys on the node itself.
        {R"(<w deep="1" visible="0"/>)", "button", 0.0f, true, true},
        {R"(<w deep="x" visible="no"/>)", nullptr, 0.0f, true, true},
    };
    for (const sKeysCase& c : cases) {
        auto doc = parseXml(c.xml);
        // The id passes through unchanged, and the keys are read when the widget is constructed.
        cBareWidget widget(4, doc.get(), c.childName);
        EXPECT_EQ(widget.getId(), 4);
        EXPECT_FLOAT_EQ(widget.getDepth(), c.depth) << c.xml;
        EXPECT_EQ(widget.isVisible(), c.visible) << c.xml;
        EXPECT_EQ(widget.isEnabled(), c.enabled) << c.xml;
    }
}

TEST(GuiObject, BaseBehaviourIsInert)
{
    // Both the node and the child name may be null; the widget then keeps every default.
    cBareWidget widget(9, nullptr, nullptr);
    // The base update returns the widget's own id and reports itself finished straight away.
    EXPECT_EQ(widget.update(0.5f), 9);
    EXPECT_TRUE(widget.isFinished());
    EXPECT_FALSE(widget.hitTest({0, 0}));
    EXPECT_FALSE(widget.handlePress(true));
    EXPECT_FALSE(widget.handlePress(false));
    EXPECT_EQ(widget.getColor(), 0xFFFFFFFFu);
    widget.setColor(0x80102030u);
    EXPECT_EQ(widget.getColor(), 0x80102030u);
    // The base keeps no listeners, so no data can be fetched back for the event afterwards.
    widget.addActionListener(
        "release", [](guiObject*) {}, &widget);
    EXPECT_EQ(widget.getData("release", nullptr), nullptr);
    widget.setVisible(false);
    widget.setEnable(false);
    EXPECT_FALSE(widget.isVisible());
    EXPECT_FALSE(widget.isEnabled());
}

TEST(GuiObject, ScreenPositionResolvesTheAnchorAndAddsTheOffset)
{
    // With anchor 2 (bottom-right) on an 800 x 600 screen: x = 800 - 30 + 5 = 775 and y = 600 - 40
    // + 6 = 566. The offset is added after the anchor is resolved.
    cScopedScreen screen(800, 600);
    cBareWidget widget(1, nullptr, nullptr);
    widget.setPosition({30, 40});
    widget.setAnchor(2);
    widget.setOffset({5, 6});
    const Engine::cVector2 at = widget.getScreenPosition();
    EXPECT_FLOAT_EQ(at.x, 775);
    EXPECT_FLOAT_EQ(at.y, 566);
}

} // namespace
