// The written forms of values, as the settings and constants store them. Built on
// std::to_chars, which ignores the C and C++ locales, so the decimal point is "."
// for every user.
#include "Conversions.h"
#include "TextConversions.h"

#include <charconv>

namespace
{

template <typename T, typename... Format> std::u16string formatted(T value, Format... format)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    return asciiToWide(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::u16string floatText(float value)
{
    return formatted(value, std::chars_format::general, 6);
}

} // namespace

std::u16string toWString(int value)
{
    return formatted(value);
}
std::u16string toWString(long value)
{
    return formatted(value);
}
std::u16string toWString(unsigned int value)
{
    return formatted(value);
}
std::u16string toWString(unsigned long value)
{
    return formatted(value);
}
std::u16string toWString(float value)
{
    return floatText(value);
}
std::u16string toWString(bool value)
{
    return value ? u"1" : u"0";
}

std::u16string toWString(const Engine::cColor& value)
{
    return u"0x" + formatted(value.toArgb(), 16);
}

std::u16string toWString(const Engine::cVector3& value)
{
    return floatText(value.x) + u' ' + floatText(value.y) + u' ' + floatText(value.z);
}

std::u16string toWString(const std::string& utf8)
{
    return utf8ToWide(utf8);
}
std::u16string toWString(const std::u16string& text)
{
    return text;
}
std::u16string toWString(const char* utf8)
{
    return utf8CStrToWide(utf8);
}

std::u16string toWString(const char16_t* text)
{
    return text == nullptr ? std::u16string() : std::u16string(text);
}
