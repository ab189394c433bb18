// zlib streams and SHA-1 digests: round trips, damaged streams, the size cap
// and the digest's text form.
#include <gtest/gtest.h>

#include "net/DataCodec.h"

#include <string>
#include <vector>

namespace
{

std::vector<uint8_t> codecBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(DataCodecTest, DeflatedDataInflatesBackWholeIncludingLargeAndEmptyInputs)
{
    std::string large;
    for (int i = 0; i < 300000; ++i)
        large += static_cast<char>('a' + (i % 26 * 7 + i / 977) % 26);
    for (const std::string& text : {std::string(), std::string("xy"), large}) {
        const std::vector<uint8_t> input = codecBytes(text);
        std::vector<uint8_t> packed;
        ASSERT_TRUE(Engine::deflateZlib(input.data(), input.size(), packed));
        // A zlib header: deflate with a 32 KiB window, then a check value.
        ASSERT_GE(packed.size(), 6u);
        EXPECT_EQ(packed[0], 0x78);
        std::vector<uint8_t> unpacked;
        ASSERT_TRUE(Engine::inflateZlib(packed.data(), packed.size(), unpacked, 1 << 20));
        EXPECT_EQ(unpacked, input);
    }
}

TEST(DataCodecTest, DamagedTruncatedPaddedOrOversizedStreamsAreRefused)
{
    const std::vector<uint8_t> input = codecBytes(std::string(5000, 'q') + "tail");
    std::vector<uint8_t> packed;
    ASSERT_TRUE(Engine::deflateZlib(input.data(), input.size(), packed));
    std::vector<uint8_t> out{1, 2, 3};

    std::vector<uint8_t> truncated(packed.begin(), packed.end() - 3);
    EXPECT_FALSE(Engine::inflateZlib(truncated.data(), truncated.size(), out, 1 << 20));
    EXPECT_TRUE(out.empty());

    std::vector<uint8_t> padded = packed;
    padded.push_back(0);
    EXPECT_FALSE(Engine::inflateZlib(padded.data(), padded.size(), out, 1 << 20));

    std::vector<uint8_t> damaged = packed;
    damaged[damaged.size() / 2] ^= 0x5a;
    EXPECT_FALSE(Engine::inflateZlib(damaged.data(), damaged.size(), out, 1 << 20));

    EXPECT_FALSE(Engine::inflateZlib(packed.data(), packed.size(), out, input.size() - 1));
    EXPECT_TRUE(Engine::inflateZlib(packed.data(), packed.size(), out, input.size()));
}

TEST(DataCodecTest, Sha1IsFortyLowerCaseHexDigits)
{
    const std::vector<uint8_t> abc = codecBytes("abc");
    EXPECT_EQ(Engine::sha1Hex(abc.data(), abc.size()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Engine::sha1Hex(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

} // namespace
