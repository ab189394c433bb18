// The row decoder's Adler-32 against zlib's own: every length around the
// sixteen-byte blocks, data long enough to need the sums reduced many times
// (all bytes 255, the largest sums), and any split into pieces.
#include "graphics/Adler32.h"
#include "support/common/ByteNoise.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <vector>

using namespace Engine;

namespace
{

uint32_t zlibAdler(const std::vector<uint8_t>& bytes)
{
    return uint32_t(adler32(adler32(0, nullptr, 0), bytes.data(), uInt(bytes.size())));
}

TEST(Adler32Test, GivesZlibsChecksumAtEveryLengthAndForLongData)
{
    for (size_t length = 0; length <= 200; ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> bytes = zdtest::byteNoise(length, uint32_t(length));
        EXPECT_EQ(adler32Update(1, bytes.data(), bytes.size()), zlibAdler(bytes));
    }
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>(1 << 20, 0xFF), zdtest::byteNoise(5552 * 3 + 17, 9),
          std::vector<uint8_t>(5552 * 16, 0xFF)}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(adler32Update(1, bytes.data(), bytes.size()), zlibAdler(bytes));
    }
}

TEST(Adler32Test, PiecesAddUpToTheWhole)
{
    const std::vector<uint8_t> bytes = zdtest::byteNoise(20000, 4);
    for (const size_t piece : {1u, 7u, 16u, 33u, 4097u, 5552u, 6000u}) {
        SCOPED_TRACE(piece);
        uint32_t adler = 1;
        for (size_t at = 0; at < bytes.size(); at += piece)
            adler = adler32Update(adler, bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(adler, zlibAdler(bytes));
    }
}

} // namespace
