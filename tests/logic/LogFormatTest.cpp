/*
 * Checks appendFormatted, which expands a printf-style format and a va_list into a UTF-8
 * std::string from either a narrow or a UTF-16 format; the two helpers start and end the list
 * around the call and pass its address. Numbers follow printf in both forms. Narrow formats take
 * %s as char and %ls or %S as wchar_t strings, while wide formats take %s, %ls and %ws as UTF-16
 * and %S or %hs as narrow. Unknown directives are copied as written, %n stores nothing and huge
 * widths are bounded.
 */
#include <gtest/gtest.h>

#include "logic/LogFormat.h"

#include <cwchar>

using namespace Engine;

namespace
{

std::string narrow(const char* format, ...)
{
    std::string out;
    va_list args;
    va_start(args, format);
    appendFormatted(out, format, &args);
    va_end(args);
    return out;
}

std::string wide(const char16_t* format, ...)
{
    std::string out;
    va_list args;
    va_start(args, format);
    appendFormatted(out, format, &args);
    va_end(args);
    return out;
}

} // namespace

TEST(LogFormat, NumbersFollowPrintf)
{
    EXPECT_EQ(narrow("[%5d|%-5d|%05d|%+d]", 42, 42, -42, 7), "[   42|42   |-0042|+7]");
    EXPECT_EQ(narrow("%x %#X %o %u", 255u, 255u, 8u, 4000000000u), "ff 0XFF 10 4000000000");
    EXPECT_EQ(narrow("%lld %llu %ld %zu", -5000000000LL, 18446744073709551615ULL, -7L, size_t{9}),
              "-5000000000 18446744073709551615 -7 9");
    // %hhd and %hu keep only the low 8 or 16 bits: 300 gives 44 and 65537 gives 1.
    EXPECT_EQ(narrow("%hhd %hu", 300, 65537), "44 1");
    EXPECT_EQ(narrow("%.2f %e %g %G", 1.005, 12345.678, 0.0001, 1e20),
              "1.00 1.234568e+04 0.0001 1E+20");
    EXPECT_EQ(narrow("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 2.25), "   1|2  |2.2");
    EXPECT_EQ(narrow("%I64d", 12345678901LL), "12345678901");
    EXPECT_EQ(wide(u"%d %.1f %x", -3, 2.5, 0xabu), "-3 2.5 ab");
}

TEST(LogFormat, NarrowFormatStringsFollowTheCLibrary)
{
    EXPECT_EQ(narrow("[%s|%6s|%-6s|%.2s]", "abc", "abc", "abc", "abc"), "[abc|   abc|abc   |ab]");
    EXPECT_EQ(narrow("%ls %S", L"w\u00e9", L"x"), "w\xc3\xa9 x");
    EXPECT_EQ(narrow("%c%c %lc", 'o', 'k', static_cast<wint_t>(0x20AC)), "ok \xe2\x82\xac");
    EXPECT_EQ(narrow("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(LogFormat, WideFormatStringsFollowTheEngineConvention)
{
    EXPECT_EQ(wide(u"%s|%ls|%ws|%S|%hs", u"a", u"b", u"c", "d", "e"), "a|b|c|d|e");
    EXPECT_EQ(wide(u"%c%C%hc", u'\u00e9', 'x', 'y'), "\xc3\xa9xy");
    // A precision that cuts a surrogate pair leaves a replacement character.
    EXPECT_EQ(wide(u"[%4s|%-3S|%.1s]", u"\u00e9", "n", u"\U0001F600z"),
              "[   \xc3\xa9|n  |\xef\xbf\xbd]");
    EXPECT_EQ(wide(u"text \U0001F600 %%"), "text \xF0\x9F\x98\x80 %");
}

TEST(LogFormat, OddDirectivesAreCopiedAndHugeWidthsBounded)
{
    EXPECT_EQ(narrow("100%q and %"), "100%q and %");
    EXPECT_EQ(narrow("%5"), "%5");
    int written = 0;
    EXPECT_EQ(narrow("a%nb", &written), "ab");
    EXPECT_EQ(written, 0);
    // A huge width is bounded so one directive yields 4096 characters; the trailing | on the next
    // line makes 4097.
    EXPECT_EQ(narrow("%999999999d", 1).size(), 4096u);
    EXPECT_EQ(narrow("%-999999999s|", "x").size(), 4097u);
}
