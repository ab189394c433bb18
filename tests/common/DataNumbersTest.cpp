// The one way the tables take numbers from data files: a number is taken only
// inside its type's and its table's range, and a float counted as a whole
// number never leaves the int's range; and the check of whether a whole text
// is one such number.
#include "common/DataNumbers.h"
#include "TextConversions.h"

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

TEST(DataNumbers, IsNumberTextTakesOnlyTheWholeTextAsOneNumber)
{
    const struct {
        const char16_t* text;
        bool whole;
        bool number;
    } cases[] = {
        {u"0", true, true},
        {u"12", true, true},
        {u" +12 ", true, true}, // spaces around and a plus sign are allowed
        {u"\t7\r\n", true, true},
        {u"2147483647", true, true},
        {u"2147483648", true, false}, // beyond an int
        {u"99999999999999999999", true, false},
        {u"-5", true, false},
        {u"12px", true, false},
        {u"12.5", true, false},
        {u"1e3", true, false},
        {u"0x10", true, false},
        {u"5 5", true, false},
        {u"++5", true, false},
        {u"+", true, false},
        {u"", true, false},
        {u"   ", true, false},
        {u"\uFF11\uFF12", true, false}, // digits of another script
        {u"12\u00A0", true, false},     // a space the files do not use
        {u"0.5", false, true},
        {u" 3 ", false, true},
        {u"+2.5", false, true},
        {u"1e3", false, true},
        {u"-0.1", false, false},
        {u"3h", false, false},
        {u"1.5.2", false, false},
        {u"nan", false, false},
        {u"inf", false, false},
        {u"1e39", false, false}, // beyond a float
        {u"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(datanum::isNumberText(c.text, c.whole), c.number)
            << '"' << wideToUtf8(c.text) << (c.whole ? "\" as a whole number" : "\" as a number");
}
