/*
 * Checks the engine's global pseudo-random generator against fixed sequences. randSeed sets the
 * shared state and randNext draws a value from 0 to randMax. randomRaw, randomInt, randomFloat and
 * randomSigned each map one draw onto a range, reseeding first when given a positive seed.
 * cRandomSequence keeps its own state, which gives the same values for a seed without moving the
 * global one. Each test reseeds before its expectations because every test shares the global
 * state.
 */
#include <gtest/gtest.h>

#include "Math.h"

#include <vector>

using namespace Engine;

namespace
{

// Takes count draws in order from the global sequence, so two results compare stretches of the
// shared state.
std::vector<int> draws(int count)
{
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
        result.push_back(randNext());
    return result;
}

} // namespace

TEST(Random, ReproducesTheRuntimeSequence)
{
    randSeed(1);
    EXPECT_EQ(draws(10),
              (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
    // Zero is accepted as a seed and starts a different sequence from seed 1.
    randSeed(0);
    EXPECT_EQ(draws(3), (std::vector<int>{38, 7719, 21238}));
}

TEST(Random, PositiveSeedsReseedAndOthersKeepTheSequenceRunning)
{
    const int a = randomRaw(77);
    // A seed of 0 or below does not reseed, so b and c are the second and third draws after seed
    // 77.
    const int b = randomRaw(0);
    const int c = randomRaw(-5);
    randSeed(77);
    EXPECT_EQ(draws(3), (std::vector<int>{a, b, c}));
    EXPECT_EQ(randomRaw(77), a);

    // A float seed reseeds with its integer part, so 12.9 acts as seed 12.
    const float f1 = randomFloat(0.0f, 1.0f, 12.9f);
    randSeed(12);
    EXPECT_EQ(randomFloat(0.0f, 1.0f), f1);
    // A fractional seed above 0 reseeds with its integer part, here 0.
    const float s1 = randomSigned(0.5f);
    randSeed(0);
    EXPECT_EQ(randomSigned(), s1);
}

TEST(Random, RangesFollowTheFormulas)
{
    randSeed(1);
    // 41 % 10, 18467 % 10, 6334 % 10 ...
    EXPECT_EQ(randomInt(0, 10), 1);
    EXPECT_EQ(randomInt(0, 10), 7);
    EXPECT_EQ(randomInt(5, 15), 9);
    // The fourth draw after seed 1 is 26500, and 26500 % 6 = 4, so the result is -3 + 4 = 1.
    EXPECT_EQ(randomInt(-3, 3), -3 + 26500 % 6);

    randSeed(1);
    // The float is draw * (max - min) / 32767 + min, so 41 maps to just above 2.
    EXPECT_EQ(randomFloat(2.0f, 4.0f), 41.0f * 2.0f / 32767.0f + 2.0f);
    EXPECT_EQ(randomSigned(), 18467.0f * 2.0f / 32767.0f - 1.0f);

    randSeed(5);
    for (int i = 0; i < 20000; ++i) {
        const int n = randomInt(0, 10);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 10);
        const float f = randomFloat(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(Random, ExtremeDrawsReachBothEnds)
{
    // Find seeds whose first draw is 0 and 32767 to check the closed float range.
    int lowSeed = -1;
    int highSeed = -1;
    // Scans seeds for a first draw of 0 and one of randMax. The bound ends the scan, and the
    // asserts then fail if either was never found.
    for (int seed = 1; seed < 2000000 && (lowSeed < 0 || highSeed < 0); ++seed) {
        randSeed(static_cast<uint32_t>(seed));
        const int d = randNext();
        if (d == 0 && lowSeed < 0)
            lowSeed = seed;
        if (d == randMax && highSeed < 0)
            highSeed = seed;
    }
    ASSERT_GT(lowSeed, 0);
    ASSERT_GT(highSeed, 0);
    EXPECT_EQ(randomFloat(0.0f, 1.0f, static_cast<float>(highSeed)), 1.0f);
    EXPECT_EQ(randomFloat(0.0f, 1.0f, static_cast<float>(lowSeed)), 0.0f);
    EXPECT_EQ(randomSigned(static_cast<float>(highSeed)), 1.0f);
    EXPECT_EQ(randomSigned(static_cast<float>(lowSeed)), -1.0f);
    // The randMax draw 32767 gives 32767 % 10 = 7.
    EXPECT_EQ(randomInt(0, 10, highSeed), 7);
}

TEST(Random, DegenerateAndWideIntRanges)
{
    randSeed(1);
    EXPECT_EQ(randomInt(4, 4), 4);
    // The draw is still taken, so the sequence moves on as for any other call.
    EXPECT_EQ(randNext(), 18467);
    randSeed(1);
    // With the widest range the result is INT32_MIN plus the unchanged first draw, 41.
    EXPECT_EQ(randomInt(INT32_MIN, INT32_MAX), INT32_MIN + 41);
    // With max below min the signed remainder keeps the draw's sign.
    randSeed(1);
    // 41 % -10 is 1 in C++, so the result is 11, above both bounds.
    EXPECT_EQ(randomInt(10, 0), 10 + 41 % -10);
}

TEST(Random, ASequenceOfItsOwnFollowsTheRuntimeSequenceAndLeavesTheGlobalOneAlone)
{
    randSeed(5);
    const std::vector<int> global = draws(3);
    randSeed(5);
    // Seeded with 1, the sequence gives the seed-1 values even though the global state was set to
    // 5. The global draws taken afterwards still match those taken before it.
    cRandomSequence own(1);
    std::vector<int> ownDraws;
    for (int i = 0; i < 4; ++i)
        ownDraws.push_back(own.next());
    EXPECT_EQ(ownDraws, (std::vector<int>{41, 18467, 6334, 26500}));
    EXPECT_EQ(draws(3), global);

    cRandomSequence ranged(1);
    // below returns next() % n for a positive n. For 0 and below it returns 0 but still consumes
    // the draws 18467 and 6334.
    EXPECT_EQ(ranged.below(10), 41 % 10);
    EXPECT_EQ(ranged.below(0), 0);
    EXPECT_EQ(ranged.below(-4), 0);
    // The draws for counts of 0 and below are still taken.
    EXPECT_EQ(ranged.next(), 26500);
}
