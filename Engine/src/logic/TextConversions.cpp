/*
 * Converts text between UTF-16 and UTF-8, turning ill-formed input into U+FFFD instead of failing.
 * Each public converter walks its input code point by code point: decodeUtf8 reads one point from
 * UTF-8 and appendUtf8 or appendUtf16 writes one out, while the UTF-16 reader pairs surrogates
 * itself. The plain converters cut their input at the first NUL and then hand it to the matching
 * "Whole" converter, which converts every unit. A few helpers widen ASCII and numbers and replace
 * a first match.
 */
#include "TextConversions.h"

#include <cstring>

namespace
{

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t cp)
{
    // Chooses 1 to 4 bytes by range; for example U+00E9 gives C3 A9.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // For example U+1F600 becomes 0xF600 here and then D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes one code point starting at i and advances i past it. Overlong forms,
// surrogate code points and truncated sequences decode as U+FFFD, consuming only
// the bytes that belonged to the broken sequence.
char32_t decodeUtf8(std::string_view s, size_t& i)
{
    // The caller must ensure that i is below s.size().
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A stray continuation byte or a lead byte of F8 or more consumes only itself.
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts decoding at
        // it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Overlong forms fail the minimum: C0 80 builds 0, which is below 0x80, and gives U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

} // namespace

std::string wideToUtf8(std::u16string_view wide)
{
    // Cut at the first NUL: u"ab\0c" gives "ab".
    return wideToUtf8Whole(wide.substr(0, wide.find(u'\0')));
}

std::u16string utf8ToWide(std::string_view utf8)
{
    return utf8ToWideWhole(utf8.substr(0, utf8.find('\0')));
}

std::string wideToUtf8Whole(std::u16string_view wide)
{
    // Names and numbers are plain ASCII: that run is copied unit by unit.
    size_t ascii = 0;
    // Leading ASCII is copied unit by unit; a text that is all ASCII returns without entering the
    // loop below.
    while (ascii < wide.size() && wide[ascii] < 0x80)
        ++ascii;
    std::string out(ascii, '\0');
    for (size_t i = 0; i < ascii; ++i)
        out[i] = static_cast<char>(wide[i]);
    if (ascii == wide.size())
        return out;
    // Three bytes per remaining unit is enough, since a surrogate pair takes two units and four
    // bytes.
    out.reserve(ascii + (wide.size() - ascii) * 3);
    for (size_t i = ascii; i < wide.size(); ++i) {
        char32_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate without a low one after it becomes U+FFFD, and the next unit is
            // then converted on its own.
            if (i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
                ++i;
            } else {
                unit = kReplacement;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            unit = kReplacement;
        }
        appendUtf8(out, unit);
    }
    return out;
}

std::u16string utf8ToWideWhole(std::string_view utf8)
{
    std::u16string out;
    // One unit per byte is an upper bound, since every sequence yields at most as many units as it
    // has bytes.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size())
        appendUtf16(out, decodeUtf8(utf8, i));
    return out;
}

std::u16string utf8CStrToWide(const char* utf8)
{
    // A null pointer gives the empty text.
    if (utf8 == nullptr)
        return {};
    return utf8ToWide(std::string_view(utf8, std::strlen(utf8)));
}

std::u16string intToWide(int32_t value)
{
    return asciiToWide(std::to_string(value));
}

std::u16string replaceFirst(const std::u16string& subject, const std::u16string& pattern,
                            const std::u16string& replacement)
{
    std::u16string result = subject;
    // An empty pattern matches in front of the subject.
    const size_t at = result.find(pattern);
    if (at != std::u16string::npos)
        result.replace(at, pattern.size(), replacement);
    return result;
}

std::u16string asciiToWide(std::string_view ascii)
{
    std::u16string out;
    out.reserve(ascii.size());
    // Bytes above 0x7F become the code units 0x80 to 0xFF of the same value; they are not decoded
    // as UTF-8.
    for (char c : ascii)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}
