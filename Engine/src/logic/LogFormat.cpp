// printf-style formatting into UTF-8 for the log. Each directive is parsed here;
// numbers are handed to snprintf one at a time with a rebuilt narrow directive,
// and strings and characters are converted and padded here.
#include "LogFormat.h"
#include "TextConversions.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string_view>
#include <type_traits>

namespace Engine
{

namespace
{

// Keeps a hostile or mistaken width such as "%999999999d" from allocating
// gigabytes for one log line.
constexpr int kMaxFieldWidth = 4096;

// One parsed directive. A width or precision of -1 means none was given; flags hold each flag
// character once, in the order first met.
struct sDirective {
    std::string flags;
    int width = -1;
    int precision = -1;
    // "", "hh", "h", "l", "ll", "L", "j", "z", "t" or "w".
    std::string length;
    char conversion = 0;
};

// Appends one code point as UTF-8 by way of UTF-16; a surrogate or a value above 0x10FFFF becomes
// U+FFFD. For U+1F600, 0x1F600 - 0x10000 = 0xF600 gives the pair D83D (0xD800 + 0x3D) and DE00
// (0xDC00 + 0x200).
void appendCodePoint(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x10000) {
        const char16_t unit = static_cast<char16_t>(cp);
        out += wideToUtf8(std::u16string_view(&unit, 1));
    } else {
        const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                                  static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
        out += wideToUtf8(std::u16string_view(pair, 2));
    }
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is the number of code
// points.
size_t codePointCount(std::string_view utf8)
{
    size_t count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Width is measured in code points, not bytes: "é" with width 3 is its two bytes plus two spaces.
// Padding goes on the left unless the "-" flag is set, and the "0" flag has no effect on text.
void appendPadded(std::string& out, const std::string& text, const sDirective& d)
{
    const size_t shown = codePointCount(text);
    const size_t width = d.width > 0 ? static_cast<size_t>(d.width) : 0;
    const size_t padding = width > shown ? width - shown : 0;
    const bool leftAligned = d.flags.find('-') != std::string::npos;
    if (!leftAligned)
        out.append(padding, ' ');
    out += text;
    if (leftAligned)
        out.append(padding, ' ');
}

// Precision caps the bytes taken, and the string is never read beyond that cap, so it need not be
// terminated within it. A null pointer shows as "(null)".
std::string narrowText(const char* s, int precision)
{
    if (s == nullptr)
        return "(null)";
    size_t n = 0;
    while (s[n] != '\0' && (precision < 0 || n < static_cast<size_t>(precision)))
        ++n;
    return std::string(s, n);
}

// Precision counts UTF-16 units here, not characters.
std::string utf16Text(const char16_t* s, int precision)
{
    if (s == nullptr)
        return "(null)";
    size_t n = 0;
    while (s[n] != 0 && (precision < 0 || n < static_cast<size_t>(precision)))
        ++n;
    return wideToUtf8(std::u16string_view(s, n));
}

// Each wchar_t is taken as a whole code point, and precision counts wchar_t units.
std::string wcharText(const wchar_t* s, int precision)
{
    if (s == nullptr)
        return "(null)";
    std::string out;
    for (size_t n = 0; s[n] != 0 && (precision < 0 || n < static_cast<size_t>(precision)); ++n)
        appendCodePoint(out, static_cast<char32_t>(s[n]));
    return out;
}

// snprintf with one numeric directive, "." restored as the decimal point.
template <typename T>
void appendNumber(std::string& out, const sDirective& d, const char* lengthModifier, T value)
{
    // Rebuilds the directive in narrow form with the caller's length modifier: flags "-", width 8,
    // precision 2 and conversion f give "%-8.2f".
    std::string printfDirective = "%" + d.flags;
    if (d.width >= 0)
        printfDirective += std::to_string(d.width);
    if (d.precision >= 0)
        printfDirective += "." + std::to_string(d.precision);
    printfDirective += lengthModifier;
    printfDirective += d.conversion;

    char small[128];
    // A result under 128 bytes is taken straight from the stack buffer. A longer one, as with a
    // width of 4096, is formatted a second time into a string sized from the first call's count
    // plus the terminator, which is then cut off.
    const int needed = std::snprintf(small, sizeof small, printfDirective.c_str(), value);
    if (needed < 0)
        return;
    std::string text;
    if (static_cast<size_t>(needed) < sizeof small) {
        text.assign(small, static_cast<size_t>(needed));
    } else {
        text.resize(static_cast<size_t>(needed) + 1);
        std::snprintf(text.data(), text.size(), printfDirective.c_str(), value);
        text.resize(static_cast<size_t>(needed));
    }
    // Under a locale whose decimal point is ",", "%.2f" of 3.5 gives "3,50", which is turned back
    // into "3.50".
    if constexpr (std::is_floating_point_v<T>) {
        const char* point = std::localeconv()->decimal_point;
        const std::string_view localPoint(point != nullptr ? point : ".");
        if (localPoint != "." && !localPoint.empty()) {
            const size_t at = text.find(localPoint);
            if (at != std::string::npos)
                text.replace(at, localPoint.size(), ".");
        }
    }
    out += text;
}

void appendSigned(std::string& out, const sDirective& d, va_list* args)
{
    // Reads the argument at the width it was passed with, then narrows it for hh and h as printf
    // would. The value is held as long long, so it is always printed through "ll". For %hhd with
    // 300, the cast to signed char gives 44.
    long long value;
    if (d.length == "l")
        value = va_arg(*args, long);
    else if (d.length == "ll")
        value = va_arg(*args, long long);
    else if (d.length == "j")
        value = static_cast<long long>(va_arg(*args, intmax_t));
    else if (d.length == "z" || d.length == "t")
        value = static_cast<long long>(va_arg(*args, ptrdiff_t));
    else
        value = va_arg(*args, int);
    if (d.length == "hh")
        value = static_cast<signed char>(value);
    else if (d.length == "h")
        value = static_cast<short>(value);
    appendNumber(out, d, "ll", value);
}

void appendUnsigned(std::string& out, const sDirective& d, va_list* args)
{
    // For %hhu with 300, the cast to unsigned char gives 44; z and t both read a size_t here.
    unsigned long long value;
    if (d.length == "l")
        value = va_arg(*args, unsigned long);
    else if (d.length == "ll")
        value = va_arg(*args, unsigned long long);
    else if (d.length == "j")
        value = static_cast<unsigned long long>(va_arg(*args, uintmax_t));
    else if (d.length == "z" || d.length == "t")
        value = static_cast<unsigned long long>(va_arg(*args, size_t));
    else
        value = va_arg(*args, unsigned int);
    if (d.length == "hh")
        value = static_cast<unsigned char>(value);
    else if (d.length == "h")
        value = static_cast<unsigned short>(value);
    appendNumber(out, d, "ll", value);
}

void appendFloating(std::string& out, const sDirective& d, va_list* args)
{
    // Only L reads a long double; a float argument arrives promoted to double, so every other
    // length reads a double.
    if (d.length == "L")
        appendNumber(out, d, "L", va_arg(*args, long double));
    else
        appendNumber(out, d, "", va_arg(*args, double));
}

// Consumes every digit but stops growing the value once it passes kMaxFieldWidth, so it cannot
// overflow an int. "99999" stops at 9999, and clampField then makes it 4096.
template <typename Ch> int readNumber(const Ch*& p)
{
    int value = 0;
    while (*p >= Ch('0') && *p <= Ch('9')) {
        if (value <= kMaxFieldWidth)
            value = value * 10 + static_cast<int>(*p - Ch('0'));
        ++p;
    }
    return value;
}

int clampField(int value)
{
    return value > kMaxFieldWidth ? kMaxFieldWidth : value;
}

// Parses the directive after its "%"; false when it is not one (p is then left
// anywhere and the caller copies the text as it stands).
template <typename Ch> bool parseDirective(const Ch*& p, sDirective& d, va_list* args)
{
    while (*p == Ch('-') || *p == Ch('+') || *p == Ch(' ') || *p == Ch('#') || *p == Ch('0')) {
        if (d.flags.find(static_cast<char>(*p)) == std::string::npos)
            d.flags.push_back(static_cast<char>(*p));
        ++p;
    }
    // A negative "*" width means left alignment at its magnitude, as in printf. INT32_MIN has no
    // positive counterpart in an int, so it becomes the maximum width directly.
    if (*p == Ch('*')) {
        int width = va_arg(*args, int);
        if (width < 0) {
            d.flags.push_back('-');
            width = width == INT32_MIN ? kMaxFieldWidth : -width;
        }
        d.width = clampField(width);
        ++p;
    } else if (*p >= Ch('1') && *p <= Ch('9')) {
        d.width = clampField(readNumber(p));
    }
    if (*p == Ch('.')) {
        ++p;
        if (*p == Ch('*')) {
            // A negative "*" precision counts as no precision at all.
            const int precision = va_arg(*args, int);
            d.precision = precision < 0 ? -1 : clampField(precision);
            ++p;
        } else {
            d.precision = clampField(readNumber(p));
        }
    }
    // The Windows-style I64 prefix reads a 64-bit value as ll; I32 is consumed and leaves the
    // default int length.
    if ((p[0] == Ch('h') && p[1] == Ch('h')) || (p[0] == Ch('l') && p[1] == Ch('l'))) {
        d.length.assign(2, static_cast<char>(*p));
        p += 2;
    } else if (p[0] == Ch('I') && p[1] == Ch('6') && p[2] == Ch('4')) {
        d.length = "ll";
        p += 3;
    } else if (p[0] == Ch('I') && p[1] == Ch('3') && p[2] == Ch('2')) {
        p += 3;
    } else if (*p == Ch('h') || *p == Ch('l') || *p == Ch('L') || *p == Ch('j') || *p == Ch('z') ||
               *p == Ch('t') || *p == Ch('w')) {
        d.length.assign(1, static_cast<char>(*p));
        ++p;
    }
    // A missing or non-ASCII conversion character ends parsing unsuccessfully, so it never becomes
    // a conversion.
    if (*p == 0 || *p > Ch(0x7F))
        return false;
    d.conversion = static_cast<char>(*p);
    ++p;
    return true;
}

// Which kind of string or character a %s, %S, %c or %C takes. The wide format
// follows the engine's convention; the narrow one the C library's.
enum class eTextArg { narrow, utf16, wchar };

template <typename Ch> eTextArg textArgKind(const sDirective& d)
{
    const bool upper = d.conversion == 'S' || d.conversion == 'C';
    if constexpr (sizeof(Ch) == 1) {
        return (upper || d.length == "l" || d.length == "w") ? eTextArg::wchar : eTextArg::narrow;
    } else {
        if (d.length == "h")
            return eTextArg::narrow;
        if (d.length == "l" || d.length == "w")
            return eTextArg::utf16;
        return upper ? eTextArg::narrow : eTextArg::utf16;
    }
}

template <typename Ch> void appendArgument(std::string& out, const sDirective& d, va_list* args)
{
    switch (d.conversion) {
    case 'd':
    case 'i':
        appendSigned(out, d, args);
        return;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        appendUnsigned(out, d, args);
        return;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        appendFloating(out, d, args);
        return;
    case 'p': {
        // printf leaves a precision with %p undefined, so it is dropped before the directive is
        // rebuilt.
        sDirective pointer = d;
        pointer.precision = -1;
        appendNumber(out, pointer, "", va_arg(*args, void*));
        return;
    }
    // The pointer is still taken off the list so that the arguments after it stay in step.
    case 'n':
        (void)va_arg(*args, void*);
        return;
    case 's':
    case 'S': {
        std::string text;
        switch (textArgKind<Ch>(d)) {
        case eTextArg::narrow:
            text = narrowText(va_arg(*args, const char*), d.precision);
            break;
        case eTextArg::utf16:
            text = utf16Text(va_arg(*args, const char16_t*), d.precision);
            break;
        case eTextArg::wchar:
            text = wcharText(va_arg(*args, const wchar_t*), d.precision);
            break;
        }
        appendPadded(out, text, d);
        return;
    }
    default: {
        // 'c' or 'C'; every character argument arrives promoted to int.
        const int value = va_arg(*args, int);
        std::string text;
        switch (textArgKind<Ch>(d)) {
        case eTextArg::narrow:
            text.push_back(static_cast<char>(value));
            break;
        case eTextArg::utf16:
            // The value is cut to 16 bits first, so a lone surrogate unit prints as U+FFFD.
            appendCodePoint(text, static_cast<char16_t>(value));
            break;
        case eTextArg::wchar:
            appendCodePoint(text, static_cast<char32_t>(static_cast<uint32_t>(value)));
            break;
        }
        appendPadded(out, text, d);
        return;
    }
    }
}

// appendArgument's default branch handles every letter here that has no case of its own, which is
// only c and C. A letter added here without a case would be read as a character.
bool isKnownConversion(char c)
{
    return std::string_view("diuoxXfFeEgGaApnsScC").find(c) != std::string_view::npos;
}

template <typename Ch> void appendLiteral(std::string& out, const Ch* begin, const Ch* end)
{
    // A narrow literal is copied byte for byte; a UTF-16 one is converted to UTF-8.
    if constexpr (sizeof(Ch) == 1)
        out.append(begin, end);
    else
        out += wideToUtf8(std::u16string_view(begin, static_cast<size_t>(end - begin)));
}

template <typename Ch> void format(std::string& out, const Ch* p, va_list* args)
{
    if (p == nullptr)
        return;
    while (*p != 0) {
        const Ch* literal = p;
        while (*p != 0 && *p != Ch('%'))
            ++p;
        appendLiteral(out, literal, p);
        if (*p == 0)
            return;
        const Ch* directiveStart = p++;
        // "%%" becomes one "%" without consuming an argument.
        if (*p == Ch('%')) {
            out.push_back('%');
            ++p;
            continue;
        }
        sDirective d;
        // For an unknown letter, parsing has already moved past it, so "%q" is copied whole. When
        // parsing stopped right after the "%" on a non-ASCII character, that character is taken
        // along so the loop moves on. A lone "%" at the end is copied alone.
        if (!parseDirective(p, d, args) || !isKnownConversion(d.conversion)) {
            // Copied as it stands, up to where parsing stopped.
            if (*p != 0 && p == directiveStart + 1)
                ++p;
            appendLiteral(out, directiveStart, p);
            continue;
        }
        appendArgument<Ch>(out, d, args);
    }
}

} // namespace

// The narrow and wide entry points share one template; they differ only in how literals are copied
// and how text arguments are read.
void appendFormatted(std::string& out, const char* format, va_list* args)
{
    Engine::format(out, format, args);
}

void appendFormatted(std::string& out, const char16_t* format, va_list* args)
{
    Engine::format(out, format, args);
}

} // namespace Engine
