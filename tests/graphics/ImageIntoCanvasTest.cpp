// Decoding straight into rows the caller provides: the rows hold the same
// texels the decoders give on their own, whatever the pitch, and a caller
// without room makes the decode fail without blaming the picture.
#include "graphics/ImageData.h"
#include "graphics/ImageDecoding.h"
#include "graphics/PngWriter.h"
#include "support/graphics/ImageTestPictures.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Engine;

namespace
{

// Rows wider than the picture, with the padding marked so that a write past a
// row's end shows. The picture's part starts as fill: a texture's fresh memory
// is not cleared, so no decoder may count on zero there.
struct sPaddedCanvas {
    uint8_t fill = 0;
    std::vector<uint8_t> memory;
    size_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    int calls = 0;

    tTexelCanvas canvas()
    {
        return [this](uint32_t w, uint32_t h, uint32_t f, size_t& rowPitch) {
            ++calls;
            width = w;
            height = h;
            format = f;
            pitch = size_t(w) * platform::gpu::bytesPerPixel(f) + 12;
            memory.assign(pitch * h, fill);
            for (uint32_t y = 0; y < h; ++y)
                std::fill_n(memory.begin() + std::ptrdiff_t(y * pitch + pitch - 12), 12, 0xEE);
            rowPitch = pitch;
            return memory.data();
        };
    }

    // The rows without their padding, checking the padding stayed untouched.
    std::vector<uint8_t> packed() const
    {
        std::vector<uint8_t> out;
        const size_t rowBytes = pitch - 12;
        for (uint32_t y = 0; y < height; ++y) {
            const auto row = memory.begin() + std::ptrdiff_t(y * pitch);
            out.insert(out.end(), row, row + std::ptrdiff_t(rowBytes));
            for (size_t i = rowBytes; i < pitch; ++i)
                EXPECT_EQ(0xEE, memory[y * pitch + i]) << "row " << y;
        }
        return out;
    }
};

std::vector<uint8_t> gradientPng(uint32_t w, uint32_t h)
{
    std::vector<uint8_t> bgra;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            bgra.insert(bgra.end(), {uint8_t(x * 40), uint8_t(y * 30), uint8_t(x + y),
                                     uint8_t(x == 1 ? 0 : 100 + y)});
    return encodePng(bgra.data(), w, h);
}

// The same PNG with a private chunk after its header: a chunk the libpng road
// does not know, so libmng decodes it, ignoring the chunk.
std::vector<uint8_t> withPrivateChunk(const std::vector<uint8_t>& png)
{
    std::vector<uint8_t> chunk = {0, 0, 0, 1, 'p', 'r', 'V', 't', 7};
    const uLong crc = crc32(0, chunk.data() + 4, 5);
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(uint8_t(crc >> shift));
    // Signature and header chunk: 8 + 25 bytes.
    const auto afterHeader = png.begin() + std::min<std::ptrdiff_t>(33, std::ptrdiff_t(png.size()));
    std::vector<uint8_t> out;
    out.insert(out.end(), png.begin(), afterHeader);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), afterHeader, png.end());
    return out;
}

TEST(ImageIntoCanvasTest, LibpngGivesThePixelsLibmngGives)
{
    std::vector<uint8_t> noisy;
    uint32_t seed = 7;
    for (int i = 0; i < 37 * 11 * 4; ++i) {
        seed = seed * 1103515245u + 12345u;
        noisy.push_back(uint8_t(seed >> 16));
    }
    // Every fourth byte 0 or 255 in places, so clear and opaque pixels are among them.
    for (size_t i = 3; i < noisy.size(); i += 12)
        noisy[i] = 0;
    for (size_t i = 7; i < noisy.size(); i += 12)
        noisy[i] = 255;
    const std::vector<std::vector<uint8_t>> pictures = {
        gradientPng(5, 3), encodePng(noisy.data(), 37, 11),
        testPictures::solidPng(6, 6, 10, 20, 30, 0)};
    for (const auto& png : pictures) {
        const auto other = withPrivateChunk(png);
        uint32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        std::vector<uint8_t> quick, thorough;
        decodePngFamily(png.data(), png.size(), w1, h1, quick);
        decodePngFamily(other.data(), other.size(), w2, h2, thorough);
        EXPECT_EQ(w2, w1);
        EXPECT_EQ(h2, h1);
        EXPECT_EQ(thorough, quick);
    }
}

TEST(ImageIntoCanvasTest, OnlyPlainPngsTakeTheLibpngRoad)
{
    const auto png = gradientPng(3, 2);
    std::vector<uint8_t> rows;
    const tPngCanvas canvas = [&](uint32_t w, uint32_t h, size_t& pitch) {
        pitch = size_t(w) * 4;
        rows.assign(pitch * h, 0);
        return rows.data();
    };
    EXPECT_EQ(kPlainPngDecoded, decodePlainPngInto(png.data(), png.size(), canvas));
    EXPECT_EQ(24u, rows.size());
    rows.clear();
    const auto other = withPrivateChunk(png);
    EXPECT_EQ(kNotPlainPng, decodePlainPngInto(other.data(), other.size(), canvas));
    EXPECT_TRUE(rows.empty());
    const tPngCanvas none = [](uint32_t, uint32_t, size_t&) -> uint8_t* { return nullptr; };
    EXPECT_EQ(kPlainPngNoRoom, decodePlainPngInto(png.data(), png.size(), none));
}

TEST(ImageIntoCanvasTest, EveryKindLandsInTheRowsAsDecodeImageGivesIt)
{
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> pictures = {
        {"png with alpha", gradientPng(5, 3)},
        {"png with alpha through libmng", withPrivateChunk(gradientPng(5, 3))},
        {"jpeg", testPictures::solidJpeg(9, 4, 200, 100, 50)},
        {"raw 565", testPictures::raw(1, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const auto& [name, bytes] : pictures)
        for (const uint8_t fill : {0x00, 0xA5}) {
            SCOPED_TRACE(std::string(name) + ", rows starting as " + std::to_string(fill));
            sDecodedImage expected;
            ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), expected));
            sPaddedCanvas target;
            target.fill = fill;
            sDecodedImage out;
            ASSERT_TRUE(decodeImageInto(bytes.data(), bytes.size(), target.canvas(), out));
            EXPECT_EQ(1, target.calls);
            EXPECT_EQ(expected.width, out.width);
            EXPECT_EQ(expected.height, out.height);
            EXPECT_EQ(expected.format, target.format);
            EXPECT_EQ(expected.texels, target.packed());
        }
}

TEST(ImageIntoCanvasTest, ACanvasWithoutRoomFailsWithoutBlamingThePicture)
{
    for (const auto& bytes : {gradientPng(4, 2), testPictures::raw(0, 1, 1, {1, 2, 3, 4})}) {
        sDecodedImage out;
        const tTexelCanvas none = [](uint32_t, uint32_t, uint32_t, size_t&) -> uint8_t* {
            return nullptr;
        };
        EXPECT_FALSE(decodeImageInto(bytes.data(), bytes.size(), none, out));
        EXPECT_NE(0u, out.width);
        EXPECT_TRUE(lastImageProblem().empty()) << lastImageProblem();
    }
}

TEST(ImageIntoCanvasTest, BytesThatAreNoPictureNeverAskForRows)
{
    const std::vector<uint8_t> cut = [] {
        auto png = testPictures::solidPng(4, 4, 1, 2, 3, 4);
        return std::vector<uint8_t>(png.begin(), png.begin() + 30);
    }();
    for (const auto& bytes : {cut, std::vector<uint8_t>{'n', 'o', 'p', 'e', 0, 0}}) {
        sPaddedCanvas target;
        sDecodedImage out;
        EXPECT_FALSE(decodeImageInto(bytes.data(), bytes.size(), target.canvas(), out));
        EXPECT_EQ(0, target.calls);
        EXPECT_EQ(0u, out.width);
        EXPECT_FALSE(lastImageProblem().empty());
    }
}

} // namespace
