// The edit box: typing through the input service (ASCII, non-ASCII, a
// surrogate pair), backspace, enter, the filters, the width of the font's
// box, the cursor after the text for each alignment, its blinking, and the
// character handler that never outlives the widget.
#include "support/ui/guiWidgetsTestSupport.h"

#include "input/Input.h"
#include "support/input/ScriptedDevices.h"
#include "ui/guiEditBox.h"

#include <gtest/gtest.h>

using namespace widgetTest;

namespace
{

// Like the block font, for the characters 33 to 0x44F (Latin-1 and Cyrillic
// included): every glyph an 8 x 8 block.
std::string wideBlockFontFile()
{
    std::string bytes = blockFontFile();
    constexpr uint16_t kLast = 0x44F;
    constexpr uint32_t kCount = kLast - 33 + 1;
    std::memcpy(bytes.data() + 10, &kLast, 2);
    std::memcpy(bytes.data() + 14, &kCount, 4);
    const std::string glyph = bytes.substr(18, 20);
    bytes.resize(18);
    for (uint32_t i = 0; i < kCount; ++i)
        bytes += glyph;
    return bytes;
}

std::string editBoxLayout(int align, const std::string& extra = "")
{
    return R"(<root><name font="fonts/wide.fnt" texture="fonts/block.png" spacewidth="8"
                localized="0" size="40 10" position="100 50" align=")" +
           std::to_string(align) + "\" " + extra +
           R"(><cursor rect="0 0 2 8" flash="0.25"/></name></root>)";
}

class guiEditBoxTest : public ::testing::Test
{
  protected:
    guiEditBoxTest()
    {
        m_world.addFile("fonts/wide.fnt", wideBlockFontFile());
        m_world.start();
        m_input = std::make_unique<Engine::cInput>(Engine::sEngineParams{},
                                                   std::make_unique<inputTest::cScriptedDevices>());
    }

    std::unique_ptr<guiEditBox> makeBox(int align, const std::string& extra = "")
    {
        const auto layout = parseXml(editBoxLayout(align, extra));
        auto box = std::make_unique<guiEditBox>(1, layout.get(), "name");
        box->onShow();
        return box;
    }

    void type(std::u16string_view units)
    {
        for (char16_t unit : units)
            m_input->pushChar(uint16_t(unit));
        m_input->update();
    }

    cWidgetWorld m_world;
    std::unique_ptr<Engine::cInput> m_input;
};

} // namespace

TEST_F(guiEditBoxTest, TypingTakesWhatTheFontDrawsAndTheBoxHolds)
{
    struct sCase {
        const char* name;
        std::u16string typed;
        std::u16string expected;
    };
    const sCase cases[] = {
        {"ascii", u"Ab1", u"Ab1"},
        {"latin-1 and cyrillic", u"\u00e9\u042f", u"\u00e9\u042f"},
        // U+1F600 as a surrogate pair: no glyph, taken or refused whole.
        {"surrogate pair refused whole", u"a\U0001F600b", u"ab"},
        // Each character on its own: the one after the refused pair is kept.
        {"pair amid a word", u"smi\U0001F600le", u"smile"},
        {"pairs in a row", u"\U0001F600\U0001F642l", u"l"},
        {"lone halves are dropped",
         u"a\xDC00\xD83D"
         u"b",
         u"ab"},
        {"backspace", u"abc\b", u"ab"},
        {"backspace on empty", u"\b\b", u""},
        {"enter changes nothing", u"ab\r\n", u"ab"},
        {"no glyph", u"a\u4e2d", u"a"},
        // Five 8-pixel blocks fill the 40-pixel box.
        {"box width", u"abcdefg", u"abcde"},
        {"space counts", u"a b", u"a b"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = makeBox(1);
        type(c.typed);
        EXPECT_EQ(box->getText(), c.expected);
    }
}

TEST_F(guiEditBoxTest, FiltersAllowOnlyOrRefuseTheirCharacters)
{
    auto digits = makeBox(1, "filter=\"0123456789\"");
    type(u"1a2");
    EXPECT_EQ(digits->getText(), u"12");
    digits->onHide();

    auto noSpace = makeBox(1, "prohibited_filter=\" \"");
    type(u"a b");
    EXPECT_EQ(noSpace->getText(), u"ab");
}

TEST_F(guiEditBoxTest, OnlyAShownEditBoxListensAndADeletedOneIsForgotten)
{
    const auto layout = parseXml(editBoxLayout(1));
    auto box = std::make_unique<guiEditBox>(1, layout.get(), "name");
    type(u"x");
    EXPECT_EQ(box->getText(), u"");
    box->onShow();
    box->onShow();
    type(u"y");
    EXPECT_EQ(box->getText(), u"y") << "one registration, one character";
    box->onHide();
    type(u"z");
    EXPECT_EQ(box->getText(), u"y");
    box->onShow();
    box.reset();
    // The handler went with the widget: typing now touches nothing freed.
    type(u"w");
}

TEST_F(guiEditBoxTest, CursorStandsAfterTheTextForEachAlignment)
{
    struct sCase {
        int align;
        float x;
    };
    // Text "AB" is 16 pixels wide; position 100, offset 10; box 40 wide.
    const sCase cases[] = {{0, 110 + 8}, {1, 110 + 16}, {2, 110 + 40}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.align);
        auto box = makeBox(c.align);
        box->setOffset(Engine::cVector2(10, 5));
        type(u"AB");
        EXPECT_EQ(*box->getCursor()->getPosition(), Engine::cVector2(c.x, 55));
    }
}

TEST_F(guiEditBoxTest, CursorShowsUntilTheFirstUpdateThenBlinks)
{
    auto box = makeBox(1);
    EXPECT_TRUE(box->isCursorShown());
    box->update(0.01f);
    EXPECT_FALSE(box->isCursorShown());
    box->update(0.2f);
    EXPECT_FALSE(box->isCursorShown());
    box->update(0.1f);
    EXPECT_TRUE(box->isCursorShown());
}
