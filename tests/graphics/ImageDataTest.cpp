// Sniffing image bytes and the RAW container's pixel layouts.
#include "graphics/ImageData.h"
#include "support/graphics/ImageTestPictures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;
using namespace Engine::platform::gpu;

namespace
{

// A signature alone is not always enough. RAW needs at least one byte after its three letters, and
// the PNG and JNG checks read all four signature bytes. "PVR!" at offset 44 counts only when the
// data is at least 49 bytes long. A null pointer is refused whatever length is given.
TEST(ImageDataTest, IsImageDataNeedsMoreThanTheSignature)
{
    struct sCase {
        const char* name;
        std::vector<uint8_t> bytes;
        bool expected;
    };
    std::vector<uint8_t> pvr48(48, 0), pvr49(49, 0);
    std::memcpy(pvr48.data() + 44, "PVR!", 4);
    std::memcpy(pvr49.data() + 44, "PVR!", 4);
    const sCase cases[] = {
        {"RAW alone", {'R', 'A', 'W'}, false},      {"RAW and one byte", {'R', 'A', 'W', 0}, true},
        {"PNG", {0x89, 0x50, 0x4E, 0x47}, true},    {"PNG-like", {0x89, 0x50, 0x4E, 0x00}, false},
        {"JNG", {0x8B, 0x4A, 0x4E, 0x47}, true},    {"JPEG", {0xFF, 0xD8, 0, 0}, true},
        {"PVR in 48 bytes", pvr48, false},          {"PVR in 49 bytes", pvr49, true},
        {"text", {'<', 'h', 't', 'm', 'l'}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, isImageData(c.bytes.data(), int(c.bytes.size()))) << c.name;
    EXPECT_FALSE(isImageData(nullptr, 10));
}

// Unlike isImageData, sniffImage takes three PNG signature bytes as enough, so a wrong fourth byte
// still yields Png. Two bytes of "RAW" are Unknown.
TEST(ImageDataTest, TextureCreationSniffsPngByThreeBytes)
{
    const uint8_t pngLike[] = {0x89, 0x50, 0x4E, 0x00, 1, 2};
    EXPECT_EQ(eImageKind::Png, sniffImage(pngLike, sizeof pngLike));
    const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    EXPECT_EQ(eImageKind::Jpeg, sniffImage(jpeg, sizeof jpeg));
    const uint8_t shortRaw[] = {'R', 'A'};
    EXPECT_EQ(eImageKind::Unknown, sniffImage(shortRaw, sizeof shortRaw));
}

// Each RAW kind is decoded as a single row. Kinds 0 and 5 both become A8R8G8B8 with the first and
// third bytes of each pixel swapped, and kinds 1 and 3 keep their 16-bit values. Kind 2 turns the
// little-endian 0xABCD into 0xDABC, moving the lowest four bits to the top.
TEST(ImageDataTest, RawFormatsBecomeTexels)
{
    struct sCase {
        uint8_t kind;
        uint16_t width;
        std::vector<uint8_t> stored;
        uint32_t format;
        std::vector<uint8_t> texels;
    };
    const sCase cases[] = {
        {0, 2, {1, 2, 3, 4, 5, 6, 7, 8}, kFormatA8R8G8B8, {3, 2, 1, 4, 7, 6, 5, 8}},
        {5, 2, {1, 2, 3, 4, 5, 6, 7, 8}, kFormatA8R8G8B8, {3, 2, 1, 4, 7, 6, 5, 8}},
        {1, 1, {0x34, 0x12}, kFormatR5G6B5, {0x34, 0x12}},
        {2, 1, {0xCD, 0xAB}, kFormatA4R4G4B4, {0xBC, 0xDA}},
        {3, 1, {0x34, 0x92}, kFormatA1R5G5B5, {0x34, 0x92}},
    };
    for (const auto& c : cases) {
        auto bytes = testPictures::raw(c.kind, c.width, 1, c.stored);
        // A copy kept to check that decoding leaves the input bytes unchanged.
        auto original = bytes;
        sDecodedImage image;
        ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), image)) << int(c.kind);
        EXPECT_EQ(c.width, image.width);
        EXPECT_EQ(1u, image.height);
        EXPECT_EQ(c.format, image.format) << int(c.kind);
        EXPECT_EQ(c.texels, image.texels) << int(c.kind);
        EXPECT_EQ(original, bytes) << "the caller's bytes were changed";
    }
}

} // namespace
