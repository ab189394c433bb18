/*
 * Tests the conversions between UTF-16 strings and UTF-8 bytes, in both directions, with tables of
 * known pairs and seeded random round trips. They also cover what replaces malformed input, where
 * a zero unit ends the text, the C-string form, decimal integer text and replacing the first
 * occurrence of a pattern. Fixed seeds keep each random run repeatable.
 */
#include <gtest/gtest.h>

#include "TextConversions.h"

#include <random>

namespace
{

const std::string kReplacement = "\xEF\xBF\xBD";

} // namespace

TEST(TextConversions, RoundTripsSurrogatePair)
{
    // One code point above U+FFFF takes two UTF-16 units but four UTF-8 bytes, so the unit count
    // and the byte count differ here.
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
        {u"ab\u007f\u0080", "ab\x7f\xc2\x80"},
        {u"\u00e9", "\xc3\xa9"},
        {u"\u07ff\u0800", "\xdf\xbf\xe0\xa0\x80"},
        {u"\uffff", "\xef\xbf\xbf"},
        {u"\U00010000", "\xf0\x90\x80\x80"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {u"\u043a\U0001F600\u4e2d", "\xd0\xba\xf0\x9f\x98\x80\xe4\xb8\xad"},
    };
    // Each pair is checked both ways, so every length from one to four bytes must encode and
    // decode exactly.
    for (const auto& c : cases) {
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8);
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide);
    }
}

TEST(TextConversions, LoneSurrogatesBecomeReplacementCharacters)
{
    // A lone surrogate has no UTF-8 form, so each unpaired unit becomes one replacement sequence
    // while its neighbours pass through unchanged.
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
    // PrintToString shows the escaped input bytes of a failing case, which the raw bytes alone
    // would not.
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide) << ::testing::PrintToString(c.utf8);
}

TEST(TextConversions, ValidTextSurvivesBothWays)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 2000; ++round) {
        std::u16string wide;
        // Lengths run from 0 to 11 units, so the empty string is among the cases.
        const int length = static_cast<int>(rng() % 12);
        for (int i = 0; i < length; ++i) {
            // Any value from 0 to 0x10FFFF; the surrogate range is remapped next, because those
            // values would come back as replacement characters and break the round trip.
            char32_t cp = rng() % 0x110000;
            if (cp >= 0xD800 && cp <= 0xDFFF)
                cp = 'S';
            if (cp < 0x10000) {
                wide.push_back(static_cast<char16_t>(cp));
            } else {
                // The usual surrogate split, for example 0x1F600: 0x1F600 - 0x10000 = 0xF600,
                // 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00, the
                // same pair as the emoji in the tests above.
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
        // Random bytes give arbitrary mixes of valid, truncated and invalid sequences; the round
        // trip below only holds if decoding left no unpaired surrogate.
        const std::u16string wide = utf8ToWide(bytes);
        // Whatever came in, the result holds no lone surrogate: it survives a round trip.
        ASSERT_EQ(utf8ToWide(wideToUtf8(wide)), wide);
    }
}

TEST(TextConversions, LengthsAroundTheShortTextLimitConvertWhole)
{
    // Short texts and long ones must give the whole conversion alike; 255 and
    // 256 sit on either side of the size screens convert most.
    for (size_t length : {0u, 1u, 254u, 255u, 256u, 257u, 511u, 4096u}) {
        const std::string narrow(length, 'q');
        const std::u16string wide(length, u'q');
        EXPECT_EQ(wideToUtf8(wide), narrow) << length;
        EXPECT_EQ(utf8ToWide(narrow), wide) << length;
        // utf8CStrToWide reads a NUL-terminated pointer, so it must find the same end as the sized
        // form for every length.
        EXPECT_EQ(utf8CStrToWide(narrow.c_str()), wide) << length;
    }
}

TEST(TextConversions, MultiByteTextsAreNotCutAtTheirUnitCount)
{
    // 200 Cyrillic letters are 200 units but 400 bytes; 200 CJK ones, 600; a
    // text of pairs doubles its units. None of them may be cut short.
    const struct {
        std::u16string unit;
        std::string utf8;
    } cases[] = {
        {u"\u0416", "\xd0\x96"},
        {u"\u4e2d", "\xe4\xb8\xad"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        std::u16string wide;
        std::string narrow;
        for (int i = 0; i < 200; ++i) {
            wide += c.unit;
            narrow += c.utf8;
        }
        EXPECT_EQ(wideToUtf8(wide), narrow);
        // The byte count is checked apart from the content: 200 units of 2, 3 and 4 bytes give
        // 400, 600 and 800.
        EXPECT_EQ(wideToUtf8(wide).size(), 200 * c.utf8.size());
        EXPECT_EQ(utf8ToWide(narrow), wide);
        EXPECT_EQ(utf8CStrToWide(narrow.c_str()), wide);
    }
}

TEST(TextConversions, ZeroInTheMiddleEndsTheText)
{
    const std::u16string wide{u'a', u'\u0436', u'\0', u'b'};
    EXPECT_EQ(wideToUtf8(wide), "a\xd0\xb6");
    const std::string narrow("a\xd0\xb6\0b", 5);
    // The sized form still stops at the embedded zero, so it agrees with the C-string form.
    EXPECT_EQ(utf8ToWide(narrow), u"a\u0436");
    EXPECT_EQ(utf8CStrToWide(narrow.c_str()), u"a\u0436");
    // Documents and file contents carry every unit.
    EXPECT_EQ(wideToUtf8Whole(wide), std::string("a\xd0\xb6\0b", 5));
    EXPECT_EQ(utf8ToWideWhole(narrow), wide);
    // Also past the short-text size: the cut does not depend on the length.
    std::string longNarrow(300, 'x');
    // A zero at index 260 leaves exactly 260 units before it, past the 255/256 boundary.
    longNarrow[260] = '\0';
    EXPECT_EQ(utf8ToWide(longNarrow), std::u16string(260, u'x'));
    std::u16string longWide(300, u'x');
    // A zero at index 1 leaves only the first "x", however long the rest is.
    longWide[1] = u'\0';
    EXPECT_EQ(wideToUtf8(longWide), "x");
    EXPECT_EQ(wideToUtf8(std::u16string(1, u'\0')), "");
    // A null pointer gives an empty result.
    EXPECT_EQ(utf8CStrToWide(nullptr), u"");
}

TEST(TextConversions, CStringFormAgreesWithTheStringForm)
{
    // The truncated sequence and the lone byte check that both forms also agree on replacement
    // output.
    for (const char* text : {"", "plain", "\xd0\x9f\xd1\x80\xd0\xb8", "a\xe4\xb8", "\xff"})
        EXPECT_EQ(utf8CStrToWide(text), utf8ToWide(text)) << ::testing::PrintToString(text);
}

TEST(TextConversions, IntegersAreWrittenInPlainDecimal)
{
    const struct {
        int32_t value;
        std::u16string text;
    } cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-7, u"-7"},
        {1500, u"1500"},
        {1234567, u"1234567"},
        {INT32_MAX, u"2147483647"},
        {INT32_MIN, u"-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(intToWide(c.value), c.text) << c.value;
}

TEST(TextConversions, ReplaceFirstReplacesOnlyTheFirstOccurrence)
{
    const struct {
        std::u16string subject, pattern, replacement, expected;
    } cases[] = {
        {u"%d of %d", u"%d", u"3", u"3 of %d"},
        {u"no marker", u"%d", u"3", u"no marker"},
        {u"abc", u"", u"x", u"xabc"},
        {u"", u"", u"x", u"x"},
        {u"", u"%d", u"x", u""},
        {u"save %percent_ now", u"%percent_", u"50", u"save 50 now"},
        {u"cut %s here", u"%s ", u"", u"cut here"},
        {u"%s", u"%s", u"\u043c\u0438\u0440", u"\u043c\u0438\u0440"},
        {u"aaa", u"aa", u"b", u"ba"},
        {u"tail %", u"%d", u"1", u"tail %"},
    };
    for (const auto& c : cases) {
        const std::u16string subject = c.subject;
        EXPECT_EQ(replaceFirst(subject, c.pattern, c.replacement), c.expected)
            << wideToUtf8(c.subject) << " / " << wideToUtf8(c.pattern);
        // The subject must come out unchanged, so replaceFirst returns a new string.
        EXPECT_EQ(subject, c.subject);
    }
}
