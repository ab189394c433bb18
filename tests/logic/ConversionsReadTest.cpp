/*
 * Pins how fromString and fromWString read numbers, bools, words, vectors, points, rects and
 * colours. Each case goes through read, which parses the text at both widths and fails when the
 * two results differ. A text that cannot be read leaves the start value in place, so most cases
 * choose a start unlike the expected result. Further tests check that the decimal point stays a
 * dot under a comma locale, compare random texts with strtoll and strtof in the "C" locale, and
 * feed arbitrary UTF-16 units to check that no reader yields NaN or infinity.
 */
#include <gtest/gtest.h>

#include "Conversions.h"
#include "TextConversions.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>

using namespace Engine;

namespace
{

// Reads the text through both the wide and the narrow reader and insists they
// agree, so every table below covers both widths.
template <typename T> T read(const std::string& text, T start)
{
    T wide = start;
    // asciiToWide is enough here because every text passed to read is ASCII.
    fromWString(wide, asciiToWide(text));
    T narrow = start;
    fromString(narrow, text);
    EXPECT_EQ(wide, narrow) << "\"" << text << "\"";
    return wide;
}

// start is the value the reader must keep when it cannot read the text.
template <typename T> struct sCase {
    const char* text;
    T start;
    T expected;
};

template <typename T> void expectTable(std::initializer_list<sCase<T>> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(read(c.text, c.start), c.expected) << "\"" << c.text << "\"";
}

} // namespace

TEST(ConversionsRead, Int)
{
    // Leading whitespace is skipped and reading stops at the first character that does not belong
    // to the number, so "1.9" gives 1 and "0x10" gives 0. A value outside the 32-bit range keeps
    // the start rather than being clamped.
    expectTable<int>({
        {"", 7, 7},
        {"12", 7, 12},
        {"  \t\n12", 7, 12},
        {"12abc", 7, 12},
        {"1.9", 7, 1},
        {"0x10", 7, 0},
        {"abc", 7, 7},
        {" x12", 7, 7},
        {"-5", 7, -5},
        {"+5", 7, 5},
        {"-", 7, 7},
        {"+-5", 7, 7},
        {"2147483647", 7, 2147483647},
        {"2147483648", 7, 7},
        {"-2147483648", 7, INT32_MIN},
        {"-2147483649", 7, 7},
        {"12345678901", 7, 7},
        {"000000000000000000000042", 7, 42},
    });
}

TEST(ConversionsRead, OtherIntegerWidths)
{
    // Unsigned readers refuse a minus sign unless the value is zero, so "-1" keeps 1 while "-0"
    // gives 0.
    expectTable<unsigned short>(
        {{"65535", 1, 65535}, {"65536", 1, 1}, {"-1", 1, 1}, {"-0", 1, 0}, {"+9", 1, 9}});
    expectTable<unsigned int>({{"4294967295", 1, 4294967295u}, {"4294967296", 1, 1}, {"-3", 1, 1}});
    // long holds 32-bit values in the game's data whatever the host's long.
    expectTable<long>({{"-2147483648", 1, -2147483648L}, {"2147483648", 1, 1}, {"77x", 1, 77}});
    expectTable<long long>({
        {"9223372036854775807", 1, INT64_MAX},
        {"-9223372036854775808", 1, INT64_MIN},
        {"9223372036854775808", 1, 1},
        {"99999999999999999999999", 1, 1},
    });
}

TEST(ConversionsRead, UnsignedLongTakesLowerCaseHexPrefix)
{
    // Only a lowercase "0x" at the very start marks hex. "0X1F" and " 0x10" read the decimal 0 and
    // stop there. Blanks after the prefix are skipped, as "0x 1f" shows.
    expectTable<unsigned long>({
        {"0x1F", 5, 31},
        {"0x1f", 5, 31},
        {"0X1F", 5, 0},
        {"0x", 5, 5},
        {"0xg", 5, 5},
        {"0x 1f", 5, 31},
        {"0xffffffff", 5, 4294967295ul},
        {"0x100000000", 5, 5},
        {"4294967295", 5, 4294967295ul},
        {"4294967296", 5, 5},
        {" 0x10", 5, 0},
        {"123", 5, 123},
        {"", 5, 5},
    });
}

TEST(ConversionsRead, Float)
{
    // An exponent without digits is ignored ("1e" gives 1), and a comma ends the number. inf and
    // nan are not accepted. Overflow keeps the start, while underflow gives 0 or a denormal such
    // as 1e-45.
    expectTable<float>({
        {"", 9.0f, 9.0f},
        {"1.5", 9.0f, 1.5f},
        {"  +0.25x", 9.0f, 0.25f},
        {".5", 9.0f, 0.5f},
        {"5.", 9.0f, 5.0f},
        {"-2.5e3", 9.0f, -2500.0f},
        {"2E-2", 9.0f, 0.02f},
        {"1e", 9.0f, 1.0f},
        {"1e+", 9.0f, 1.0f},
        {"1.5.3", 9.0f, 1.5f},
        {"1,5", 9.0f, 1.0f},
        {"0.1", 9.0f, 0.1f},
        {"3.4028235e38", 9.0f, 3.4028235e38f},
        {".", 9.0f, 9.0f},
        {"-.", 9.0f, 9.0f},
        {"e5", 9.0f, 9.0f},
        {"inf", 9.0f, 9.0f},
        {"nan", 9.0f, 9.0f},
        {"1 000", 9.0f, 1.0f},
        {"3.5e38", 9.0f, 9.0f},
        {"-1e39", 9.0f, 9.0f},
        {"1e-50", 9.0f, 0.0f},
        {"1e-45", 9.0f, 1e-45f},
        // Whole numbers around the largest that a float holds exactly.
        {"0000000", 9.0f, 0.0f},
        {"9999999", 9.0f, 9999999.0f},
        {"-1234567", 9.0f, -1234567.0f},
        {"16777217", 9.0f, 16777216.0f},
        {"123456789", 9.0f, 123456792.0f},
        {"00000001", 9.0f, 1.0f},
    });
    // The sign survives an underflow to zero and a negative zero.
    EXPECT_TRUE(std::signbit(read("-1e-50", 9.0f)));
    EXPECT_TRUE(std::signbit(read("-0", 9.0f)));
    // 3.5e38 overflows float but fits double, so the same text reads differently at the two
    // widths.
    expectTable<double>({
        {"0.1", 9.0, 0.1},
        {"1e308", 9.0, 1e308},
        {"1e309", 9.0, 9.0},
        {"3.5e38", 9.0, 3.5e38},
        {"123456789.125", 9.0, 123456789.125},
    });
    // A number longer than any small buffer still reads correctly.
    EXPECT_EQ(read("0." + std::string(300, '0') + "1e300", 0.0), 0.1);
}

TEST(ConversionsRead, Bool)
{
    // A nonzero integer reads true and "0" reads false. A text that is not an integer, or that
    // overflows one, keeps the start.
    expectTable<bool>({
        {"2", false, true},
        {"-1", false, true},
        {"1", false, true},
        {"0", true, false},
        {"true", false, false},
        {"true", true, true},
        {"", true, true},
        {"99999999999", true, true},
        {"99999999999", false, false},
    });
}

TEST(ConversionsRead, NarrowStringTakesTheFirstWord)
{
    // Takes the first blank-separated word as UTF-8. An empty or all-blank text keeps the previous
    // value.
    std::string out = "keep";
    EXPECT_EQ(fromWString(out, u""), "keep");
    EXPECT_EQ(fromWString(out, u"  \t "), "keep");
    EXPECT_EQ(fromWString(out, u"hello world"), "hello");
    EXPECT_EQ(fromWString(out, u"  \u043a\u043b\u044e\u0447 x"),
              "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87");
    EXPECT_EQ(fromWString(out, u"\U0001F600!"), "\xF0\x9F\x98\x80!");
    // The text ends at a NUL; a lone surrogate reads as the replacement mark.
    EXPECT_EQ(fromWString(out, std::u16string_view(u"ab\0cd", 5)), "ab");
    // Only a blank comes before the NUL, so nothing is read and out keeps "ab" from the call
    // above.
    EXPECT_EQ(fromWString(out, std::u16string_view(u" \0cd", 4)), "ab");
    EXPECT_EQ(fromWString(out, u"x\xD800y z"), "x\xEF\xBF\xBDy");
    std::string narrow = "keep";
    EXPECT_EQ(fromString(narrow, "   "), "keep");
    EXPECT_EQ(fromString(narrow, " one two"), "one");
}

TEST(ConversionsRead, CompoundValuesTakeOneSeparatorCharacter)
{
    const cVector2 start(8.0f, 9.0f);
    // Components are read in order, with exactly one separator character between them that the
    // next number may follow with blanks. In "1 , 2" the second blank fails y, so y keeps 9. A
    // component that fails leaves itself and every later component at the start.
    expectTable<cVector2>({
        {"1,2", start, {1.0f, 2.0f}},
        {"1 2", start, {1.0f, 2.0f}},
        {"1, 2", start, {1.0f, 2.0f}},
        {"1;-2.5e1", start, {1.0f, -25.0f}},
        {"1 , 2", start, {1.0f, 9.0f}},
        {"3", start, {3.0f, 9.0f}},
        {"3,", start, {3.0f, 9.0f}},
        {"x,2", start, start},
        {"", start, start},
        {"1e,2", start, {1.0f, 9.0f}},
    });
    const cVector3 start3(7.0f, 8.0f, 9.0f);
    expectTable<cVector3>({
        {"1 2 3", start3, {1.0f, 2.0f, 3.0f}},
        {"1,,3", start3, {1.0f, 8.0f, 9.0f}},
        {"1,2", start3, {1.0f, 2.0f, 9.0f}},
    });
    const cPoint startPoint(8, 9);
    // In "4.7,5" x stops at the dot, the dot is taken as the separator and y reads 7. The 5 is
    // never read.
    expectTable<cPoint>({
        {"4,-5", startPoint, {4, -5}},
        {"4.7,5", startPoint, {4, 7}},
        {"4,99999999999", startPoint, {4, 9}},
    });
}

TEST(ConversionsRead, RectKeepsItsEmptyFlag)
{
    // A default cRect starts empty. Reading sets the four bounds but leaves the flag alone, so it
    // stays true.
    cRect r;
    fromWString(r, u"1, 2, 3.5, 4");
    EXPECT_EQ(r.minX, 1.0f);
    EXPECT_EQ(r.minY, 2.0f);
    EXPECT_EQ(r.maxX, 3.5f);
    EXPECT_EQ(r.maxY, 4.0f);
    EXPECT_TRUE(r.empty);
    cRect partial(9.0f, 9.0f, 9.0f, 9.0f);
    // Reading stops at "oops". minX and minY are set, maxX and maxY keep 9, and the flag keeps the
    // false that this constructor gave it.
    fromString(partial, "1,2,oops,4");
    EXPECT_EQ(partial.minY, 2.0f);
    EXPECT_EQ(partial.maxX, 9.0f);
    EXPECT_EQ(partial.maxY, 9.0f);
    EXPECT_FALSE(partial.empty);
}

TEST(ConversionsRead, ColourLengthChoosesRgbOrArgb)
{
    const cColor start(0.5f, 0.5f, 0.5f, 0.5f);
    struct sColourCase {
        const char* text;
        uint32_t expectedArgb;
    };
    // The length of the whole text chooses the form. Six characters or fewer read as RGB and keep
    // the start alpha 0x80; longer texts read as ARGB. So "0xff00" (six characters) keeps alpha,
    // while "0xff0000" and " ff0000" (eight and seven) take alpha 00. Nine hex digits overflow and
    // keep the start, and so does any text that does not begin with a hex digit or "0x".
    const sColourCase cases[] = {
        {"FF0000", 0x80FF0000u},    {"ff", 0x800000FFu},       {"0xff00", 0x8000FF00u},
        {"80FF0000", 0x80FF0000u},  {"C0ff0000", 0xC0FF0000u}, {"0xff0000", 0x00FF0000u},
        {" ff0000", 0x00FF0000u},   {"0X00FF00", 0x0000FF00u}, {"ff0000zz", 0x00FF0000u},
        {"", 0x80808080u},          {"0x", 0x80808080u},       {"#ff0000", 0x80808080u},
        {"1FFFFFFFF", 0x80808080u}, {"zz", 0x80808080u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.text, start).toArgb(), c.expectedArgb) << "\"" << c.text << "\"";
    cColor red = start;
    fromWString(red, u"FF0000");
    // The expectation is the byte times 0.003921569, compared exactly, so the reader scales by
    // that factor.
    EXPECT_EQ(red.r, 255.0f * 0.003921569f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.a, 0.5f);
}

TEST(ConversionsRead, DecimalPointIsADotUnderAnyLocale)
{
    struct sCommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The C++ global locale and the C locale are both switched so that either library path would
    // see a comma. Both are restored at the end.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new sCommaPoint));
    // A real comma locale for the C library too, where the system has one.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    const bool cLocaleChanged = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                                std::setlocale(LC_ALL, "de_DE") != nullptr;

    // The checks use EXPECT rather than ASSERT, so a failure still reaches the restore steps
    // below.
    EXPECT_EQ(read("1.5", 0.0f), 1.5f);
    EXPECT_EQ(read("1,5", 0.0f), 1.0f);
    EXPECT_EQ(read("2.25", 0.0), 2.25);
    EXPECT_EQ(read("0.5;0.25", cVector2()), cVector2(0.5f, 0.25f));
    EXPECT_EQ(toWString(1.5f), u"1.5");
    EXPECT_EQ(toWString(cVector3(0.5f, 1.25f, -2.0f)), u"0.5 1.25 -2");

    if (cLocaleChanged)
        std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

// Random texts from an alphabet that makes numbers likely, checked against the C
// library's strtoll and strtof in the "C" locale, whose grammar the readers share
// for this alphabet.
TEST(ConversionsRead, AgreesWithTheCLibraryOnRandomText)
{
    // The fixed seed makes any failing text repeat on every run.
    std::mt19937 rng(20240611);
    const std::string alphabet = "0123456789000+-..eE ,;\tz";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const size_t length = rng() % 24;
        for (size_t i = 0; i < length; ++i)
            text.push_back(alphabet[rng() % alphabet.size()]);

        char* end = nullptr;
        errno = 0;
        const long long ll = std::strtoll(text.c_str(), &end, 10);
        int expectedInt = -77;
        // Mirrors the reader's rules: when nothing is read or the value falls outside the 32-bit
        // range, the start -77 is expected.
        if (end != text.c_str() && errno != ERANGE && ll >= INT32_MIN && ll <= INT32_MAX)
            expectedInt = static_cast<int>(ll);
        ASSERT_EQ(read(text, -77), expectedInt) << "\"" << text << "\"";

        errno = 0;
        const float f = std::strtof(text.c_str(), &end);
        float expectedFloat = -77.0f;
        // An ERANGE with an infinite result means overflow and keeps the start. An underflow gives
        // a finite result, which is expected, as with "1e-50".
        if (end != text.c_str() && !(errno == ERANGE && std::isinf(f)))
            expectedFloat = f;
        const float got = read(text, -77.0f);
        ASSERT_EQ(got, expectedFloat) << "\"" << text << "\"";
        // Signs are compared separately because -0 and 0 compare equal.
        ASSERT_EQ(std::signbit(got), std::signbit(expectedFloat)) << "\"" << text << "\"";
    }
}

TEST(ConversionsRead, ArbitraryUnitsNeverBreakTheReaders)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text;
        const size_t length = rng() % 40;
        for (size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char16_t>(rng() % 3 == 0 ? rng() : u"0x1.e-, "[rng() % 8]));
        int i = 0;
        unsigned long ul = 0;
        double d = 0;
        bool b = false;
        std::string word;
        cVector3 v;
        cRect r;
        cColor c;
        fromWString(i, text);
        fromWString(ul, text);
        fromWString(d, text);
        fromWString(b, text);
        fromWString(word, text);
        fromWString(v, text);
        fromWString(r, text);
        fromWString(c, text);
        // Only the double and the vector are checked for NaN or infinity. The other readers only
        // have to return.
        EXPECT_FALSE(std::isnan(d));
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
}
