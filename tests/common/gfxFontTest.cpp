// Bitmap-font text without drawing: the keys a font reads, the texture list
// choosing the font file, glyph lookup (missing glyphs, surrogate pairs),
// widths and heights with wrapping, "/n" line breaks, translation, auto
// scaling down to its floor, alpha, and the fonts the content tools generate.
#include "support/BuildPaths.h"
#include "support/common/gfxFontTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

using namespace Engine;
using namespace fontTest;

namespace
{

class gfxFontTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        w.writeFont("fonts/a", narrowFont());
        w.start();
    }
    void TearDown() override { EXPECT_TRUE(fontCache().empty()); }

    // The usual font with more attributes.
    std::unique_ptr<gfxFont> font(const std::string& more = {})
    {
        return w.font(R"(texture="fonts/a.png" font="fonts/a.fnt" )" + more);
    }
    cFontWorld w;
};

TEST_F(gfxFontTest, EveryKeyOfTheElementIsRead)
{
    auto f = font(R"(spacewidth="7" multiplier="2" intersymbol="1" interlinear="3" angle="90"
        localized="0" position="5 6" align="2" align_vertical="1" color="80FF0000"
        multiline="1" size="300 200" auto_reduce="1" auto_scale="0" anchor="4" string="AB")");
    EXPECT_FLOAT_EQ(2.0f, f->getMultiplier());
    EXPECT_FLOAT_EQ(std::numbers::pi_v<float> / 2, f->getAngle());
    EXPECT_FALSE(f->isLocalized());
    EXPECT_EQ(cVector2(5, 6), *f->getPosition());
    EXPECT_EQ(2u, f->getAlign());
    EXPECT_EQ(1u, f->getVerticalAlign());
    EXPECT_EQ(0x80FF0000u, *f->getColor());
    EXPECT_TRUE(f->isMultiline());
    EXPECT_EQ(cVector2(300, 200), *f->getSize());
    EXPECT_EQ(gfxObject::kAnchorCenter, *f->getAnchor());
    EXPECT_EQ("fonts/a.fnt", f->getFontName());
    ASSERT_NE(nullptr, f->getTexture());
    EXPECT_EQ(256u, f->getTexture()->surfaceWidth());
    EXPECT_EQ(u"AB", f->getText());
    // (12 + 1 + 16 + 1) x 2; height (16 + 0 interline for one line) x 2.
    EXPECT_FLOAT_EQ(60.0f, f->getMeasuredWidth());
    EXPECT_FLOAT_EQ(32.0f, f->getMeasuredHeight());
    // Space: (1 + 7) x 2.
    EXPECT_FLOAT_EQ(16.0f, f->getTextWidth(u" ", gfxFont::kMeasureText));
}

TEST_F(gfxFontTest, DefaultsAndInertFonts)
{
    auto f = font();
    EXPECT_FLOAT_EQ(1.0f, f->getMultiplier());
    EXPECT_EQ(0xFFFFFFFFu, *f->getColor());
    EXPECT_EQ(0u, f->getAlign());
    EXPECT_TRUE(f->isLocalized());
    EXPECT_FLOAT_EQ(10.0f, f->getTextWidth(u" ", 0));
    EXPECT_EQ(u"", f->getText());

    // A child the node lacks leaves the font inert.
    auto doc = w.parse(R"(<main><other texture="fonts/a.png" font="fonts/a.fnt"/></main>)");
    gfxFont inert(doc.get(), "label");
    inert.setText(u"AB");
    EXPECT_FLOAT_EQ(0.0f, inert.getMeasuredWidth());
    EXPECT_FLOAT_EQ(0.0f, inert.getMeasuredHeight());
    inert.draw(cVector2(0, 0));
    EXPECT_EQ(0u, w.renderer.renderer->queuedVertices());

    gfxFont child(doc.get(), "other");
    child.setText(u"AB");
    EXPECT_FLOAT_EQ(28.0f, child.getMeasuredWidth());
}

TEST_F(gfxFontTest, TheTextureListChoosesTheFontFile)
{
    w.writeFont("fonts/b", wideDotFont());
    w.world.writeData("textures.xml",
                      R"(<textures><texture name="fonts/a.png" texture1="fonts/a.png" )"
                      R"(font1="fonts/b.fnt"/></textures>)");
    w.start();
    auto f = font(R"(string="...")");
    EXPECT_EQ("fonts/b.fnt", f->getFontName());
    EXPECT_FLOAT_EQ(36.0f, f->getMeasuredWidth());
}

TEST_F(gfxFontTest, GlyphLookupSkipsMissingCharactersAndTakesSurrogatePairsWhole)
{
    auto f = font();
    EXPECT_TRUE(f->hasGlyph(u'A'));
    EXPECT_TRUE(f->hasGlyph(u' '));
    EXPECT_FALSE(f->hasGlyph(u'a'));
    EXPECT_FALSE(f->hasGlyph(u'\u00A0'));
    EXPECT_FALSE(f->hasGlyph(char16_t(0xD83D)));

    struct sCase {
        std::u16string text;
        float width;
    };
    const sCase cases[] = {
        {u"", 0},
        {u"A", 12},
        {u"AB", 28},
        {u"AzB", 28},
        // U+1F600, a pair: nothing drawn, nothing measured, nothing split.
        {u"A\U0001F600B", 28},
        // Lone halves of a pair are characters without glyphs too.
        {std::u16string(u"A") + char16_t(0xDE00) + u"B" + char16_t(0xD83D), 28},
        {u"A B", 38},
        {u"A\u00A0B", 38},
        {u"AB\nWWW", 28},
    };
    for (const sCase& c : cases)
        EXPECT_FLOAT_EQ(c.width, f->getTextWidth(c.text, gfxFont::kMeasureText))
            << std::string(c.text.begin(), c.text.end());
}

TEST_F(gfxFontTest, WordsEndAtEitherSpaceAndTheNoBreakSpaceWrapsOnlyInMeasuring)
{
    auto f = font(R"(multiline="1" size="100 0" interlinear="4")");
    struct sCase {
        const char* what;
        std::u16string text;
        int mode;
        float boxWidth;
        float width;
        float height;
    };
    // A 12, B 16, W 30, space 10, line 16 with 4 between lines.
    const sCase cases[] = {
        {"a word ends at a space", u"A B", gfxFont::kMeasureWord, 100, 12, 36},
        {"a word ends at a line break", u"A\nB", gfxFont::kMeasureWord, 100, 12, 36},
        {"a word ends at a no-break space", u"A\u00A0B C", gfxFont::kMeasureWord, 100, 12, 56},
        {"a no-break space advances like a space", u"WW\u00A0AA", 0, 100, 94, 16},
        {"the word after a no-break space is tested", u"WW\u00A0AA", 0, 72, 60, 36},
        // The next word after the space is "WW" alone (12 + 60 fits), and the
        // one after the no-break space does not fit beside 82.
        {"the next word ends at a no-break space", u"A WW\u00A0WW", 0, 100, 82, 36},
    };
    for (const sCase& c : cases) {
        f->setSize(cVector2(c.boxWidth, 0));
        EXPECT_FLOAT_EQ(c.width, f->getTextWidth(c.text, c.mode)) << c.what;
        EXPECT_FLOAT_EQ(c.height, f->getTextHeight(c.text, c.mode)) << c.what;
    }
}

TEST_F(gfxFontTest, SizeAndMultilineAreSetWithoutMeasuringAgain)
{
    auto f = font(R"(multiline="1" size="100 0" string="WW WW")");
    ASSERT_FLOAT_EQ(60.0f, f->getMeasuredWidth());
    ASSERT_FLOAT_EQ(32.0f, f->getMeasuredHeight());
    f->setSize(cVector2(500, 0));
    f->setMultiline(false);
    EXPECT_EQ(cVector2(500, 0), *f->getSize());
    EXPECT_FALSE(f->isMultiline());
    EXPECT_FLOAT_EQ(60.0f, f->getMeasuredWidth());
    EXPECT_FLOAT_EQ(32.0f, f->getMeasuredHeight());
    f->setText(f->getText());
    EXPECT_FLOAT_EQ(130.0f, f->getMeasuredWidth());
    EXPECT_FLOAT_EQ(16.0f, f->getMeasuredHeight());
}

TEST_F(gfxFontTest, WrappingEndsTheFirstLineAndCountsTheLines)
{
    auto f = font(R"(multiline="1" size="100 0" interlinear="4")");
    // Two words of 60 in a box 100 wide: the second goes on the next line.
    EXPECT_FLOAT_EQ(60.0f, f->getTextWidth(u"WW WW", 0));
    EXPECT_FLOAT_EQ(16.0f + 4.0f + 16.0f, f->getTextHeight(u"WW WW", 0));
    // 12 + 10 + 60 = 82 fits; a further word does not.
    EXPECT_FLOAT_EQ(82.0f, f->getTextWidth(u"A WW WW", 0));
    EXPECT_FLOAT_EQ(2 * 16.0f + 4.0f, f->getTextHeight(u"A WW WW", 0));
    // A word that just reaches the edge (12 + 60 without the space) wraps.
    f->setSize(cVector2(72, 0));
    EXPECT_FLOAT_EQ(12.0f, f->getTextWidth(u"A WW", 0));

    f->setMultiline(false);
    EXPECT_FLOAT_EQ(130.0f, f->getTextWidth(u"WW WW", 0));
    EXPECT_FLOAT_EQ(16.0f, f->getTextHeight(u"WW WW", 0));
    EXPECT_FLOAT_EQ(3 * 16.0f + 2 * 4.0f, f->getTextHeight(u"A\n\nB", 0));
    EXPECT_FLOAT_EQ(0.0f, f->getTextHeight(u"", 0));
    // One word per line in word mode.
    EXPECT_FLOAT_EQ(3 * 16.0f + 2 * 4.0f, f->getTextHeight(u"A B A", gfxFont::kMeasureWord));

    f->setMultiplier(0.5f);
    EXPECT_FLOAT_EQ(65.0f, f->getTextWidth(u"WW WW", 0));
    EXPECT_FLOAT_EQ(18.0f, f->getTextHeight(u"A\nB", 0));
}

TEST_F(gfxFontTest, SetTextTranslatesAndTurnsMarksIntoLineBreaks)
{
    cFakeStrings strings;
    strings.table[u"hello"] = u"AB/nBA";
    auto f = font(R"(string="hello")");
    EXPECT_EQ(u"AB\nBA", f->getText());
    EXPECT_FLOAT_EQ(28.0f, f->getMeasuredWidth());
    EXPECT_FLOAT_EQ(32.0f, f->getMeasuredHeight());

    f->setText(u"A/nB\nW/");
    EXPECT_EQ(u"A\nB\nW/", f->getText());
    f->setText(u"//nn");
    EXPECT_EQ(u"/\nn", f->getText());

    std::u16string out;
    f->localize(out, u"hello");
    EXPECT_EQ(u"AB/nBA", out);
    f->setLocalized(false);
    f->setText(u"hello");
    EXPECT_EQ(u"hello", f->getText());
    f->localize(out, u"hello");
    EXPECT_EQ(u"hello", out);
}

TEST_F(gfxFontTest, AutoScaleStepsDownToTheFirstFitAndStopsAtItsFloor)
{
    // 90 + 24 + 16 = 130 wide at multiplier 1, in a box 100 wide.
    auto f = font(R"(auto_scale="1" size="100 100")");
    f->setText(u"WWWAAB");
    const float k = f->getMultiplier();
    EXPECT_LE(f->getMeasuredWidth(), 100.0f);
    EXPECT_GT(130.0f * (k + gfxFont::kAutoScaleStep), 100.0f);
    EXPECT_NEAR(0.76f, k, 0.001f);
    // A shorter text does not raise it again.
    f->setText(u"A");
    EXPECT_FLOAT_EQ(k, f->getMultiplier());
    f->setMultiplier(1.0f);
    EXPECT_FLOAT_EQ(12.0f, f->getMeasuredWidth());

    // Height: three lines of 16 in a box 30 high.
    auto tall = font(R"(auto_scale="1" size="100 30")");
    tall->setText(u"A\nA\nA");
    EXPECT_LE(tall->getMeasuredHeight(), 30.0f);
    EXPECT_NEAR(0.62f, tall->getMultiplier(), 0.001f);

    // No box: the text never fits, and shrinking ends at the floor.
    auto none = font(R"(auto_scale="1" string="AB")");
    EXPECT_NEAR(gfxFont::kMinAutoScale, none->getMultiplier(), 0.001f);
    EXPECT_GE(none->getMultiplier(), gfxFont::kMinAutoScale - 0.001f);
    EXPECT_NEAR(28.0f * gfxFont::kMinAutoScale, none->getMeasuredWidth(), 0.05f);

    // A negative box and a text of no width: ends too.
    auto negative = font(R"(auto_scale="1" size="-5 -5" string="zz")");
    EXPECT_NEAR(gfxFont::kMinAutoScale, negative->getMultiplier(), 0.001f);
}

TEST_F(gfxFontTest, AlphaIsTheColoursAlphaByte)
{
    auto f = font(R"(color="FF102030")");
    f->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(127.0f / 255.0f, f->getAlpha());
    EXPECT_EQ(0x7F102030u, *f->getColor());
    f->setAlpha(2.0f);
    EXPECT_EQ(0xFF102030u, *f->getColor());
    f->setAlpha(-1.0f);
    EXPECT_EQ(0x00102030u, *f->getColor());
    f->setColor(0x40FFFFFF);
    EXPECT_FLOAT_EQ(64.0f / 255.0f, f->getAlpha());
}

TEST(gfxFontDataTest, TheGeneratedFontsMeasureAndDraw)
{
    const std::string data = std::string(zdtest::binaryDir()) + "/data";
    if (!std::filesystem::exists(data + "/fonts/normal.fnt"))
        GTEST_SKIP() << "the content tools were not run in this build";
    cFontWorld w;
    w.start(data);
    float previous = 0.0f;
    for (const std::string name : {"small", "normal", "big", "title"}) {
        auto f = w.font("texture=\"fonts/" + name + ".png\" font=\"fonts/" + name +
                        ".fnt\" localized=\"0\" string=\"Zirudorave \u2026 \u20AC5\"");
        EXPECT_GT(f->getLineHeight(), previous) << name;
        previous = f->getLineHeight();
        EXPECT_GT(f->getMeasuredWidth(), 0.0f) << name;
        for (char16_t ch : {u'A', u'z', u'\u0416', u'\u00A9', u'\u2026'})
            EXPECT_TRUE(f->hasGlyph(ch)) << name << " " << int(ch);
        EXPECT_FALSE(f->hasGlyph(u'\u4E00')) << name;
        w.renderer.renderer->beginFrame();
        f->draw(cVector2(10, 100));
        // Every character but the spaces is a quad.
        EXPECT_EQ(4u * 13u, w.renderer.renderer->queuedVertices()) << name;
        w.renderer.renderer->endFrame();
    }
    EXPECT_TRUE(fontCache().empty());
}

} // namespace
