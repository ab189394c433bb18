/*
 * Checks cColor: unpacking an ARGB integer into float channels scaled by 0.003921569, and packing
 * back with clamping and half-up rounding. It also covers setRgb and unclamped channel arithmetic.
 */
#include <gtest/gtest.h>

#include "Math.h"

using namespace Engine;

TEST(Color, UnpacksAndPacksArgb)
{
    const cColor c(0x80FF0000u);
    // Exactly 255 times the stored scale, which is only near 1.
    EXPECT_EQ(c.r, 255.0f * 0.003921569f);
    EXPECT_NEAR(c.r, 1.0f, 1e-6f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 0.50196f, 1e-5f);
    EXPECT_EQ(c.toArgb(), 0x80FF0000u);
    EXPECT_EQ(c.getArgb(), 0x80FF0000u);
    for (uint32_t v : {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x01FE7F80u})
        EXPECT_EQ(cColor(v).toArgb(), v) << std::hex << v;
}

TEST(Color, PackingClampsAndRoundsHalfUp)
{
    // 1.5 clamps to FF and -0.2 to 00; 0.5 × 255 = 127.5 rounds up to 0x80.
    EXPECT_EQ(cColor(1.5f, -0.2f, 0.5f, 1.0f).toArgb(), 0xFFFF0080u);
    // 0.1 × 255 = 25.5 gives 0x1A and 0.3 × 255 = 76.5 gives 0x4D; toAbgr swaps the red and blue
    // bytes.
    EXPECT_EQ(cColor(0.1f, 0.2f, 0.3f, 0.4f).toAbgr(), 0x664D331Au);
    EXPECT_EQ(cColor(0.1f, 0.2f, 0.3f, 0.4f).toArgb(), 0x661A334Du);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN channel packs as 0.
    EXPECT_EQ(cColor(nan, 0.0f, 0.0f, 1.0f).toArgb(), 0xFF000000u);
}

TEST(Color, SetRgbKeepsAlpha)
{
    cColor c(0.0f, 0.0f, 0.0f, 0.25f);
    c.setRgb(0x00FF8000u);
    EXPECT_EQ(c.toArgb(), 0x40FF8000u);
    // The argument's top byte is ignored.
    c.setRgb(0xAB000000u);
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_EQ(c.a, 0.25f);
}

TEST(Color, ArithmeticIncludesAlphaWithoutClamping)
{
    // 0.8 × 2 + 0.5 = 2.1 stays above 1.
    const cColor c = cColor(0.5f, 0.25f, 1.0f, 0.8f) * 2.0f + cColor(0.0f, 0.5f, 0.0f, 0.5f);
    EXPECT_EQ(c, cColor(1.0f, 1.0f, 2.0f, 2.1f));
}
