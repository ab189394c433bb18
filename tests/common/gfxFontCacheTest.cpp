// The shared glyph tables: one table per font file with a count of the fonts
// using it, refused files never cached, surrogate codes never glyphs, and
// pixel sizes taken from each font's own texture.
#include "support/common/gfxFontTestSupport.h"

#include "Trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Engine;
using namespace fontTest;

namespace
{

class gfxFontCacheTest : public ::testing::Test
{
  protected:
    // Each test's fonts live only inside its body, so by TearDown every font must have released
    // its table; a leftover entry means a reference count never reached zero.
    void TearDown() override { EXPECT_TRUE(fontCache().empty()); }
    cFontWorld w;
};

TEST(gfxGlyphTableTest, FindsWhatWasAddedAndNothingElse)
{
    gfxGlyphTable table;
    table.add(u'A', sGlyph{0.1f, 0, 0, 0, 0});
    table.add(0xFFFF, sGlyph{0.2f, 0, 0, 0, 0});
    // Adding the same code again replaces the earlier glyph, so the size stays 2 and the lookup
    // returns 0.3.
    table.add(u'A', sGlyph{0.3f, 0, 0, 0, 0});
    EXPECT_EQ(2u, table.size());
    ASSERT_NE(nullptr, table.find(u'A'));
    EXPECT_FLOAT_EQ(0.3f, table.find(u'A')->leftU);
    ASSERT_NE(nullptr, table.find(0xFFFF));
    EXPECT_FLOAT_EQ(0.2f, table.find(0xFFFF)->leftU);
    // 0x141 shares its low byte 0x41 with 'A', and 0xFFFE sits next to the stored 0xFFFF; neither
    // may match a stored code.
    for (char16_t missing : {u'B', u'\u0141', u'\0', char16_t(0xFFFE), char16_t(0x0041 + 0x100)})
        EXPECT_EQ(nullptr, table.find(missing)) << int(missing);
}

TEST_F(gfxFontCacheTest, FontsOfOneFileShareOneCountedTable)
{
    w.writeFont("fonts/a", narrowFont());
    w.start();
    auto first = w.font(R"(texture="fonts/a.png" font="fonts/a.fnt")");
    // The cache is keyed by the .fnt path, not by the texture.
    ASSERT_EQ(1u, fontCache().count("fonts/a.fnt"));
    EXPECT_EQ(1, fontCache().at("fonts/a.fnt").refCount);
    // The narrow test font defines four glyphs.
    EXPECT_EQ(4u, fontCache().at("fonts/a.fnt").glyphs->size());
    {
        auto second = w.font(R"(texture="fonts/a.png" font="fonts/a.fnt")");
        EXPECT_EQ(2, fontCache().at("fonts/a.fnt").refCount);
        EXPECT_TRUE(second->hasGlyph(u'W'));
    }
    // Leaving the inner scope destroys the second font and takes its count back off.
    EXPECT_EQ(1, fontCache().at("fonts/a.fnt").refCount);
    first.reset();
    // Releasing the last user removes the entry, not just its count.
    EXPECT_EQ(0u, fontCache().count("fonts/a.fnt"));
}

TEST_F(gfxFontCacheTest, MissingAndInvalidFilesAreWarnedAboutAndNotCached)
{
    w.writeFont("fonts/a", narrowFont());
    // Only the first 40 bytes are written, so the file is cut short and must be refused.
    w.world.writeData("fonts/bad.fnt", fontBytes(narrowFont()).substr(0, 40));
    w.start();
    const std::string trace = w.world.root.path() + "/trace.txt";
    ASSERT_TRUE(traceOpen(trace));
    {
        auto missing = w.font(R"(texture="fonts/a.png" font="fonts/none.fnt" string="AB")");
        auto bad = w.font(R"(texture="fonts/a.png" font="fonts/bad.fnt" string="A B")");
        // Neither the missing nor the refused file leaves an entry.
        EXPECT_TRUE(fontCache().empty());
        EXPECT_FALSE(bad->hasGlyph(u'A'));
        // The space still works without a glyph table, at the default width of 10.
        EXPECT_TRUE(bad->hasGlyph(u' '));
        // Only the space is measured.
        EXPECT_FLOAT_EQ(10.0f, bad->getMeasuredWidth());
        EXPECT_FLOAT_EQ(0.0f, missing->getMeasuredWidth());
        missing->draw(cVector2(10, 10));
        bad->draw(cVector2(10, 10));
        // A space advances the pen but queues no quad, so nothing reaches the renderer.
        EXPECT_EQ(0u, w.renderer.renderer->queuedVertices());
    }
    // The trace is closed before the file is read back for the warnings.
    traceClose();
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos,
              text.str().find("(WW) Specified font 'fonts/none.fnt' not found."));
    EXPECT_NE(std::string::npos,
              text.str().find("(WW) Specified font 'fonts/bad.fnt' is not valid."));
}

TEST_F(gfxFontCacheTest, SurrogateCodesInAFileNeverBecomeGlyphs)
{
    sTestFont font = narrowFont();
    font.glyphs.push_back({char16_t(0xD83D), 80, 10, 12});
    font.glyphs.push_back({char16_t(0xDE00), 96, 10, 12});
    w.writeFont("fonts/s", font);
    w.start();
    auto f = w.font(R"(texture="fonts/s.png" font="fonts/s.fnt")");
    // Still four entries: the surrogate codes are dropped when the file loads, not only at lookup.
    EXPECT_EQ(4u, fontCache().at("fonts/s.fnt").glyphs->size());
    EXPECT_FALSE(f->hasGlyph(char16_t(0xD83D)));
    EXPECT_FALSE(f->hasGlyph(char16_t(0xDE00)));
    EXPECT_TRUE(f->hasGlyph(u'.'));
}

TEST_F(gfxFontCacheTest, EachFontMeasuresWithItsOwnTexture)
{
    // One font file drawn with a normal and a double-size page.
    w.writeFont("fonts/a", narrowFont());
    // A page of 512 x 128 is twice the normal page in each direction.
    w.world.writeData("fonts/a_hd.png", whiteTexture(512, 128));
    w.start();
    auto normal = w.font(R"(texture="fonts/a.png" font="fonts/a.fnt" string="AB")");
    auto large = w.font(R"(texture="fonts/a_hd.png" font="fonts/a.fnt" string="AB")");
    // Both fonts use one shared table even though their textures differ.
    EXPECT_EQ(1u, fontCache().size());
    // 'A' 12 plus 'B' 16 gives 28, and the double page doubles it to 56.
    EXPECT_FLOAT_EQ(28.0f, normal->getMeasuredWidth());
    EXPECT_FLOAT_EQ(56.0f, large->getMeasuredWidth());
    EXPECT_FLOAT_EQ(16.0f, normal->getLineHeight());
    EXPECT_FLOAT_EQ(32.0f, large->getLineHeight());
    // The first font's numbers are not changed by the second.
    auto again = w.font(R"(texture="fonts/a.png" font="fonts/a.fnt" string="AB")");
    EXPECT_FLOAT_EQ(28.0f, again->getMeasuredWidth());
}

} // namespace
