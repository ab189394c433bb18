// Sets of named texts: nothing shown before a choice, one shown at a time at
// the set's own anchored position, unknown names reported.
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/guiMultiText.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace widgetTest;

namespace
{

// The set sits 20, 30 from its anchor (top-right) at depth 2. It holds two children named "lose",
// and "win" carries its own position of 500 500, which the first test shows is not used.
const char* kSet = R"(<multi_text position="20 30" anchor="1" deep="2" visible="1">
  <win font="fonts/block.fnt" texture="fonts/block.png" localized="0" align="1"
       position="500 500" string="WIN"/>
  <lose font="fonts/block.fnt" texture="fonts/block.png" localized="0" align="1" string="L"/>
  <lose font="fonts/block.fnt" texture="fonts/block.png" localized="0" align="1" string="LOST"/>
</multi_text>)";

// Each test builds its own guiMultiText from the shared parsed layout, after the widget world has
// started.
class guiMultiTextTest : public ::testing::Test
{
  protected:
    guiMultiTextTest()
    {
        m_world.start();
        // The fixture owns the parsed document, so it lives as long as every set built from it in
        // a test.
        m_document = parseXml(kSet);
    }

    // Collects debug trace lines so the tests can check the reports for unknown names. It is
    // declared first, so it is constructed before the world starts.
    cTrace m_trace;
    cWidgetWorld m_world;
    std::unique_ptr<cXML> m_document;
};

} // namespace

TEST_F(guiMultiTextTest, ShowsOnlyTheChosenTextAtItsOwnAnchoredPosition)
{
    guiMultiText set(1, m_document.get());
    EXPECT_FLOAT_EQ(set.getDepth(), 2.0f);
    // Two names, not three children: the second "lose" takes the place of the first.
    EXPECT_EQ(set.getTextCount(), 2u);
    EXPECT_EQ(set.getText("lose")->getText(), u"LOST") << "a later child of a name replaces";
    {
        cDrawCapture capture(*m_world.renderer(), m_world.recorder());
        set.draw();
        EXPECT_TRUE(capture.quads().empty()) << "nothing before the first choice";
    }

    set.setCurrentText("win");
    guiText* win = set.getText("win");
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(win->isEnabled());
    set.setOffset(cVector2(0, 5));
    cDrawCapture capture(*m_world.renderer(), m_world.recorder());
    set.draw();
    const auto quads = capture.quads();
    // One quad per glyph of "WIN".
    ASSERT_EQ(quads.size(), 3u);
    // Top-right anchor: x from the right edge; the text's own position is not used.
    EXPECT_FLOAT_EQ(quads[0].x0, 960 - 20);
    EXPECT_FLOAT_EQ(quads[0].y0, 35);

    // Choosing another text hides and disables the one shown before.
    set.setCurrentText("lose");
    EXPECT_FALSE(win->isVisible());
    EXPECT_FALSE(win->isEnabled());
    EXPECT_EQ(set.getCurrentText(), set.getText("lose"));
}

TEST_F(guiMultiTextTest, UnknownNamesAreReportedAndChangeNothing)
{
    guiMultiText set(1, m_document.get());
    set.setCurrentText("win");
    // An unknown name leaves "win" as the current text and only writes a debug line.
    set.setCurrentText("draw");
    EXPECT_TRUE(m_trace.has("debug", "wrong text"));
    EXPECT_EQ(set.getCurrentText(), set.getText("win"));
    // A lookup of an unknown name returns null and traces its own message, which is different from
    // the one setCurrentText writes.
    EXPECT_EQ(set.getText("tie"), nullptr);
    EXPECT_TRUE(m_trace.has("debug", "can't find text"));

    set.setPosition(cVector2(3, 4));
    set.setAnchor(0);
    // The set keeps its own position and anchor, and they read back as they were set.
    EXPECT_EQ(set.getPosition(), cVector2(3, 4));
    EXPECT_EQ(set.getAnchor(), 0);
}
