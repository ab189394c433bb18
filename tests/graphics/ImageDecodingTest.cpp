// The PNG-family and JPEG decoders on good pictures and on damaged ones.
#include "graphics/ImageDecoding.h"
#include "graphics/ImageData.h"
#include "support/graphics/ImageTestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <zlib.h>

using namespace Engine;

namespace
{

// A solid red PNG with alpha 128 decodes to 3 x 2 x 4 = 24 bytes. Each pixel reads 0, 0, 0xFF,
// 0x80 in blue, green, red, alpha order.
TEST(ImageDecodingTest, PngPixelsComeOutBlueGreenRedAlpha)
{
    auto png = testPictures::solidPng(3, 2, 255, 0, 0, 128);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    decodePngFamily(png.data(), png.size(), w, h, pixels);
    ASSERT_EQ(3u, w);
    ASSERT_EQ(2u, h);
    ASSERT_EQ(24u, pixels.size());
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(0x00, pixels[i]);
        EXPECT_EQ(0x00, pixels[i + 1]);
        EXPECT_EQ(0xFF, pixels[i + 2]);
        EXPECT_EQ(0x80, pixels[i + 3]);
    }
}

// An MNG stream of two frames, each a whole PNG picture.
std::vector<uint8_t> twoFrameMng(const std::vector<uint8_t>& first,
                                 const std::vector<uint8_t>& second, uint32_t w, uint32_t h)
{
    // Appends v as four bytes, most significant first, the byte order that PNG and MNG chunks use.
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(v >> shift));
    };
    // Writes one chunk: the length, then the type and data, then a CRC over type and data only.
    // That is why start is taken after the length.
    auto chunk = [&](std::vector<uint8_t>& out, const char* type,
                     const std::vector<uint8_t>& data) {
        put32(out, uint32_t(data.size()));
        size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
    };
    // The 8-byte MNG signature.
    std::vector<uint8_t> out = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    // MHDR holds seven 32-bit fields, width and height first, each written big-endian.
    for (uint32_t v : {w, h, 10u, 0u, 2u, 0u, 1u})
        put32(header, v);
    chunk(out, "MHDR", header);
    // Each PNG is appended without its 8-byte signature, so its chunks sit directly inside the MNG
    // stream.
    out.insert(out.end(), first.begin() + 8, first.end());
    out.insert(out.end(), second.begin() + 8, second.end());
    // MEND closes the stream and carries no data.
    chunk(out, "MEND", {});
    return out;
}

TEST(ImageDecodingTest, AnAnimatedStreamYieldsItsFirstFrame)
{
    // The first frame is red and the second blue, both opaque and 2 x 2.
    auto mng = twoFrameMng(testPictures::solidPng(2, 2, 255, 0, 0, 255),
                           testPictures::solidPng(2, 2, 0, 0, 255, 255), 2, 2);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    decodePngFamily(mng.data(), mng.size(), w, h, pixels);
    ASSERT_EQ(2u, w);
    ASSERT_EQ(2u, h);
    ASSERT_EQ(16u, pixels.size());
    // Blue 0 and red 0xFF in the first pixel show that the red first frame was returned.
    EXPECT_EQ(0x00, pixels[0]);
    EXPECT_EQ(0xFF, pixels[2]);
    EXPECT_EQ(0xFF, pixels[3]);
}

TEST(ImageDecodingTest, PngRowsComeTopFirst)
{
    // Top row white, bottom row black.
    std::vector<uint8_t> bgra = {255, 255, 255, 255, 0, 0, 0, 255};
    // A 1 x 2 picture has 4 bytes per row, so pixels[0] starts the top row and pixels[4] the
    // bottom one.
    auto png = encodePng(bgra.data(), 1, 2);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    decodePngFamily(png.data(), png.size(), w, h, pixels);
    ASSERT_EQ(8u, pixels.size());
    EXPECT_EQ(255, pixels[0]);
    EXPECT_EQ(0, pixels[4]);
}

TEST(ImageDecodingTest, JpegSamplesBecomeBlueGreenRedAndOpaque)
{
    // JPEG is lossy, so each channel of the solid 200, 100, 50 colour is checked within 2. The
    // channels are read back in blue, green, red order, with alpha set to 255.
    auto jpeg = testPictures::solidJpeg(16, 8, 200, 100, 50);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    decodeJpeg(jpeg.data(), int(jpeg.size()), w, h, pixels);
    ASSERT_EQ(16u, w);
    ASSERT_EQ(8u, h);
    ASSERT_EQ(16u * 8u * 4u, pixels.size());
    EXPECT_NEAR(50, pixels[0], 2);
    EXPECT_NEAR(100, pixels[1], 2);
    EXPECT_NEAR(200, pixels[2], 2);
    EXPECT_EQ(255, pixels[3]);
}

TEST(ImageDecodingTest, GreyJpegsWidenToEqualBlueGreenRed)
{
    // The last argument asks for a greyscale JPEG of level 90. Every pixel of the 13 x 5 picture
    // must come out with three equal channels within 1 of 90 and alpha 255.
    auto jpeg = testPictures::solidJpeg(13, 5, 90, 0, 0, true);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    decodeJpeg(jpeg.data(), int(jpeg.size()), w, h, pixels);
    ASSERT_EQ(13u, w);
    ASSERT_EQ(5u, h);
    ASSERT_EQ(13u * 5u * 4u, pixels.size());
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_NEAR(90, pixels[i], 1) << i;
        EXPECT_EQ(pixels[i], pixels[i + 1]) << i;
        EXPECT_EQ(pixels[i], pixels[i + 2]) << i;
        EXPECT_EQ(255, pixels[i + 3]) << i;
    }
}

TEST(ImageDecodingTest, PngFamilyFailuresThrowTheStepThatFailed)
{
    auto png = testPictures::solidPng(4, 4, 1, 2, 3, 4);
    // 30 bytes end inside the first 33 bytes of a PNG, which hold the signature plus the header
    // chunk's length, type, 13 data bytes and CRC.
    std::vector<uint8_t> cut(png.begin(), png.begin() + 30);
    uint32_t w = 7, h = 7;
    std::vector<uint8_t> pixels;
    // The decoder throws a C string naming the library step that failed, and it leaves pixels
    // empty.
    try {
        decodePngFamily(cut.data(), cut.size(), w, h, pixels);
        FAIL() << "a cut PNG decoded";
    } catch (const char* message) {
        EXPECT_STREQ("Error mng_read.", message);
    }
    EXPECT_TRUE(pixels.empty());
}

// A named damaged input. The name is printed with each failed check.
struct sBadInput {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Builds damaged inputs from good PNG, JPEG and RAW pictures, plus unknown and empty bytes.
// decodeImage must refuse every one of them.
std::vector<sBadInput> badInputs()
{
    auto png = testPictures::solidPng(8, 8, 10, 20, 30, 255);
    auto jpeg = testPictures::solidJpeg(32, 32, 10, 20, 30);
    std::vector<sBadInput> cases;
    cases.push_back({"png signature only", {png.begin(), png.begin() + 8}});
    cases.push_back({"png cut in the data", {png.begin(), png.end() - 20}});
    auto longChunk = png;
    longChunk[33] = 0x7F; // the data chunk claims far more bytes than there are
    cases.push_back({"png chunk longer than the data", longChunk});
    auto huge = png;
    huge[16] = 0x7F; // width far beyond what may be allocated
    cases.push_back({"png claiming a huge width", huge});
    cases.push_back({"jpeg marker only", {0xFF, 0xD8}});
    cases.push_back({"jpeg header garbage", {0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A}});
    // An APP1 segment whose length runs past the end of the data.
    cases.push_back({"jpeg skip beyond the data", {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xF0, 1, 2, 3}});
    // A 4 x 4 kind-0 RAW needs 4 * 4 * 4 = 64 bytes of pixels but is given 63.
    cases.push_back(
        {"raw shorter than its rows", testPictures::raw(0, 4, 4, std::vector<uint8_t>(63, 1))});
    // The RAW signature followed by only part of a header.
    cases.push_back({"raw header cut", {'R', 'A', 'W', 0, 4}});
    // Zero width must fail even with 16 bytes of data present.
    cases.push_back({"raw of zero width", testPictures::raw(0, 0, 4, std::vector<uint8_t>(16, 1))});
    cases.push_back({"unknown bytes", {1, 2, 3, 4, 5, 6}});
    cases.push_back({"empty", {}});
    return cases;
}

// A refused picture leaves the image with zero size and no texels.
TEST(ImageDecodingTest, MalformedPicturesDecodeToNothing)
{
    for (const auto& c : badInputs()) {
        sDecodedImage image;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), image)) << c.name;
        EXPECT_EQ(0u, image.width) << c.name;
        EXPECT_EQ(0u, image.height) << c.name;
        EXPECT_TRUE(image.texels.empty()) << c.name;
    }
}

TEST(ImageDecodingTest, TruncatedJpegEndsWithoutReadingPastTheData)
{
    auto jpeg = testPictures::solidJpeg(64, 64, 10, 200, 30);
    // Cut inside the entropy-coded data: the decoder must finish, either with
    // the rows it had or with nothing, and never loop waiting for more.
    for (size_t keep : {jpeg.size() / 2, jpeg.size() - 3, size_t(700)}) {
        // std::min keeps the 700-byte cut within the data if the encoded picture is shorter than
        // that.
        std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + std::min(keep, jpeg.size()));
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> pixels;
        decodeJpeg(cut.data(), int(cut.size()), w, h, pixels);
        // Whether or not rows were recovered, the buffer matches the reported size. Any nonzero
        // width must be the full 64 x 64.
        EXPECT_EQ(size_t(w) * h * 4, pixels.size());
        if (w != 0) {
            EXPECT_EQ(64u, w);
            EXPECT_EQ(64u, h);
        }
    }
}

TEST(ImageDecodingTest, MutatedPicturesNeverCrash)
{
    // A fixed seed makes the 300 mutations of each seed picture the same on every run.
    std::mt19937 random(1234);
    std::vector<std::vector<uint8_t>> seeds = {
        testPictures::solidPng(9, 7, 1, 2, 3, 4), testPictures::solidJpeg(24, 16, 90, 80, 70),
        testPictures::raw(2, 3, 3, std::vector<uint8_t>(18, 0xAB))};
    for (const auto& seed : seeds) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = seed;
            // One to eight random bytes are overwritten. In a quarter of the rounds the data is
            // also cut to a random shorter length, which may be zero.
            int flips = 1 + int(random() % 8);
            for (int i = 0; i < flips; ++i)
                bytes[random() % bytes.size()] = uint8_t(random());
            if (random() % 4 == 0)
                bytes.resize(random() % bytes.size());
            sDecodedImage image;
            // Only an accepted picture is checked: its texel count must equal width times height
            // times the format's bytes per pixel. A refusal passes.
            if (decodeImage(bytes.data(), bytes.size(), image)) {
                EXPECT_EQ(size_t(image.width) * image.height *
                              platform::gpu::bytesPerPixel(image.format),
                          image.texels.size());
            }
        }
    }
}

} // namespace
