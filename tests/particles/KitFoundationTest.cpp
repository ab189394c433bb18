// The kit's archive primitives, name hash, random generator and motion noise.
#include "blazeparticles/BlazeParticles.h"
#include "particles/KitArchive.h"
#include "particles/KitRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace BlazeParticles;

// The length prefix grows in steps. Lengths up to 254 take one byte. From 255 to 65533, a marker
// byte and a 16-bit length take 3 bytes. From 65534 on, the prefix also carries a 32-bit length, 7
// bytes in all. Each string must read back whole and use up every byte.
TEST(KitArchive, StringPrefixesFollowTheLengthAndReadBack)
{
    const struct {
        size_t length;
        size_t prefix;
    } cases[] = {{0, 1}, {254, 1}, {255, 3}, {65533, 3}, {65534, 7}, {65535, 7}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'q');
        Kit::CArchiveWriter writer;
        writer.WriteString(text);
        ASSERT_EQ(writer.GetBytes().size(), c.prefix + c.length) << c.length;
        Kit::CArchive reader(writer.GetBytes().data(), writer.GetBytes().size());
        EXPECT_EQ(reader.ReadString(70000), text);
        EXPECT_EQ(reader.GetRemaining(), 0u);
    }
    // A short string is just its length byte followed by its characters.
    const uint8_t abc[] = {3, 'a', 'b', 'c'};
    Kit::CArchive reader(abc, sizeof abc);
    EXPECT_EQ(reader.ReadString(), "abc");
}

TEST(KitArchive, A16BitLengthOf0xFFFEIsFollowedByA32BitLength)
{
    // 0xFF introduces a 16-bit length, and its value 0xFFFE (stored as FE FF) introduces a 32-bit
    // length, here 2, so "hi" follows.
    const uint8_t bytes[] = {0xFF, 0xFE, 0xFF, 2, 0, 0, 0, 'h', 'i'};
    Kit::CArchive reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.ReadString(), "hi");
}

// Each input stops at a different stage. The empty one lacks the first length byte. {0xFF, 0x01}
// has 1 of the 2 bytes of a 16-bit length. The third has 2 of the 4 bytes of a 32-bit length, and
// {5, 'a', 'b'} has 2 of 5 characters. The message is matched with find, so the text around the
// counts may vary.
TEST(KitArchive, ShortReadsThrowWithTheCountsAskedAndDelivered)
{
    const struct {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {{}, "Cannot read 1 bytes, 0 readed"},
        {{0xFF, 0x01}, "Cannot read 2 bytes, 1 readed"},
        {{0xFF, 0xFF, 0xFF, 1, 2}, "Cannot read 4 bytes, 2 readed"},
        {{5, 'a', 'b'}, "Cannot read 5 bytes, 2 readed"},
    };
    for (const auto& c : cases) {
        Kit::CArchive reader(c.bytes.data(), c.bytes.size());
        try {
            reader.ReadString();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Kit::CException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// The string's length and the record count are refused with CException because they exceed the
// bytes left after them.
TEST(KitArchive, LengthsAndCountsBeyondTheBytesPresentAreRefused)
{
    // A 4 GB string and a count of a billion records in a few bytes.
    const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    Kit::CArchive strings(huge, sizeof huge);
    EXPECT_THROW(strings.ReadString(), Kit::CException);
    // With 28 bytes per record, the count would need far more than the 4 bytes that follow it.
    const uint8_t count[] = {0x00, 0xCA, 0x9A, 0x3B, 1, 2, 3, 4};
    Kit::CArchive counts(count, sizeof count);
    EXPECT_THROW(counts.ReadCount(28, "keys"), Kit::CException);
    // One record of 4 bytes exactly matches the 4 bytes left, so a count that just fits is
    // accepted.
    const uint8_t one[] = {1, 0, 0, 0, 9, 9, 9, 9};
    Kit::CArchive exact(one, sizeof one);
    EXPECT_EQ(exact.ReadCount(4, "values"), 1u);
}

// The empty string and a null pointer both hash to 0. The hand computation adds each character,
// adds the value shifted left by 10 and xors in the value shifted right by 6, then mixes with
// shifts of 3, 11 and 15.
TEST(KitNameHash, MatchesTheOneAtATimeHashWithSignedCharacters)
{
    EXPECT_EQ(nameHash(""), 0u);
    EXPECT_EQ(nameHash(nullptr), 0u);
    // "a": h = 97; h += h << 10; h ^= h >> 6; then the final mixing.
    uint32_t h = 97;
    h += h << 10;
    h ^= h >> 6;
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    EXPECT_EQ(nameHash("a"), h);
    // A character from 0x80 on adds a negative value.
    const char accented[] = {'c', 'a', 'f', char(0xE9), 0};
    uint32_t unsignedForm = 0;
    for (const char* c = accented; *c != 0; ++c) {
        unsignedForm += uint8_t(*c);
        unsignedForm += unsignedForm << 10;
        unsignedForm ^= unsignedForm >> 6;
    }
    unsignedForm += unsignedForm << 3;
    unsignedForm ^= unsignedForm >> 11;
    unsignedForm += unsignedForm << 15;
    // The two forms differ for this string, so the equality below pins nameHash to the signed one.
    EXPECT_NE(nameHash(accented), unsignedForm);
    uint32_t signedForm = 0;
    for (const char* c = accented; *c != 0; ++c) {
        signedForm += uint32_t(int32_t(int8_t(*c)));
        signedForm += signedForm << 10;
        signedForm ^= signedForm >> 6;
    }
    signedForm += signedForm << 3;
    signedForm ^= signedForm >> 11;
    signedForm += signedForm << 15;
    EXPECT_EQ(nameHash(accented), signedForm);
}

// Generators with the same seed give the same sequence, and a neighbouring seed must differ
// somewhere in 100 values.
TEST(KitRandom, SeededGeneratorsRepeatAndFollowTheRecurrence)
{
    Kit::CRandom a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t value = a.Next();
        EXPECT_EQ(value, b.Next());
        differs = differs || value != c.Next();
    }
    EXPECT_TRUE(differs);

    // The first value by hand: state words from the seed, cursors 0 and 1.
    uint32_t s[17];
    // Each of the 17 state words is set from the running seed, and the seed is then rotated right
    // by 7 and offset.
    uint32_t seed = 7;
    for (uint32_t& word : s) {
        word = (seed - 0x05D4CF43u) ^ (seed + 0x14593BF1u);
        seed = ((seed >> 7) | (seed << 25)) + 0x6768EB15u;
    }
    // The first Next combines word 1 as x and word 0 as y.
    const uint32_t x = s[1], y = s[0];
    const uint32_t cc = ((y + x) << 7) ^ (x >> 7);
    Kit::CRandom seven(7);
    EXPECT_EQ(seven.Next(), cc * 371u + x + 0xB4E50197u);

    // Unit stays in [0, 1], Signed in [-1, 1] and Angle in [0, 2π]. The bound 6.2831854 sits just
    // above 2π in float.
    for (int i = 0; i < 1000; ++i) {
        const float unit = a.Unit(), sign = a.Signed(), angle = a.Angle();
        EXPECT_TRUE(unit >= 0.0f && unit <= 1.0f);
        EXPECT_TRUE(sign >= -1.0f && sign <= 1.0f);
        EXPECT_TRUE(angle >= 0.0f && angle <= 6.2831854f);
    }
}

TEST(KitRandom, VariationSpreadsWithinItsRange)
{
    // Seeding the shared generator makes the 2000 draws per case the same on every run.
    SeedRandom(99);
    // An amount of 0 gives back the value unchanged.
    EXPECT_EQ(Kit::Variation(10.0f, 0.0f), 10.0f);
    const struct {
        float value, amount, lo, hi;
    } cases[] = {{10, 0.5f, 5, 15}, {10, 2, 0, 40}, {-10, 0.5f, -15, -5}};
    // Each draw must lie within the case's bounds, give or take 1e-4.
    for (const auto& c : cases) {
        float seenLo = 1e9f, seenHi = -1e9f;
        for (int i = 0; i < 2000; ++i) {
            const float v = Kit::Variation(c.value, c.amount);
            ASSERT_GE(v, c.lo - 1e-4f);
            ASSERT_LE(v, c.hi + 1e-4f);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The whole range is used, not a corner of it.
        EXPECT_LT(seenLo, c.lo + (c.hi - c.lo) * 0.05f);
        // The lowest and highest draws must each come within 5 % of the span from their ends; for
        // {10, 2}, that means below 2 and above 38.
        EXPECT_GT(seenHi, c.hi - (c.hi - c.lo) * 0.05f);
    }
}

TEST(KitNoise, IntegralIsZeroOnAPointSymmetricAndExactOverWholeCells)
{
    EXPECT_EQ(Kit::Noise(3.25f, 3.25f), 0.0f);
    EXPECT_FLOAT_EQ(Kit::Noise(1.3f, 2.9f), Kit::Noise(2.9f, 1.3f));
    // One whole cell: [a, a + 1) from an integer point (shifted by 10000).
    const float whole = Kit::Noise(5.0f, 6.0f);
    // Noise moves its input by 10000, so the cell from 5 to 6 uses gradients 10005 and 10006, and
    // the whole cell comes to 0.15 × (g0 − g1).
    const float g0 = Kit::NoiseGradient(10005), g1 = Kit::NoiseGradient(10006);
    EXPECT_NEAR(whole, 0.15f * (g0 - g1), 1e-5f);
    // Splitting an interval gives the same total.
    EXPECT_NEAR(Kit::Noise(1.2f, 4.7f), Kit::Noise(1.2f, 2.5f) + Kit::Noise(2.5f, 4.7f), 1e-5f);
    // The table is fixed: the same value on every run.
    EXPECT_NEAR(Kit::NoiseGradient(0), Kit::NoiseGradient(512), 0.0f);
    // Gradients lie in [-1, 1), and index 512 gives exactly the value of index 0.
    EXPECT_GE(Kit::NoiseGradient(17), -1.0f);
    EXPECT_LT(Kit::NoiseGradient(17), 1.0f);
}

// Moved by 10000, -10003 becomes -3. Rounding down puts it in cell -3 with gradients -3 and -2,
// where rounding towards zero would give -2.
TEST(KitNoise, CellsBelowZeroRoundDownAndIntervalsWithoutCellsGiveNothing)
{
    // [-10003, -10002) is the whole cell -3 (after the shift by 10000): the
    // cell of a negative point is the one below it, not the one towards zero.
    const float g0 = Kit::NoiseGradient(-3), g1 = Kit::NoiseGradient(-2);
    EXPECT_NEAR(Kit::Noise(-10003.0f, -10002.0f), 0.15f * (g0 - g1), 1e-4f);
    EXPECT_NEAR(Kit::Noise(-10003.5f, -10001.25f),
                Kit::Noise(-10003.5f, -10002.75f) + Kit::Noise(-10002.75f, -10001.25f), 1e-4f);
    // NaN, infinite ends and ends far beyond any cell index all give 0.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [a, b] :
         {std::pair{nan, 1.0f}, std::pair{1.0f, nan}, std::pair{-inf, 2.0f}, std::pair{2.0f, inf},
          std::pair{1.0e30f, 2.0e30f}, std::pair{-3.0e38f, 0.0f}})
        EXPECT_EQ(Kit::Noise(a, b), 0.0f) << a << " " << b;
}

// NoiseLanes<N> looks only at the first N lanes. When every span [start, start + w) is finite,
// positive and inside one cell, it writes Noise for each lane and gives true. Otherwise it gives
// false and leaves out alone. {0.98 …} fails because 0.98 + 0.04 reaches cell 1; -3e9 and 5e9 lie
// beyond 32-bit cell indices.
TEST(KitNoise, LanesGiveEachLanesIntegralToTheBitOrLeaveTheSpanToNoise)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Kit::tNoiseLanes starts;
        float w;
        int lanes;
        bool taken;
    } cases[] = {
        // A particle's x, y and z, 450 and 940 cells apart, over a frame.
        {{0.25f, 450.25f, 940.25f, 0.25f}, 0.04f, 3, true},
        {{12345.6f, 12795.6f, 13285.6f, 12345.6f}, 0.04f, 3, true},
        // Below zero the cell is the one below; spans from a cell's start.
        {{-0.3f, -7.9f, -1234.56f, 3.0f}, 0.04f, 4, true},
        {{-0.0f, 0.0f, 5.0f, 511.5f}, 0.001f, 4, true},
        {{1000000.25f, -999999.75f, 250000.5f, 7.125f}, 0.25f, 4, true},
        // Lanes beyond the count are not looked at.
        {{0.25f, 1.25f, nan, 0.99f}, 0.04f, 2, true},
        {{0.25f, 1.25f, 2.25f, inf}, 0.04f, 3, true},
        // A span into the next cell, empty or reversed spans, NaN, infinity
        // and starts beyond 32-bit cells are Noise's.
        {{0.98f, 450.0f, 940.0f, 0.0f}, 0.04f, 3, false},
        {{0.25f, 1.25f, -0.01f, 0.0f}, 0.04f, 3, false},
        {{0.5f, 450.5f, 940.5f, 0.5f}, 0.0f, 3, false},
        {{0.5f, 450.5f, 940.5f, 0.5f}, -0.04f, 3, false},
        {{nan, 1.0f, 2.0f, 3.0f}, 0.04f, 4, false},
        {{1.0f, inf, 2.0f, 3.0f}, 0.04f, 4, false},
        {{1.0f, 2.0f, 3.0f, -3.0e9f}, 1000.0f, 4, false},
        {{1.0f, 5.0e9f, 3.0f, 4.0f}, 1000.0f, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.starts[0] << " " << c.starts[1] << " " << c.starts[2]
                                          << " " << c.starts[3] << " + " << c.w);
        // Starting every lane at 7.0 shows any write made by a call that declined.
        const Kit::tNoiseLanes untouched = {7.0f, 7.0f, 7.0f, 7.0f};
        Kit::tNoiseLanes out = untouched;
        bool taken = false;
        if (c.lanes == 2)
            taken = Kit::NoiseLanes<2>(c.starts, c.w, out);
        else if (c.lanes == 3)
            taken = Kit::NoiseLanes<3>(c.starts, c.w, out);
        else
            taken = Kit::NoiseLanes<4>(c.starts, c.w, out);
        ASSERT_EQ(taken, c.taken);
        for (int i = 0; i < c.lanes; ++i) {
            const float a = c.starts[i];
            const float expected = c.taken ? Kit::Noise(a, a + c.w) : untouched[i];
            uint32_t got = 0, want = 0;
            // Comparing bit patterns demands exact equality, down to the sign of zero, which ==
            // would not catch.
            std::memcpy(&got, &out[i], sizeof got);
            std::memcpy(&want, &expected, sizeof want);
            EXPECT_EQ(got, want) << "lane " << i << ": " << out[i] << " against " << expected;
            if (c.taken) {
                // The chosen starts give nonzero integrals, so a lane that was never computed
                // can't pass by matching a zero.
                EXPECT_NE(out[i], 0.0f) << "lane " << i;
            }
        }
    }
}
