#include <gtest/gtest.h>

#include "TextConversions.h"

TEST(TextConversions, RoundTripsSurrogatePair)
{
    const std::u16string wide = u"a\U0001F600b";
    EXPECT_EQ(wideToUtf8(wide), "a\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(utf8ToWide(wideToUtf8(wide)), wide);
}
