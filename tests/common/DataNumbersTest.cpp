// The one way the tables take numbers from data files: a number is taken only
// inside its type's and its table's range, and a float counted as a whole
// number never leaves the int's range.
#include "common/DataNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(DataNumbers, ReadTakesOnlyNumbersWithinTheRange)
{
    const struct {
        const char16_t* text;
        bool taken;
        float value;
    } cases[] = {
        {u"0.5", true, 0.5f},  {u"0", true, 0.0f},     {u"1", true, 1.0f},
        {u"1.5", false, 7.0f}, {u"-0.1", false, 7.0f}, {u"nan", false, 7.0f},
        {u"inf", false, 7.0f}, {u"1e39", false, 7.0f}, {u"", false, 7.0f},
        {u"abc", false, 7.0f},
    };
    for (const auto& c : cases) {
        float value = 7.0f;
        EXPECT_EQ(datanum::read(c.text, value, 0.0f, 1.0f), c.taken);
        EXPECT_FLOAT_EQ(value, c.value);
    }
    int whole = 3;
    EXPECT_FALSE(datanum::read(u"99999999999", whole, INT_MIN, INT_MAX));
    EXPECT_EQ(whole, 3);
    EXPECT_TRUE(datanum::read(u"-4", whole, -10, 10));
    EXPECT_EQ(whole, -4);
}

TEST(DataNumbers, FitsKnowsEachTypesRange)
{
    EXPECT_TRUE(datanum::fits<int>(2147483647.0));
    EXPECT_FALSE(datanum::fits<int>(2147483648.0));
    EXPECT_FALSE(datanum::fits<int>(2e14));
    EXPECT_TRUE(datanum::fits<int>(-2147483648.0));
    EXPECT_FALSE(datanum::fits<int>(-2147483649.0));
    EXPECT_FALSE(datanum::fits<unsigned>(-1LL));
    EXPECT_FALSE(datanum::fits<float>(1e39));
    EXPECT_TRUE(datanum::fits<float>(3e38));
    EXPECT_FALSE(datanum::fits<float>(std::nan("")));
    EXPECT_FALSE(datanum::fits<double>(std::numeric_limits<double>::infinity()));
}

TEST(DataNumbers, ToIntHoldsEveryFloatToTheIntRange)
{
    EXPECT_EQ(datanum::toInt(2e14), INT_MAX);
    EXPECT_EQ(datanum::toInt(-2e14), INT_MIN);
    EXPECT_EQ(datanum::toInt(std::nan("")), 0);
    EXPECT_EQ(datanum::toInt(std::numeric_limits<double>::infinity()), INT_MAX);
    EXPECT_EQ(datanum::toInt(12.9), 12);
    EXPECT_EQ(datanum::toInt(-12.9), -12);
}
