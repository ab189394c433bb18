// The font generator: same bytes on every run, and every font file agrees with
// its texture and covers the characters of both languages.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <cmath>

#if defined(ZD_HAVE_TOOLS)

namespace
{

using namespace contenttest;

// Each name stands for a .fnt and a .png in the built fonts folder, which is why a run must write
// twice this many files.
const char* const fontNames[] = {"small", "normal", "normal_outline", "big",
                                 "title", "label",  "label_title"};

// A power of two has one bit set, so v & (v - 1) clears it to zero. For example, 64 & 63 is 0, but
// 48 & 47 is 32. Zero is excluded separately.
bool isPowerOfTwo(uint32_t v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

TEST(FontGen, SameBytesOnEveryRun)
{
    // The build ran the generator once already: a second run must write the
    // same bytes.
    TempDir first;
    // The generator takes the DejaVu folder and an output folder. compareWithBuilt returns an
    // empty string when every written file matches the build's copy.
    ASSERT_EQ(runProgram(zdtest::fontgenProgram(), {zdtest::dejavuDir(), first.path().string()}),
              0);
    EXPECT_EQ(listFiles(first.path()).size(), 2 * std::size(fontNames));
    EXPECT_EQ(compareWithBuilt(first.path(), zdtest::builtDataDir()), "");
}

TEST(FontGen, FailsCleanlyWithoutTheFaces)
{
    TempDir out;
    // Both a folder without the faces and no arguments at all must end with a non-zero exit code.
    EXPECT_NE(runProgram(zdtest::fontgenProgram(),
                         {(out.path() / "no-fonts").string(), out.path().string()}),
              0);
    EXPECT_NE(runProgram(zdtest::fontgenProgram(), {}), 0);
}

// Each instantiation loads one font's .fnt and .png from the built data folder before every test.
class BuiltFont : public testing::TestWithParam<const char*>
{
  protected:
    void SetUp() override
    {
        const std::filesystem::path dir = std::filesystem::path(zdtest::builtDataDir()) / "fonts";
        font = readFontFile(readBytes(dir / (std::string(GetParam()) + ".fnt")));
        texture = decodePng(readBytes(dir / (std::string(GetParam()) + ".png")));
    }
    FontFile font;
    Image texture;
};

TEST_P(BuiltFont, RangesAndRecordsAgree)
{
    // Ranges are sorted, disjoint and each record has its character.
    size_t codes = 0;
    for (size_t i = 0; i < font.ranges.size(); ++i) {
        EXPECT_LE(font.ranges[i].first, font.ranges[i].last);
        if (i > 0) {
            // Requiring first > previous last + 1 also forbids touching ranges. For example,
            // 32–126 followed by 127–200 counts as an error, because the two should have been one
            // range.
            EXPECT_GT(font.ranges[i].first, font.ranges[i - 1].last + 1);
        }
        // Ranges are inclusive, so 65–90 adds 26 codes, and the total must equal the number of
        // glyph records.
        codes += static_cast<size_t>(font.ranges[i].last - font.ranges[i].first) + 1;
    }
    EXPECT_EQ(codes, font.glyphs.size());
    EXPECT_EQ(font.byCode.size(), font.glyphs.size());
    EXPECT_EQ(font.byCode.count(u' '), 0u) << "the space is drawn by its width, not a glyph";
    // Letters, digits and punctuation, accented Latin, Cyrillic and a few symbols must each have
    // exactly one glyph.
    for (const char16_t c :
         std::u16string(u"Az09?!%\u00A9\u00AE\u00E9\u00DF\u0416\u044F\u0401\u2014\u2116\u20AC"))
        EXPECT_EQ(font.byCode.count(static_cast<uint16_t>(c)), 1u) << "U+" << std::hex << int(c);
}

TEST_P(BuiltFont, GlyphCellsLieInTheTextureAndShareTheLineHeight)
{
    ASSERT_TRUE(isPowerOfTwo(texture.width));
    ASSERT_TRUE(isPowerOfTwo(texture.height));
    // The first glyph's height is the reference that every glyph below must match.
    const float lineHeight = std::fabs(font.glyphs[0].secondV - font.glyphs[0].firstV);
    for (const auto& [code, g] : font.byCode) {
        EXPECT_GE(g.leftU, 0.0f);
        EXPECT_LT(g.leftU, g.rightU);
        EXPECT_LE(g.rightU, 1.0f);
        // v grows upward: the first v (the pen line) lies below the second.
        EXPECT_GE(g.firstV, 0.0f);
        EXPECT_LT(g.firstV, g.secondV);
        EXPECT_LE(g.secondV, 1.0f);
        EXPECT_FLOAT_EQ(g.secondV - g.firstV, lineHeight) << "U+" << std::hex << code;
        EXPECT_GT(g.advance, 0.0f);
        // Cell corners fall on whole texels.
        const float x = g.leftU * static_cast<float>(texture.width);
        // Texture rows count down from the top while v counts up, so the cell's top row is (1 -
        // secondV) * height. For example, secondV 0.75 on a 256-high texture gives row 64.
        const float y = (1.0f - g.secondV) * static_cast<float>(texture.height);
        EXPECT_FLOAT_EQ(x, std::round(x));
        EXPECT_FLOAT_EQ(y, std::round(y));
    }
}

// Alpha and colour of a glyph's cell, summed.
struct CellInk {
    double alpha = 0;
    double colourfulness = 0; // how far from grey the visible texels are
};

// Maps the cell back to texels the same way: the top row comes from secondV and the row past the
// bottom from firstV. It then sums alpha and the alpha-weighted gap between red and blue. A white
// texel adds alpha only; a gold one with red 255 and blue 0 adds its full alpha to colourfulness
// as well.
CellInk inkOf(const Image& tex, const FontGlyph& g)
{
    const auto x0 = static_cast<uint32_t>(std::lround(g.leftU * tex.width));
    const auto x1 = static_cast<uint32_t>(std::lround(g.rightU * tex.width));
    const auto y0 = static_cast<uint32_t>(std::lround((1.0f - g.secondV) * tex.height));
    const auto y1 = static_cast<uint32_t>(std::lround((1.0f - g.firstV) * tex.height));
    CellInk ink;
    for (uint32_t y = y0; y < y1; ++y) {
        for (uint32_t x = x0; x < x1; ++x) {
            const uint8_t* p = tex.at(x, y);
            ink.alpha += p[3] / 255.0;
            ink.colourfulness += (p[3] / 255.0) * std::abs(int(p[0]) - int(p[2])) / 255.0;
        }
    }
    return ink;
}

TEST_P(BuiltFont, LettersAreWhiteAndIconSlotsAreGold)
{
    // U+00A9 and U+00AE are read here as icon slots. Their colourfulness must exceed 20% of their
    // alpha, while W and U+0416 must stay under 5% and carry some ink.
    const CellInk letter = inkOf(texture, font.byCode.at(u'W'));
    const CellInk cyrillic = inkOf(texture, font.byCode.at(u'\u0416'));
    const CellInk star = inkOf(texture, font.byCode.at(0x00A9));
    const CellInk coin = inkOf(texture, font.byCode.at(0x00AE));
    EXPECT_GT(letter.alpha, 10.0);
    EXPECT_GT(cyrillic.alpha, 10.0);
    EXPECT_LT(letter.colourfulness, 0.05 * letter.alpha)
        << "text glyphs must stay neutral to take the text colour";
    EXPECT_GT(star.colourfulness, 0.2 * star.alpha);
    EXPECT_GT(coin.colourfulness, 0.2 * coin.alpha);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BuiltFont, testing::ValuesIn(fontNames));

} // namespace

#endif
