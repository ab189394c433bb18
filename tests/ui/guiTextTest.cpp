// Text widgets: prefix and suffix around translated texts, texts that look
// like formats, alignment of the drawn glyphs, colour and anchor through the
// font, and a text whose element is missing.
#include "support/ui/guiWidgetsTestSupport.h"

#include "TextConversions.h"
#include "common/gfxFont.h"
#include "interfaces/IStringManager.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

#include <map>

using namespace Engine;
using namespace widgetTest;

namespace
{

// A translation table for the tests, which expect the text widgets to translate through it. A text
// that is not in the table comes back unchanged, and dumping stays switched off.
class cFakeStrings final : public iStringManager
{
  public:
    std::u16string translate(const std::u16string& text) override
    {
        const auto found = m_table.find(text);
        return found != m_table.end() ? found->second : text;
    }
    bool isDumpEnabled() const override { return false; }
    void setDumpEnabled(bool) override {}

    std::map<std::u16string, std::u16string> m_table;
};

// Font attributes shared by every text built here. spacewidth gives a space its advance but no
// glyph.
const std::string kFont = R"(font="fonts/block.fnt" texture="fonts/block.png" spacewidth="8")";

class guiTextTest : public ::testing::Test
{
  protected:
    guiTextTest() { m_world.start(); }

    // Wraps the attributes in a <text> element with id 3. The document is kept in m_documents so
    // it outlives the widget.
    std::unique_ptr<guiText> make(const std::string& attributes)
    {
        m_documents.push_back(parseXml("<text " + kFont + " " + attributes + "/>"));
        return std::make_unique<guiText>(3, m_documents.back().get());
    }

    cTrace m_trace;
    cWidgetWorld m_world;
    cFakeStrings m_strings;
    std::vector<std::unique_ptr<cXML>> m_documents;
};

} // namespace

TEST_F(guiTextTest, PrefixAndSuffixSurroundEveryTextEachTranslated)
{
    // The table maps each part on its own: "x", "5" and "%" are separate keys, not the joined
    // string.
    m_strings.m_table = {{u"x", u"X"}, {u"5", u"five"}, {u"%", u" pct"}};
    auto plain = make(R"(localized="0" string_before="x" string_after="%")");
    plain->setText(u"5");
    // With localized="0" the prefix, the text and the suffix are joined as they are.
    EXPECT_EQ(plain->getText(), u"x5%");

    auto localized = make(R"(string_before="x" string_after="%")");
    localized->setText(u"5");
    // Each of the three parts is translated on its own before they are joined: "X" + "five" + "
    // pct".
    EXPECT_EQ(localized->getText(), u"Xfive pct");

    localized->setPrefix(u"(");
    localized->setSuffix(u")");
    EXPECT_EQ(localized->getText(), u"Xfive pct") << "only the next text uses them";
    localized->setText(u"7");
    // The new prefix and suffix apply from this setText on. "(", "7" and ")" are not in the table,
    // so they pass through unchanged.
    EXPECT_EQ(localized->getText(), u"(7)");
    EXPECT_EQ(localized->getPrefix(), u"(");
}

TEST_F(guiTextTest, TextsThatLookLikeFormatsAreShownAsTheyAre)
{
    // The translation contains printf-like sequences, and they must appear as literal characters.
    m_strings.m_table = {{u"stars", u"%d of %d stars %s%n%x"}};
    auto text = make(R"(string="stars")");
    EXPECT_EQ(text->getText(), u"%d of %d stars %s%n%x");

    // Callers fill placeholders by replacing them in the shown text.
    std::u16string filled = replaceFirst(text->getText(), u"%d", u"3");
    filled = replaceFirst(filled, u"%d", u"5");
    text->setText(filled);
    EXPECT_EQ(text->getText(), u"3 of 5 stars %s%n%x");

    cDrawCapture capture(*m_world.renderer(), m_world.recorder());
    text->draw();
    // "3 of 5 stars %s%n%x" has four spaces. Each of the other characters draws one quad, so no
    // sequence was expanded.
    EXPECT_EQ(capture.quads().size(), filled.size() - 4) << "one glyph per character but spaces";
}

TEST_F(guiTextTest, AlignmentPlacesTheGlyphsAroundTheWidgetsPoint)
{
    // firstX is the left edge of the first glyph and penY is the top of the first quad.
    struct sCase {
        const char* attributes;
        float firstX;
        float penY;
    };
    // "AB" is 16 pixels wide; the widget sits at (100, 50) plus the offset (10, 0).
    const sCase cases[] = {
        {R"(align="0")", 110 - 8, 50},
        {R"(align="1")", 110, 50},
        {R"(align="2")", 110 - 16, 50},
        // With a box the pen line drops by one line height (8), the line is
        // centred in the box's height (+6) and right alignment ends at the
        // box's right edge; centring with multiline uses the box's width.
        {R"(align="2" size="200 20")", 110 + 200 - 16, 64},
        {R"(align="0" size="200 20" multiline="1")", 110 + 92, 64},
        {R"(align="1" align_vertical="1" size="200 20")", 110, 58},
    };
    // Each case draws "AB", two glyphs 8 apart, so the first glyph's left edge shows where the
    // alignment put the line. The worked numbers: centring takes 8 (half of 16) off 110. Centring
    // multiline in a 200 box starts at 110 + (200 - 16) / 2 = 202. align_vertical="1" keeps only
    // the one-line drop, 50 + 8 = 58.
    for (const sCase& c : cases) {
        auto text =
            make(std::string(R"(localized="0" position="100 50" string="AB" )") + c.attributes);
        text->setOffset(cVector2(10, 0));
        cDrawCapture capture(*m_world.renderer(), m_world.recorder());
        text->draw();
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 2u) << c.attributes;
        EXPECT_FLOAT_EQ(quads[0].x0, c.firstX) << c.attributes;
        EXPECT_FLOAT_EQ(quads[1].x0, c.firstX + 8) << c.attributes;
        EXPECT_FLOAT_EQ(quads[0].y0, c.penY) << c.attributes;
    }
}

TEST_F(guiTextTest, ColourPositionAndAnchorAreTheFonts)
{
    // The colour, position and anchor all live in the font, so after each setter the test reads
    // them from getFont().
    auto text = make(R"(localized="0" position="10 20" anchor="2" color="00FF00" string="A")");
    EXPECT_EQ(text->getAnchor(), 2);
    EXPECT_EQ(text->getPosition(), cVector2(10, 20));
    text->setColor(0x80FF0000u);
    EXPECT_EQ(text->getColor(), 0x80FF0000u);
    // setColor replaces the whole ARGB value, alpha included, in the font.
    EXPECT_EQ(*text->getFont()->getColor(), 0x80FF0000u);
    text->setAnchor(0);
    text->setPosition(cVector2(1, 2));
    EXPECT_EQ(*text->getFont()->getPosition(), cVector2(1, 2));
    // Anchor 0 maps to the font's top-left anchor.
    EXPECT_EQ(*text->getFont()->getAnchor(), gfxObject::kAnchorTopLeft);
}

TEST_F(guiTextTest, ReadsItsDepthButNotVisibilityOrEnable)
{
    // A text reads only its depth; visible="0" and enable="0" in its element leave it visible and
    // enabled.
    auto text = make(R"(deep="4.5" visible="0" enable="0")");
    EXPECT_FLOAT_EQ(text->getDepth(), 4.5f);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->isEnabled());

    // After the element names are registered, a <text> inside a container becomes a guiText that
    // can be found by its tag.
    guiText::registerElements();
    auto layout = parseXml("<panel><text tag=\"title\" " + kFont + " string=\"A\"/></panel>");
    guiUnion panel(1);
    panel.load(layout.get());
    auto* title = dynamic_cast<guiText*>(panel.getChild("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), u"A");
}

TEST_F(guiTextTest, TextWithoutItsElementIsInert)
{
    auto parent = parseXml(R"(<dialog><title string="T"/></dialog>)");
    // The third argument names the child of the given node that holds the text's keys.
    guiText found(1, parent.get(), "title");
    EXPECT_EQ(found.getText(), u"T");

    guiText text(2, parent.get(), "subtitle");
    // A missing child is traced as an error. The widget is then built without a font, and every
    // setter, reload and draw that follows does nothing.
    EXPECT_TRUE(m_trace.has("debug", "(EE) guiText, not found: subtitle"));
    EXPECT_EQ(text.getFont(), nullptr);
    text.setText(u"ignored");
    EXPECT_EQ(text.getText(), u"");
    text.setPosition(cVector2(5, 5));
    EXPECT_EQ(text.getPosition(), cVector2());
    text.setColor(0xFF000000u);
    text.setAnchor(4);
    // The anchor does not keep the 4 that was set, because there is no font to hold it.
    EXPECT_EQ(text.getAnchor(), 0);
    text.reloadResources();
    cDrawCapture capture(*m_world.renderer(), m_world.recorder());
    text.draw();
    text.drawAt(cVector2(1, 1));
    EXPECT_TRUE(capture.quads().empty());
}
