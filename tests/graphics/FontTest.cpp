// The font file reader and the font resource: ranges and records as stored,
// the order in which records belong to codes, refusal of damaged files (every
// count checked against the bytes present, in 64-bit), a mutated-bytes run,
// the resource through the resource manager, and the fonts the content tools
// generate.
#include "support/BuildPaths.h"
#include "support/common/gfxFontTestSupport.h"

#include "EngineString.h"
#include "graphics/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

using namespace Engine;
using fontTest::fontBytes;

namespace
{

// Passes the string's bytes to parseFontFile unchanged.
bool parse(const std::string& bytes, sFontFileData& out, std::string& why)
{
    return parseFontFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, why);
}

// Five fields offset by 0.01 each, so record(3) is 3.0, 3.01, 3.02, 3.03, 3.04 and any field names
// its record.
sFontGlyphRecord record(float n)
{
    return {n, n + 0.01f, n + 0.02f, n + 0.03f, n + 0.04f};
}

// Collects (code, leftU) in visiting order; leftU equals the n the record was built from.
std::vector<std::pair<uint16_t, float>> assigned(const sFontFileData& data)
{
    std::vector<std::pair<uint16_t, float>> out;
    forEachFontGlyph(data, [&out](uint16_t code, const sFontGlyphRecord& r) {
        out.emplace_back(code, r.leftU);
    });
    return out;
}

// Each range is given as first code, last code, extra value.
TEST(FontFileTest, RecordsBelongToTheCodesOfTheRangesInOrderOfTheirLastCode)
{
    // The second range in the file ends first, so its codes take the first records.
    std::string bytes = fontBytes({{0x41, 0x43, 0}, {0x30, 0x31, 7}},
                                  {record(1), record(2), record(3), record(4), record(5)});
    sFontFileData data;
    std::string why;
    ASSERT_TRUE(parse(bytes, data, why)) << why;
    ASSERT_EQ(2u, data.ranges.size());
    // Ranges are looked up by their last code.
    EXPECT_EQ(0x30, data.ranges.at(0x31).first);
    EXPECT_EQ(7, data.ranges.at(0x31).extra);
    ASSERT_EQ(5u, data.glyphs.size());
    // The records stay in file order, whichever codes they are handed to.
    EXPECT_FLOAT_EQ(3.03f, data.glyphs[2].secondV);
    EXPECT_FLOAT_EQ(3.04f, data.glyphs[2].advance);

    std::vector<std::pair<uint16_t, float>> expected = {
        {0x30, 1.0f}, {0x31, 2.0f}, {0x41, 3.0f}, {0x42, 4.0f}, {0x43, 5.0f}};
    EXPECT_EQ(expected, assigned(data));
}

TEST(FontFileTest, RecordCountsThatDifferFromTheCodesAreCutOrLeftShort)
{
    sFontFileData data;
    std::string why;
    // A later range with an equal last code replaces the earlier one.
    ASSERT_TRUE(
        parse(fontBytes({{0x40, 0x42, 0}, {0x42, 0x42, 0}}, {record(1), record(2), record(3)}),
              data, why));
    // Both ranges end at 0x42, so only the later one survives, and its single code takes record 1;
    // records 2 and 3 go unused.
    EXPECT_EQ((std::vector<std::pair<uint16_t, float>>{{0x42, 1.0f}}), assigned(data));

    // Four codes but two records: 0x43 and 0x44 get none and are not visited.
    ASSERT_TRUE(parse(fontBytes({{0x41, 0x44, 0}}, {record(1), record(2)}), data, why));
    EXPECT_EQ((std::vector<std::pair<uint16_t, float>>{{0x41, 1.0f}, {0x42, 2.0f}}),
              assigned(data));

    // A file with no ranges and no records still parses.
    ASSERT_TRUE(parse(fontBytes({}, {}), data, why));
    EXPECT_TRUE(data.ranges.empty());
    EXPECT_TRUE(data.glyphs.empty());

    // The last code 0xFFFF ends its range without wrapping to 0.
    ASSERT_TRUE(
        parse(fontBytes({{0xFFFE, 0xFFFF, 0}}, {record(1), record(2), record(3)}), data, why));
    // The range holds two codes, so the third record is never visited.
    EXPECT_EQ((std::vector<std::pair<uint16_t, float>>{{0xFFFE, 1.0f}, {0xFFFF, 2.0f}}),
              assigned(data));
}

TEST(FontFileTest, DamagedFilesAreRefusedWhole)
{
    const std::string good = fontBytes({{0x41, 0x42, 0}}, {record(1), record(2)});
    // Returns a copy of the good file with four bytes at the offset overwritten, written the way
    // fontTest::putU32 writes them.
    auto withU32 = [&good](size_t at, uint32_t value) {
        std::string bytes = good;
        std::string v;
        fontTest::putU32(v, value);
        bytes.replace(at, 4, v);
        return bytes;
    };
    auto withF32 = [&good](size_t at, float value) {
        std::string bytes = good;
        std::string v;
        fontTest::putF32(v, value);
        bytes.replace(at, 4, v);
        return bytes;
    };
    // The good file holds a 4-byte magic, a 4-byte range count and one 6-byte range, so the glyph
    // count sits at 14 and the 20-byte records start at 18.
    const size_t glyphCountAt = 8 + 6;
    const size_t firstGlyphAt = glyphCountAt + 4;
    struct sCase {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each case names a word that the refusal reason must contain. The NaN lands in the second
    // field of the first record and the infinity in its fifth, the advance.
    const sCase cases[] = {
        {"empty", "", "magic"},
        {"three bytes", good.substr(0, 3), "magic"},
        {"wrong magic", withU32(0, 0x746E6F66), "magic"},
        {"no range count", good.substr(0, 6), "range count"},
        {"ranges past the end", withU32(4, 9), "ranges"},
        {"range count near 2^32", withU32(4, 0xFFFFFFFF), "ranges"},
        // 6 x 0x2AAAAAAB wraps to 2 in 32 bits.
        {"range bytes wrapping 32 bits", withU32(4, 0x2AAAAAAB), "ranges"},
        {"no glyph count", good.substr(0, glyphCountAt + 2), "ranges"},
        {"glyphs past the end", withU32(glyphCountAt, 3), "glyphs"},
        // 20 x 0x0CCCCCCD wraps to 4 in 32 bits.
        {"glyph bytes wrapping 32 bits", withU32(glyphCountAt, 0x0CCCCCCD), "glyphs"},
        {"last glyph cut", good.substr(0, good.size() - 1), "glyphs"},
        {"range ending before it starts", fontBytes({{0x42, 0x41, 0}}, {record(1)}), "range"},
        {"NaN coordinate", withF32(firstGlyphAt + 4, std::numeric_limits<float>::quiet_NaN()),
         "no number"},
        {"infinite advance", withF32(firstGlyphAt + 16, std::numeric_limits<float>::infinity()),
         "no number"},
    };
    for (const sCase& c : cases) {
        sFontFileData data;
        // Data is preloaded so the check below proves that a refusal empties the output instead of
        // leaving old contents.
        data.glyphs.push_back(record(9));
        std::string why;
        EXPECT_FALSE(parse(c.bytes, data, why)) << c.what;
        EXPECT_NE(std::string::npos, why.find(c.reason)) << c.what << ": " << why;
        EXPECT_TRUE(data.glyphs.empty() && data.ranges.empty()) << c.what;
    }
}

TEST(FontFileTest, EveryShorterPrefixIsRefusedAndMutatedBytesNeverReadPastTheEnd)
{
    std::vector<sFontGlyphRecord> records;
    for (int i = 0; i < 12; ++i)
        records.push_back(record(float(i) / 16.0f));
    const std::string good = fontBytes({{0x30, 0x35, 0}, {0x41, 0x46, 6}}, records);
    // Every length from 0 up to one byte short of the full file must be refused.
    for (size_t n = 0; n < good.size(); ++n) {
        // Each prefix is copied alone, so a read past its end is one that
        // AddressSanitizer sees.
        std::vector<uint8_t> prefix(good.begin(), good.begin() + std::ptrdiff_t(n));
        sFontFileData data;
        std::string why;
        EXPECT_FALSE(parseFontFile(prefix.data(), prefix.size(), data, why)) << n;
    }

    // A fixed seed makes the 3000 rounds repeat exactly.
    fileTest::cTestRandom random(7);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes(good.begin(), good.end());
        int flips = 1 + int(random.below(4));
        for (int i = 0; i < flips; ++i)
            bytes[random.below(uint32_t(bytes.size()))] = uint8_t(random.below(256));
        if (random.below(4) == 0)
            bytes.resize(random.below(uint32_t(bytes.size())));
        sFontFileData data;
        std::string why;
        if (!parseFontFile(bytes.data(), bytes.size(), data, why))
            continue;
        ++accepted;
        // Whatever is accepted must fit in the bytes given: 12 header bytes plus 6 per kept range
        // plus 20 per kept record.
        EXPECT_LE(12 + data.ranges.size() * 6 + data.glyphs.size() * 20, bytes.size() + 0u);
        for (const auto& [last, range] : data.ranges)
            EXPECT_LE(range.first, range.last);
        size_t visited = 0;
        forEachFontGlyph(data, [&visited](uint16_t, const sFontGlyphRecord& g) {
            ++visited;
            EXPECT_TRUE(std::isfinite(g.advance));
        });
        // Visiting never hands out more codes than there are records, and every advance visited is
        // finite.
        EXPECT_LE(visited, data.glyphs.size());
    }
    // Changes to the glyph values keep most files valid.
    EXPECT_GT(accepted, 100);
}

// Data files are written to the world before start(); TearDown disconnects the engine resources
// after every test.
class FontResourceTest : public ::testing::Test
{
  protected:
    void TearDown() override { Engine::disconnectEngineResources(); }
    void start()
    {
        world.start();
        Engine::connectEngineResources();
    }
    resTest::cResourceWorld world;
};

TEST_F(FontResourceTest, TheResourceManagerMakesFontsFromTheirFiles)
{
    world.writeData("fonts/a.fnt", fontBytes({{0x41, 0x42, 0}}, {record(1), record(2)}));
    start();
    // The name differs in case from the file written, yet the font is found; each get adds one
    // reference, and the two releases balance them.
    cFont* font = world.resources->getFont("Fonts/A.fnt");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(RESOURCE_FONT, font->getType());
    EXPECT_EQ(1, font->getRefCount());
    ASSERT_EQ(1u, font->getRanges().size());
    EXPECT_EQ(0x41, font->getRanges().at(0x42).first);
    ASSERT_EQ(2u, font->getGlyphs().size());
    EXPECT_FLOAT_EQ(2.02f, font->getGlyphs()[1].rightU);
    EXPECT_EQ(font, world.resources->getFont("fonts/a.fnt"));
    EXPECT_EQ(2, font->getRefCount());
    world.resources->releaseResource("fonts/a.fnt");
    world.resources->releaseResource("fonts/a.fnt");
}

TEST_F(FontResourceTest, MissingOrDamagedFontsThrowAndAreNotCached)
{
    // The first 30 bytes of a 58-byte font, cut off inside the glyph records.
    world.writeData("fonts/bad.fnt",
                    fontBytes({{0x41, 0x42, 0}}, {record(1), record(2)}).substr(0, 30));
    world.writeData("fonts/text.fnt", "not a font at all");
    start();
    for (const std::string name : {"fonts/bad.fnt", "fonts/text.fnt", "fonts/missing.fnt"}) {
        try {
            world.resources->getFont(name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const cNarrowString& message) {
            // Truncated, non-font and missing files all throw a cNarrowString carrying the same
            // message.
            EXPECT_EQ("Specified resourse (" + name + ") is not font.", message.text());
        }
        // A failed load leaves nothing in the resource cache.
        EXPECT_EQ(nullptr, world.resources->findResource(name)) << name;
    }
}

TEST_F(FontResourceTest, TheGeneratedFontsLoad)
{
    const std::string data = std::string(zdtest::binaryDir()) + "/data";
    if (!std::filesystem::exists(data + "/fonts/normal.fnt"))
        GTEST_SKIP() << "the content tools were not run in this build";
    world.start(data);
    Engine::connectEngineResources();
    for (const std::string name : {"small", "normal", "normal_outline", "big", "title"}) {
        cFont* font = world.resources->getFont("fonts/" + name + ".fnt");
        size_t codes = 0;
        // Each range holds last - first + 1 codes, and a generated font must have exactly one
        // record per code.
        for (const auto& [last, range] : font->getRanges())
            codes += size_t(range.last - range.first) + 1;
        EXPECT_EQ(codes, font->getGlyphs().size()) << name;
        std::vector<uint16_t> seen;
        forEachFontGlyph(font->getData(),
                         [&seen](uint16_t code, const sFontGlyphRecord&) { seen.push_back(code); });
        // Each generated font must cover Latin letters, a digit, e acute, Cyrillic Zhe, the
        // ellipsis and the euro sign.
        for (uint16_t wanted : {u'A', u'z', u'0', u'\u00E9', u'\u0416', u'\u2026', u'\u20AC'})
            EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), wanted)) << name;
        // No generated font gives the space character a glyph.
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), u' ')) << name;
        world.resources->releaseResource("fonts/" + name + ".fnt");
    }
}

} // namespace
