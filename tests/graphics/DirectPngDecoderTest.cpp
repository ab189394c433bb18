// The game's own row decoder for plain PNGs: every filter, pixel size, width
// and split of the image data gives libpng's pixels exactly; a stream it does
// not take is left to libpng before rows are asked for, and a stream that
// breaks after is read by libpng into the same rows, as before.
#include "graphics/ImageDecoding.h"
#include "support/BuildPaths.h"
#include "support/common/ByteNoise.h"
#include "support/graphics/LibpngReference.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

// Writes the value most significant byte first, the order PNG uses for lengths, sizes and CRCs;
// 0x0000001A becomes 00 00 00 1A.
void putBig32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// Appends one whole chunk: the payload length, the four type letters, the payload, then a CRC.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& payload)
{
    putBig32(out, uint32_t(payload.size()));
    // The CRC covers the type and the payload but not the length, so its span starts after the
    // four length bytes.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    putBig32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// The Paeth predictor picks whichever of left a, above b and upper-left c lies nearest to a + b -
// c, with ties going to a, then b; a=10, b=20, c=15 gives p=15, pa=5, pb=5, pc=0, so c.
int paethOf(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// A PNG written by hand: the pixels in the file's order (RGB or RGBA), each
// row under the filter given for it (cycling), the compressed data cut into
// IDAT chunks of at most idatPiece bytes, and what the tests change.
struct sHandPng {
    uint32_t width = 1;
    uint32_t height = 1;
    int pixelBytes = 4;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> filters = {0};
    size_t idatPiece = 0; // 0: one chunk
    bool emptyIdat = false;
    bool textAfterImage = false;
    int extraDataBytes = 0;   // image data past the last row
    int missingDataBytes = 0; // rows cut short
    uint8_t badFilter = 0;    // when set, the second row's filter byte
    bool badAdler = false;

    // Each row becomes a filter byte followed by the row minus its prediction. a, b and c are the
    // same channel one pixel left, directly above, and above-left. Any of them that falls outside
    // the picture counts as 0.
    std::vector<uint8_t> rawData() const
    {
        const size_t bytes = size_t(width) * size_t(pixelBytes);
        std::vector<uint8_t> raw;
        for (uint32_t y = 0; y < height; ++y) {
            // Filters cycle over the rows: with {4, 1, 2}, rows 0 to 3 get Paeth, Sub, Up, Paeth.
            const uint8_t filter = filters[y % filters.size()];
            // Only the stored byte takes the bad value; the residuals below are still made with
            // the cycled filter.
            raw.push_back(badFilter != 0 && y == 1 ? badFilter : filter);
            const uint8_t* row = pixels.data() + y * bytes;
            const uint8_t* up = y > 0 ? row - bytes : nullptr;
            for (size_t i = 0; i < bytes; ++i) {
                const int a = i >= size_t(pixelBytes) ? row[i - size_t(pixelBytes)] : 0;
                const int b = up != nullptr ? up[i] : 0;
                const int c =
                    up != nullptr && i >= size_t(pixelBytes) ? up[i - size_t(pixelBytes)] : 0;
                // Average floors (a + b) / 2 in int, so a=255, b=254 gives 254 without an 8-bit
                // overflow; any filter other than 1 to 4 predicts 0.
                const int predicted = filter == 1   ? a
                                      : filter == 2 ? b
                                      : filter == 3 ? (a + b) / 2
                                      : filter == 4 ? paethOf(a, b, c)
                                                    : 0;
                // The uint8_t cast wraps modulo 256, which a decoder undoes by adding the
                // prediction back modulo 256.
                raw.push_back(uint8_t(row[i] - predicted));
            }
        }
        // Extra bytes are padded with 0x5A after the last row, so the inflated data runs longer
        // than the rows need.
        raw.resize(raw.size() + size_t(extraDataBytes), 0x5A);
        // Missing bytes come off the end of the data, cutting the last row short; the count must
        // not exceed the data's size.
        raw.resize(raw.size() - size_t(missingDataBytes));
        return raw;
    }

    // Lays out the signature, IHDR, one tEXt, the IDAT pieces, an optional tEXt after the image,
    // then IEND.
    std::vector<uint8_t> bytes() const
    {
        const std::vector<uint8_t> raw = rawData();
        uLongf packedSize = compressBound(uLong(raw.size()));
        std::vector<uint8_t> packed(packedSize);
        // compress2 at level 6 writes a zlib stream and shrinks packedSize to the bytes it used;
        // its return value is not checked.
        compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6);
        packed.resize(packedSize);
        // A zlib stream ends with the Adler-32 checksum, high byte first, so flipping the last
        // byte's low bit breaks only the checksum and leaves the deflate data intact.
        if (badAdler)
            packed.back() ^= 1;
        std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        std::vector<uint8_t> header;
        putBig32(header, width);
        putBig32(header, height);
        // Bit depth 8 and colour type 6 (RGBA) or 2 (RGB), then compression, filter and interlace
        // method 0.
        header.insert(header.end(), {8, uint8_t(pixelBytes == 4 ? 6 : 2), 0, 0, 0});
        putChunk(out, "IHDR", header);
        // The 7-byte payload makes this a 19-byte chunk, an offset the damage cases rely on to
        // find the first IDAT.
        putChunk(out, "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'});
        // A piece size of 0 means a single chunk; a piece size of 7 over 30 packed bytes gives
        // chunks of 7, 7, 7, 7 and 2.
        const size_t piece = idatPiece == 0 ? packed.size() : idatPiece;
        for (size_t at = 0; at < packed.size(); at += piece) {
            putChunk(out, "IDAT",
                     std::vector<uint8_t>(packed.begin() + std::ptrdiff_t(at),
                                          packed.begin() +
                                              std::ptrdiff_t(std::min(packed.size(), at + piece))));
            // The zero-length IDAT goes right after the first piece, so a reader must step over
            // empty chunks in the middle of the data.
            if (emptyIdat && at == 0)
                putChunk(out, "IDAT", {});
        }
        if (textAfterImage)
            putChunk(out, "tEXt", {'A', 0, 'b'});
        putChunk(out, "IEND", {});
        return out;
    }
};

// Pixels with flat runs, soft ramps and noise, fully clear and opaque ones
// among them, so that every branch of every filter is taken.
std::vector<uint8_t> mixedPixels(uint32_t w, uint32_t h, int pixelBytes, uint32_t seed)
{
    // Seeded noise, so each case's picture is the same on every run.
    std::vector<uint8_t> out = zdtest::byteNoise(size_t(w) * h * size_t(pixelBytes), seed);
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t pixel = i / size_t(pixelBytes);
        // Pixels whose index mod 7 is 0 to 2 become a ramp of pixel * 3 plus 50 per channel,
        // giving small steps between neighbours; pixel 1, channel 2 gets 3 + 100 = 103.
        if (pixel % 7 < 3)
            out[i] = uint8_t(pixel * 3 + i % size_t(pixelBytes) * 50);
        // For RGBA, every fifth pixel's alpha is set to 255, or to 0 when the index is a multiple
        // of 10.
        if (pixelBytes == 4 && i % 4 == 3 && pixel % 5 == 0)
            out[i] = pixel % 10 == 0 ? 0 : 255;
    }
    return out;
}

// A canvas that counts its calls and hands out a freshly filled buffer each time; whole buffers
// are compared, padding included.
struct sRows {
    std::vector<uint8_t> memory;
    size_t pitch = 0;
    int calls = 0;
    // Bytes the decoder leaves unwritten keep this fill, so they must match between the two roads
    // too.
    uint8_t fill = 0xC3;

    tPngCanvas canvas()
    {
        // The lambda captures this, so the sRows must outlive every use of the canvas it returns.
        return [this](uint32_t w, uint32_t h, size_t& rowPitch) {
            ++calls;
            // Room for four bytes per pixel plus 8 bytes of padding per row, so a decoder that
            // ignores rowPitch and packs rows at w * 4 lands on the wrong bytes.
            pitch = size_t(w) * 4 + 8;
            memory.assign(pitch * h, fill);
            rowPitch = pitch;
            return memory.data();
        };
    }
};

// What libpng alone makes of the stream, the way the libpng road reads it: its
// answer and, when it read the picture, the rows.
bool libpngReads(const std::vector<uint8_t>& png, sRows& rows)
{
    return zdtest::readWithLibpng(png.data(), png.size(), rows.canvas());
}

TEST(DirectPngDecoderTest, EveryFilterPixelSizeAndSplitGivesLibpngsPixels)
{
    struct sCase {
        const char* name;
        uint32_t width, height;
        int pixelBytes;
        std::vector<uint8_t> filters;
        size_t idatPiece;
        bool emptyIdat, textAfterImage;
    };
    // The one- and two-pixel-wide cases make Sub and Paeth reach back past the left edge. Up and
    // Paeth on the first row have no row above, so they reduce to None and Sub.
    const std::vector<sCase> cases = {
        {"rgba, every filter in turn", 17, 12, 4, {0, 1, 2, 3, 4}, 0, false, false},
        {"rgb, every filter in turn", 17, 12, 3, {0, 1, 2, 3, 4}, 0, false, false},
        {"rgba paeth only, one pixel wide", 1, 9, 4, {4}, 0, false, false},
        {"rgb paeth only, two pixels wide", 2, 9, 3, {4}, 0, false, false},
        {"rgba average then sub", 33, 7, 4, {3, 1}, 0, false, false},
        {"rgba up and paeth on the first row", 5, 4, 4, {4, 2}, 0, false, false},
        {"rgba in one-byte chunks", 9, 6, 4, {4, 3, 2, 1, 0}, 1, false, false},
        {"rgb in seven-byte chunks with an empty one", 9, 6, 3, {1, 4}, 7, true, false},
        {"rgba with text after the image", 64, 16, 4, {4, 4, 1}, 100, false, true},
        {"one pixel", 1, 1, 4, {4}, 0, false, false},
    };
    // The seed advances per case, so no two cases share a picture.
    uint32_t seed = 11;
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        sHandPng hand;
        hand.width = test.width;
        hand.height = test.height;
        hand.pixelBytes = test.pixelBytes;
        hand.pixels = mixedPixels(test.width, test.height, test.pixelBytes, seed++);
        hand.filters = test.filters;
        hand.idatPiece = test.idatPiece;
        hand.emptyIdat = test.emptyIdat;
        hand.textAfterImage = test.textAfterImage;
        const std::vector<uint8_t> png = hand.bytes();
        sRows expected;
        // A hand-made file that libpng refuses would make the comparison meaningless, so the case
        // stops there.
        ASSERT_TRUE(libpngReads(png, expected));
        sRows direct;
        // The direct decoder must ask for the canvas exactly once and fill the buffer byte for
        // byte as libpng did.
        EXPECT_EQ(kPlainPngDecoded, decodeDirectPngInto(png.data(), png.size(), direct.canvas()));
        EXPECT_EQ(1, direct.calls);
        EXPECT_EQ(expected.memory, direct.memory);
        sRows plain;
        // The whole quick road must give the same pixels on the same file.
        EXPECT_EQ(kPlainPngDecoded, decodePlainPngInto(png.data(), png.size(), plain.canvas()));
        EXPECT_EQ(1, plain.calls);
        EXPECT_EQ(expected.memory, plain.memory);
    }
}

TEST(DirectPngDecoderTest, StreamsItDoesNotTakeAreReadByLibpngAsBefore)
{
    // kBeforeRows means the direct decoder refuses with kNotPlainPng without calling the canvas.
    // kAfterRows means it called the canvas once and then reports kPlainPngDamaged.
    enum eWhen { kBeforeRows, kAfterRows };
    struct sCase {
        const char* name;
        eWhen when;
        std::function<void(sHandPng&)> change;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const auto nothing = [](std::vector<uint8_t>&) {};
    const auto keep = [](sHandPng&) {};
    // The CRC of the first IDAT chunk: after signature (8), IHDR (25), tEXt (19).
    const size_t idatCrc = 8 + 25 + 19;
    // change alters the picture description before it is encoded; damage edits the finished bytes.
    const std::vector<sCase> cases = {
        {"a bad filter", kAfterRows, [](sHandPng& h) { h.badFilter = 5; }, nothing},
        {"a bad zlib checksum", kAfterRows, [](sHandPng& h) { h.badAdler = true; }, nothing},
        {"data past the last row", kAfterRows, [](sHandPng& h) { h.extraDataBytes = 3; }, nothing},
        {"rows cut short", kAfterRows, [](sHandPng& h) { h.missingDataBytes = 5; }, nothing},
        {"a bad IDAT CRC", kBeforeRows, keep,
         [idatCrc](std::vector<uint8_t>& png) {
             // idatCrc is where the first IDAT chunk starts; this reads its big-endian length
             // field.
             const uint32_t length = uint32_t(png[idatCrc]) << 24 |
                                     uint32_t(png[idatCrc + 1]) << 16 |
                                     uint32_t(png[idatCrc + 2]) << 8 | png[idatCrc + 3];
             // Skipping 4 length bytes, 4 type bytes and the payload lands on the first CRC byte,
             // and XOR 0x40 flips one of its bits.
             png[idatCrc + 8 + length] ^= 0x40;
         }},
        {"bytes after IEND", kBeforeRows, keep,
         [](std::vector<uint8_t>& png) { png.push_back(0); }},
        {"no IEND", kBeforeRows, keep,
         [](std::vector<uint8_t>& png) { png.erase(png.end() - 12, png.end()); }},
        {"a private chunk after the image", kBeforeRows, keep,
         [](std::vector<uint8_t>& png) {
             std::vector<uint8_t> chunk;
             putChunk(chunk, "prVt", {1, 2});
             // Inserted 12 bytes from the end, just ahead of the zero-length IEND chunk, so the
             // private chunk follows the image data.
             png.insert(png.end() - 12, chunk.begin(), chunk.end());
         }},
        {"IDAT again after text", kBeforeRows, [](sHandPng& h) { h.textAfterImage = true; },
         [](std::vector<uint8_t>& png) {
             std::vector<uint8_t> chunk;
             putChunk(chunk, "IDAT", {});
             // This empty IDAT lands after the tEXt that follows the image, so the IDAT chunks are
             // no longer consecutive.
             png.insert(png.end() - 12, chunk.begin(), chunk.end());
         }},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        sHandPng hand;
        hand.width = 6;
        hand.height = 5;
        // Every case starts from the same 6 by 5 RGBA picture, seed 3, with Paeth, Sub and Up
        // cycling over its rows.
        hand.pixels = mixedPixels(6, 5, 4, 3);
        hand.filters = {4, 1, 2};
        test.change(hand);
        std::vector<uint8_t> png = hand.bytes();
        test.damage(png);

        sRows direct;
        const int answer = decodeDirectPngInto(png.data(), png.size(), direct.canvas());
        EXPECT_EQ(test.when == kBeforeRows ? kNotPlainPng : kPlainPngDamaged, answer);
        EXPECT_EQ(test.when == kBeforeRows ? 0 : 1, direct.calls);

        // The whole quick road answers as libpng does, asking for rows once.
        sRows byLibpng;
        const bool libpngRead = libpngReads(png, byLibpng);
        sRows plain;
        const int plainAnswer = decodePlainPngInto(png.data(), png.size(), plain.canvas());
        // The expected answer comes from libpng alone: it read the file, so decoded; it failed
        // without asking for rows, so not plain; it failed after asking, so damaged.
        EXPECT_EQ(libpngRead            ? kPlainPngDecoded
                  : byLibpng.calls == 0 ? kNotPlainPng
                                        : kPlainPngDamaged,
                  plainAnswer);
        // The quick road asks for rows exactly as often as libpng does, even after the direct
        // attempt has filled a canvas.
        EXPECT_EQ(byLibpng.calls, plain.calls);
        if (libpngRead) {
            // Pixels are compared only when libpng read the file, since after a failure the
            // buffer's contents are not defined.
            EXPECT_EQ(byLibpng.memory, plain.memory);
        }
    }
}

// Every PNG the build's content holds decodes to the same pixels on both roads.
TEST(DirectPngDecoderTest, TheGamesPicturesGiveLibpngsPixels)
{
    const std::filesystem::path data = zdtest::builtDataDir();
    // Builds that have no generated content skip the test instead of failing it.
    if (data.empty() || !std::filesystem::exists(data))
        GTEST_SKIP() << "no built data folder";
    int direct = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> png{std::istreambuf_iterator<char>(file),
                                       std::istreambuf_iterator<char>()};
        sRows expected;
        const bool libpngRead = libpngReads(png, expected);
        sRows rows;
        const int answer = decodeDirectPngInto(png.data(), png.size(), rows.canvas());
        // Only files the direct decoder takes are compared; the ones it refuses go to libpng and
        // are not checked here.
        if (answer == kNotPlainPng)
            continue;
        // A file the direct decoder takes must also be readable by libpng.
        ASSERT_TRUE(libpngRead);
        EXPECT_EQ(kPlainPngDecoded, answer);
        EXPECT_EQ(expected.memory, rows.memory);
        ++direct;
    }
    // The content generators write plain pictures: nearly all take the road.
    EXPECT_GT(direct, 20);
}

} // namespace
