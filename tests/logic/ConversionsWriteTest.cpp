/*
 * Checks the text that toWString writes for integers, bools, floats, colours, vectors and strings,
 * and that fromWString reads each written form back to the same value. Floats are written with at
 * most six significant digits and switch to exponent form outside a range, so 100000 stays plain
 * while 1000000 becomes 1e+06. Colours are written as lowercase 0x-prefixed ARGB hex with no
 * leading zeros. The last test pins the two cases where reading the written text does not give
 * back the input.
 */
#include <gtest/gtest.h>

#include "Conversions.h"

using namespace Engine;

TEST(ConversionsWrite, Numbers)
{
    EXPECT_EQ(toWString(-5), u"-5");
    EXPECT_EQ(toWString(INT32_MIN), u"-2147483648");
    EXPECT_EQ(toWString(123L), u"123");
    EXPECT_EQ(toWString(4000000000u), u"4000000000");
    EXPECT_EQ(toWString(4000000000ul), u"4000000000");
    EXPECT_EQ(toWString(true), u"1");
    EXPECT_EQ(toWString(false), u"0");

    // Each row pairs a float with its expected text; -0 keeps its sign, and 0.123456789 is rounded
    // to six significant digits.
    const struct {
        float value;
        const char16_t* text;
    } floats[] = {
        {0.5f, u"0.5"},     {2.0f, u"2"},           {0.123456789f, u"0.123457"},
        {1e20f, u"1e+20"},  {1e-5f, u"1e-05"},      {123456789.0f, u"1.23457e+08"},
        {-0.0f, u"-0"},     {100000.0f, u"100000"}, {1000000.0f, u"1e+06"},
        {-3.25f, u"-3.25"},
    };
    for (const auto& f : floats)
        EXPECT_EQ(toWString(f.value), f.text) << f.value;
}

TEST(ConversionsWrite, ColourVectorAndStrings)
{
    // Alpha 1 and red 1 give 0xffff0000; the default-built colour writes as 0x0, so leading zeros
    // are never padded.
    EXPECT_EQ(toWString(cColor(1.0f, 0.0f, 0.0f, 1.0f)), u"0xffff0000");
    EXPECT_EQ(toWString(cColor()), u"0x0");
    EXPECT_EQ(toWString(cColor(0.0f, 0.0f, 1.0f, 0.0f)), u"0xff");
    // Vector components are separated by single spaces and use the same float form as above.
    EXPECT_EQ(toWString(cVector3(1.0f, 2.5f, -3.0f)), u"1 2.5 -3");
    // A narrow std::string is read as UTF-8 bytes and widened to the matching UTF-16 code units.
    EXPECT_EQ(toWString(std::string("\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87")),
              u"\u043a\u043b\u044e\u0447");
    EXPECT_EQ(toWString(std::u16string(u"as is")), u"as is");
    // Literals go to the string overloads, not to bool.
    EXPECT_EQ(toWString("abc"), u"abc");
    EXPECT_EQ(toWString(u"abc"), u"abc");
}

TEST(ConversionsWrite, WrittenFormsReadBack)
{
    // Each back variable starts from a value none of the written values has, so a read that left
    // it untouched fails the check.
    for (int v : {0, -1, 42, INT32_MAX, INT32_MIN}) {
        int back = 7;
        EXPECT_EQ(fromWString(back, toWString(v)), v);
    }
    for (unsigned long v : {0ul, 1ul, 4294967295ul}) {
        unsigned long back = 7;
        EXPECT_EQ(fromWString(back, toWString(v)), v);
    }
    for (float v : {0.5f, -2.0f, 1e20f, 3.25e-7f, 65535.0f}) {
        float back = 7.0f;
        EXPECT_EQ(fromWString(back, toWString(v)), v);
    }
    for (bool v : {true, false}) {
        bool back = !v;
        EXPECT_EQ(fromWString(back, toWString(v)), v);
    }
    const cVector3 vector(1.5f, -0.25f, 1000.0f);
    cVector3 vectorBack;
    EXPECT_EQ(fromWString(vectorBack, toWString(vector)), vector);
    // The cases cover full, middling, smallest nonzero and zero alpha; each back colour is
    // default-built before the read.
    for (uint32_t argb : {0xFFFF0000u, 0x80123456u, 0x01000000u, 0x00FF0000u}) {
        cColor back;
        EXPECT_EQ(fromWString(back, toWString(cColor(argb))).toArgb(), argb) << std::hex << argb;
    }
}

TEST(ConversionsWrite, TheTwoStatedExceptionsOfTheReadBack)
{
    // A float keeps 6 significant digits.
    float f = 0.0f;
    // 0.123456789f is written as 0.123457, so what comes back is the float nearest that text, not
    // the original value.
    EXPECT_EQ(fromWString(f, toWString(0.123456789f)), 0.123457f);
    // Alpha and red both 0: at most 4 hex digits, read back as RRGGBB, so the
    // reader's alpha stays.
    const cColor written(0.0f, 0.5f, 1.0f, 0.0f);
    // Green 0.5 becomes 0x80 and blue 1 becomes 0xff, so with alpha and red both zero the text is
    // 0x80ff.
    EXPECT_EQ(toWString(written), u"0x80ff");
    cColor back(0.0f, 0.0f, 0.0f, 0.7f);
    fromWString(back, toWString(written));
    EXPECT_EQ(back.a, 0.7f);
    // Only the RGB bits are compared, since written has alpha 0 while back keeps its own 0.7.
    EXPECT_EQ(back.toArgb() & 0x00FFFFFFu, written.toArgb());
}
