// Textures made from image bytes, empty textures, buffers with the pool
// fallback, and the two mask readers.
#include "support/graphics/GraphicsTestSupport.h"
#include "support/graphics/ImageTestPictures.h"

#include "EngineString.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/ImageData.h"
#include "graphics/Texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

using namespace Engine;
using namespace Engine::platform::gpu;
using graphicsTest::sGraphicsFixture;

namespace
{

// Copies the whole locked surface, pitch times height bytes, so any row padding would show up in
// the result. A 2 x 1 A8R8G8B8 texture is expected to give exactly 8 bytes. The texture is
// unlocked after the copy so that the next lock can succeed.
std::vector<uint8_t> texels(iTexture& texture)
{
    sLockedRect locked;
    EXPECT_EQ(kOk, texture.lock(locked, true));
    std::vector<uint8_t> out(static_cast<uint8_t*>(locked.bits),
                             static_cast<uint8_t*>(locked.bits) +
                                 size_t(locked.pitch) * texture.height());
    texture.unlock();
    return out;
}

// Each test gets a freshly created graphics fixture and collects every graphics debug line in
// lines, so it can look for exact log messages afterwards.
class GraphicsResourcesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        f.create();
        setGraphicsDebugListener([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override
    {
        // The listener captures this fixture, so it is removed before the fixture goes away. The
        // shared in-memory file table is emptied so that names stored by one test are not seen by
        // the next.
        setGraphicsDebugListener(nullptr);
        graphicsTest::files().clear();
    }
    sGraphicsFixture f;
    std::vector<std::string> lines;
};

TEST_F(GraphicsResourcesTest, TexturesFromImageBytesHoldTheDecodedTexels)
{
    // A RAW picture of kind 0, 2 x 1 pixels. The texture holds each pixel with its first and third
    // bytes swapped, so {1,2,3,4} becomes {3,2,1,4}, and the fourth byte stays in place.
    auto raw = testPictures::raw(0, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    std::unique_ptr<iTexture> texture;
    int size[2] = {0, 0};
    ASSERT_EQ(kOk, f.graphics->createTexture(raw.data(), int(raw.size()), texture, kPoolDefault,
                                             size, 0, 0));
    EXPECT_EQ(2, size[0]);
    EXPECT_EQ(1, size[1]);
    EXPECT_EQ(uint32_t(kFormatA8R8G8B8), texture->format());
    EXPECT_EQ((std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}), texels(*texture));

    // Kind 1 keeps two bytes per pixel and becomes an R5G6B5 texture instead of being widened to
    // 32 bits.
    auto rgb565 = testPictures::raw(1, 1, 1, {0x34, 0x12});
    ASSERT_EQ(kOk, f.graphics->createTexture(rgb565.data(), int(rgb565.size()), texture,
                                             kPoolDefault, size, 0, 0));
    EXPECT_EQ(uint32_t(kFormatR5G6B5), texture->format());

    // A solid red PNG at alpha 128. Texels come out blue, green, red, alpha, so index 2 of the
    // first pixel holds the red 0xFF.
    auto png = testPictures::solidPng(3, 2, 255, 0, 0, 128);
    ASSERT_EQ(kOk, f.graphics->createTexture(png.data(), int(png.size()), texture, kPoolDefault,
                                             size, 0, 0));
    EXPECT_EQ(3, size[0]);
    EXPECT_EQ(2, size[1]);
    EXPECT_EQ(0xFF, texels(*texture)[2]);
}

TEST_F(GraphicsResourcesTest, BytesThatAreNoPictureMakeNoTexture)
{
    const uint8_t junk[] = {'h', 'e', 'l', 'l', 'o', '!'};
    std::unique_ptr<iTexture> texture;
    // The size starts at 9 x 9 so the checks below prove that a failed creation writes zeros back
    // rather than leaving the caller's values.
    int size[2] = {9, 9};
    EXPECT_LT(f.graphics->createTexture(junk, sizeof junk, texture, kPoolManaged, size, 0, 0), 0);
    EXPECT_FALSE(texture);
    EXPECT_EQ(0, size[0]);
    EXPECT_EQ(0, size[1]);
    // Besides the negative result and the empty pointer, the failure must also reach the debug
    // listener with this exact line.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed to create texture"), lines.end());
}

// A picture the decoder refuses is logged with the file's name and the
// decoder's reason, not only with the failed library step.
TEST_F(GraphicsResourcesTest, RefusedPicturesAreLoggedWithTheirNameAndReason)
{
    auto png = testPictures::solidPng(4, 4, 1, 2, 3, 4);
    // Only the first 40 bytes of a valid PNG are kept. That covers the signature and the header
    // chunk but cuts off the picture data.
    graphicsTest::files()["ui/cut.png"] = {png.begin(), png.begin() + 40};
    // The header announces 5000 x 5000 pixels, with a checksum that fits.
    auto huge = png;
    // Width and height sit at byte offsets 16 and 20, after the 8-byte signature, the 4-byte
    // length and the 4-byte chunk type. Each is written big-endian as 0x00001388, which is 5000.
    for (size_t at : {16u, 20u}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 0x13;
        huge[at + 3] = 0x88;
    }
    // The header chunk's CRC covers its 4-byte type and its 13 data bytes, starting at offset 12.
    // It is stored big-endian at offset 29 and is recomputed here so it still fits the edited
    // header.
    const uLong crc = crc32(0, huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    graphicsTest::files()["ui/huge.png"] = huge;
    // cTexture reads through the in-memory file table until the reader is set back to null below,
    // so later tests read files normally again.
    cTexture::setFileReader(graphicsTest::readFile);
    {
        // Both textures live only inside this block. The log lines checked afterwards come from
        // building them.
        cTexture cut("ui/cut.png");
        cTexture big("ui/huge.png");
    }
    cTexture::setFileReader(nullptr);
    // Only the start of the cut file's line is fixed, because the decoder's own wording follows
    // it.
    const std::string prefix = "(EE) Texture file 'ui/cut.png' is no picture the game can show: ";
    const auto cutLine = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(prefix, 0) == 0;
    });
    ASSERT_NE(cutLine, lines.end()) << ::testing::PrintToString(lines);
    const std::string reason = cutLine->substr(prefix.size());
    // "(Error mng_read.)" is 17 characters long. Finding it at size minus 18 therefore means the
    // reason ends with that text plus one more character, the closing period.
    EXPECT_EQ(reason.rfind("(Error mng_read.)"), reason.size() - 18) << reason;
    // The reason must be longer than the bare library step with its leading space and period,
    // which proves the decoder's reason comes before it.
    EXPECT_GT(reason.size(), std::string(" (Error mng_read.).").size()) << reason;
    // For the oversized picture the whole line is fixed. 5000 x 5000 is 25,000,000 pixels, which
    // is above the 16,777,216 limit named in the message.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "(EE) Texture file 'ui/huge.png' is no picture the game can show: the "
                        "picture is 5000 x 5000 pixels, more than the 16777216 allowed (Error "
                        "mng_read.)."),
              lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(GraphicsResourcesTest, EmptyTexturesAreClearedAndRefusalsAreFatal)
{
    std::unique_ptr<iTexture> texture;
    // Null bytes with width 4 and height 2 ask for an empty texture. The 32 bytes checked below
    // mean 4 bytes per pixel with no row padding, and every byte must be zero.
    ASSERT_EQ(kOk, f.graphics->createTexture(nullptr, 0, texture, kPoolDefault, nullptr, 4, 2));
    auto bytes = texels(*texture);
    EXPECT_EQ(32u, bytes.size());
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
    // A zero width is not answered with an error code but with a thrown cNarrowString.
    EXPECT_THROW(f.graphics->createTexture(nullptr, 0, texture, kPoolDefault, nullptr, 0, 2),
                 cNarrowString);
}

// A picture's texture skips clearing its memory, which the allocator may hand
// on from a texture just freed: nothing of that may show, neither in a
// picture's clear pixels nor in an empty texture, which starts cleared.
TEST_F(GraphicsResourcesTest, NewTexturesNeverShowWhatAFreedTextureHeld)
{
    // An opaque 8 x 8 picture whose every byte is 0xC3. It fills texture memory with a
    // recognisable value before that memory is freed.
    std::vector<uint8_t> opaque(8 * 8 * 4, 0xC3);
    const auto opaquePng = encodePng(opaque.data(), 8, 8);
    // Every byte is 0x7F except the first 32, which form the top row of 8 pixels at 4 bytes each
    // and are set to fully transparent zeros.
    std::vector<uint8_t> clearEdge(8 * 8 * 4, 0x7F);
    for (size_t i = 0; i < 8 * 4; ++i)
        clearEdge[i] = 0;
    const auto clearEdgePng = encodePng(clearEdge.data(), 8, 8);
    sDecodedImage clearEdgeDecoded;
    // The decoder's own output for the clear-edge picture is the expected texture content. Its
    // clear pixels must match byte for byte instead of holding 0xC3.
    ASSERT_TRUE(decodeImage(clearEdgePng.data(), clearEdgePng.size(), clearEdgeDecoded));

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty texture", {}},
        {"picture with a clear top row", clearEdgePng},
    };
    for (const auto& [name, png] : cases) {
        SCOPED_TRACE(name);
        std::unique_ptr<iTexture> texture;
        int size[2] = {0, 0};
        // Each case first creates and checks the opaque texture and then frees it, so the next
        // texture may be handed memory that still holds 0xC3.
        ASSERT_EQ(kOk, f.graphics->createTexture(opaquePng.data(), int(opaquePng.size()), texture,
                                                 kPoolDefault, size, 0, 0));
        ASSERT_EQ(0xC3, texels(*texture)[0]);
        texture.reset();
        // An empty payload stands for the empty-texture case. That texture is made from null bytes
        // at 8 x 8 and must be all zero.
        if (png.empty()) {
            ASSERT_EQ(kOk,
                      f.graphics->createTexture(nullptr, 0, texture, kPoolDefault, nullptr, 8, 8));
            EXPECT_EQ(std::vector<uint8_t>(8 * 8 * 4, 0), texels(*texture));
        } else {
            ASSERT_EQ(kOk, f.graphics->createTexture(png.data(), int(png.size()), texture,
                                                     kPoolDefault, size, 0, 0));
            EXPECT_EQ(clearEdgeDecoded.texels, texels(*texture));
        }
    }
}

TEST_F(GraphicsResourcesTest, BuffersHoldCountTimesSize)
{
    std::unique_ptr<iVertexBuffer> vertices;
    // Ten vertices of 24 bytes give 240 bytes.
    ASSERT_EQ(kOk, f.graphics->createVertexBuffer(10, 24, kFvfQuad, vertices, kPoolDefault));
    EXPECT_EQ(240u, vertices->size());
    std::unique_ptr<iIndexBuffer> indices;
    // Six indices give 12 bytes, so each index takes 2 bytes.
    ASSERT_EQ(kOk, f.graphics->createIndexBuffer(6, indices, kPoolManaged));
    EXPECT_EQ(12u, indices->size());
    // 0x40000000 vertices of 64 bytes each is 2^36 bytes, which is beyond 32 bits. Creation must
    // fail with a negative result.
    EXPECT_LT(f.graphics->createVertexBuffer(0x40000000, 64, kFvfQuad, vertices, kPoolDefault), 0);
}

TEST_F(GraphicsResourcesTest, ColorMaskReadsEveryPixelAndLeavesShortFilesAlone)
{
    // A solid opaque green 4 x 3 PNG. The mask holds one colour per pixel, 12 in all, and the last
    // one reads back as ARGB 0xFF00FF00.
    graphicsTest::files()["mask.png"] = testPictures::solidPng(4, 3, 0, 255, 0, 255);
    // 47 bytes of 0x89 are stored under a PNG name. This is the file that produces the bad-size
    // line checked below.
    graphicsTest::files()["short.png"] = std::vector<uint8_t>(47, 0x89);
    // A valid 8 x 8 RAW file. The colour mask reader must also leave its outputs unchanged for
    // this file.
    graphicsTest::files()["pic.raw"] = testPictures::raw(0, 8, 8, std::vector<uint8_t>(256, 7));
    std::vector<cColor> colors;
    int w = 0, h = 0;
    f.graphics->getColorMask("mask.png", colors, w, h);
    EXPECT_EQ(4, w);
    EXPECT_EQ(3, h);
    ASSERT_EQ(12u, colors.size());
    EXPECT_EQ(0xFF00FF00u, colors[11].toArgb());

    // Two entries and a 5 x 6 size, which the short, RAW and missing files must all leave as they
    // are.
    std::vector<cColor> untouched(2);
    int w2 = 5, h2 = 6;
    f.graphics->getColorMask("short.png", untouched, w2, h2);
    f.graphics->getColorMask("pic.raw", untouched, w2, h2);
    f.graphics->getColorMask("missing.png", untouched, w2, h2);
    EXPECT_EQ(5, w2);
    EXPECT_EQ(6, h2);
    EXPECT_EQ(2u, untouched.size());
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "[cGraphics::getColorMask] ERROR. Bad size file."),
        lines.end());
}

TEST_F(GraphicsResourcesTest, AlphaMaskIsOneColumnPerPixelColumn)
{
    // Left pixel opaque, right one transparent, in two rows.
    std::vector<uint8_t> bgra = {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    // A 2 x 2 picture. The left pixels have alpha 255 and 1, and the right ones have alpha 0.
    graphicsTest::files()["alpha.png"] = encodePng(bgra.data(), 2, 2);
    std::vector<std::vector<bool>> mask;
    f.graphics->getAlphaMask("alpha.png", mask);
    // The outer index is the pixel column and the inner one the row, so mask[0] is the left
    // column. Alpha 1 counts as set just as 255 does.
    ASSERT_EQ(2u, mask.size());
    ASSERT_EQ(2u, mask[0].size());
    EXPECT_TRUE(mask[0][0]);
    EXPECT_TRUE(mask[0][1]);
    EXPECT_FALSE(mask[1][0]);
    EXPECT_FALSE(mask[1][1]);
}

} // namespace
