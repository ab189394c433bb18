// Number and word lists read from text.
#include "system/ValueLists.h"

#include <gtest/gtest.h>

TEST(ValueLists, FloatsUlongsAndWords)
{
    std::vector<float> floats;
    parseFloatVector(floats, u"  1 2.5 3  ");
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 2.5f, 3.0f}));
    floats.clear();
    // A word that is not a number still adds an entry, read as zero, so "1 a" gives two values
    // instead of stopping at the bad word.
    parseFloatVector(floats, u"1 a");
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 0.0f}));
    // Text of only spaces adds nothing and leaves the value already in the vector where it was.
    floats = {9.0f};
    parseFloatVector(floats, u"    ");
    EXPECT_EQ(floats, (std::vector<float>{9.0f}));

    std::vector<unsigned long> times;
    parseULongVector(times, u"5 7 ");
    EXPECT_EQ(times, (std::vector<unsigned long>{5, 7}));

    // Tabs split words as spaces do, and the UTF-16 é comes back as its two UTF-8 bytes.
    EXPECT_EQ(splitToUtf8Strings(u" a\tb  c\u00e9 "),
              (std::vector<std::string>{"a", "b", "c\xc3\xa9"}));
    EXPECT_EQ(splitDropEmpty(",a,,b,", ','), (std::vector<std::string>{"a", "b"}));
}
