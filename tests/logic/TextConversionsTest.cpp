#include <gtest/gtest.h>

#include "TextConversions.h"

#include <random>

namespace
{

const std::string kReplacement = "\xEF\xBF\xBD";

} // namespace

TEST(TextConversions, RoundTripsSurrogatePair)
{
    const std::u16string wide = u"a\U0001F600b";
    EXPECT_EQ(wideToUtf8(wide), "a\xF0\x9F\x98\x80"
                                "b");
    EXPECT_EQ(utf8ToWide(wideToUtf8(wide)), wide);
}

TEST(TextConversions, RoundTripsEveryEncodingLength)
{
    const struct {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"\u00e9", "\xc3\xa9"},
        {u"\u07ff\u0800", "\xdf\xbf\xe0\xa0\x80"},
        {u"\uffff", "\xef\xbf\xbf"},
        {u"\U00010000", "\xf0\x90\x80\x80"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {u"\u043a\U0001F600\u4e2d", "\xd0\xba\xf0\x9f\x98\x80\xe4\xb8\xad"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8);
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide);
    }
}

TEST(TextConversions, LoneSurrogatesBecomeReplacementCharacters)
{
    EXPECT_EQ(wideToUtf8(std::u16string(1, char16_t(0xD800))), kReplacement);
    EXPECT_EQ(wideToUtf8(std::u16string{u'a', char16_t(0xDC00), u'b'}), "a" + kReplacement + "b");
    // A high surrogate followed by something other than a low one.
    EXPECT_EQ(wideToUtf8(std::u16string{char16_t(0xD83D), u'x'}), kReplacement + "x");
    // Two high surrogates, then a valid pair.
    EXPECT_EQ(wideToUtf8(std::u16string{char16_t(0xD800), char16_t(0xD83D), char16_t(0xDE00)}),
              kReplacement + "\xF0\x9F\x98\x80");
}

TEST(TextConversions, MalformedUtf8BecomesReplacementCharacters)
{
    const struct {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"\xc0\xaf", u"\ufffd"},         // overlong "/"
        {"\xe0\x80\xaf", u"\ufffd"},     // overlong, three bytes
        {"\xf0\x80\x80\xaf", u"\ufffd"}, // overlong, four bytes
        {"\xed\xa0\x80", u"\ufffd"},     // an encoded surrogate (CESU-8)
        {"\xf4\x90\x80\x80", u"\ufffd"}, // beyond U+10FFFF
        {"a\xe4\xb8", u"a\ufffd"},       // truncated at the end
        {"\xe4\xb8z", u"\ufffdz"},       // truncated before a plain character
        {"\x80x", u"\ufffdx"},           // a stray continuation byte
        {"\xff\xfe", u"\ufffd\ufffd"},   // bytes that never start a sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide) << ::testing::PrintToString(c.utf8);
}

TEST(TextConversions, ValidTextSurvivesBothWays)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 2000; ++round) {
        std::u16string wide;
        const int length = static_cast<int>(rng() % 12);
        for (int i = 0; i < length; ++i) {
            char32_t cp = rng() % 0x110000;
            if (cp >= 0xD800 && cp <= 0xDFFF)
                cp = 'S';
            if (cp < 0x10000) {
                wide.push_back(static_cast<char16_t>(cp));
            } else {
                wide.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                wide.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            }
        }
        ASSERT_EQ(utf8ToWide(wideToUtf8(wide)), wide);
    }
}

TEST(TextConversions, RandomBytesAlwaysGiveWellFormedText)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(rng() % 16);
        for (int i = 0; i < length; ++i)
            bytes.push_back(static_cast<char>(rng()));
        const std::u16string wide = utf8ToWide(bytes);
        // Whatever came in, the result holds no lone surrogate: it survives a round trip.
        ASSERT_EQ(utf8ToWide(wideToUtf8(wide)), wide);
    }
}
