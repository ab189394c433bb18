// zlib streams and SHA-1 digests: round trips, damaged streams, the size cap
// and the digest's text form; the game's own SHA-1 against the standard's
// examples and OpenSSL's at every length around the block size.
#include <gtest/gtest.h>

#include "net/DataCodec.h"

#include <openssl/evp.h>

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

TEST(DataCodecTest, Sha1GivesTheStandardsExamples)
{
    const std::vector<uint8_t> twoBlocks =
        codecBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    EXPECT_EQ(Engine::sha1Hex(twoBlocks.data(), twoBlocks.size()),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    const std::vector<uint8_t> million(1000000, 'a');
    EXPECT_EQ(Engine::sha1Hex(million.data(), million.size()),
              "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

std::string opensslSha1Hex(const std::vector<uint8_t>& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE] = {};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr);
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += "0123456789abcdef"[digest[i] >> 4];
        text += "0123456789abcdef"[digest[i] & 0x0f];
    }
    return text;
}

TEST(DataCodecTest, Sha1MatchesOpensslAtEveryLengthAroundTheBlocks)
{
    std::vector<uint8_t> bytes;
    uint32_t seed = 5;
    for (size_t length = 0; length <= 300; ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(Engine::sha1Hex(bytes.data(), bytes.size()), opensslSha1Hex(bytes));
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(uint8_t(seed >> 24));
    }
}

} // namespace
