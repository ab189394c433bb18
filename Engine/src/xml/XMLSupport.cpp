// Stand-ins for the engine services of XMLSupport.h that are not in the tree yet,
// and the diagnostic funnel of the XML code.
#include "xml/XMLSupport.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <utility>

namespace Engine {

namespace {

std::function<void(const std::string&)>& diagnosticObserver()
{
    static std::function<void(const std::string&)> observer;
    return observer;
}

} // namespace

void xmlDiagnostic(const std::string& line)
{
    debugPrintString(line);
    if (diagnosticObserver())
        diagnosticObserver()(line);
}

void setXMLDiagnosticObserver(std::function<void(const std::string&)> observer)
{
    diagnosticObserver() = std::move(observer);
}

#ifndef ZD_XML_HAS_LOG
std::string& getLogText()
{
    static std::string text;
    return text;
}
#endif

#ifndef ZD_XML_HAS_PLATFORM
// The sinks discard what they are given, as the engine's own do.
void debugPrint(const char* /*format*/, ...) {}
void debugPrintString(const std::string& /*text*/) {}
#endif

} // namespace Engine

#if !__has_include("Conversions.h")
namespace Engine {

namespace {

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

size_t skipSpace(const std::u16string& text, size_t at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

// Copies the longest prefix from `at` that forms an integer (sign, digits) or a
// float (also a point and an exponent) into plain ASCII for std::from_chars, which
// reads "." whatever the locale. Empty when no digit is there.
std::string numberPrefix(const std::u16string& text, size_t& at, bool allowFraction)
{
    std::string ascii;
    size_t i = skipSpace(text, at);
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            ascii.push_back('-');
        ++i;
    }
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        ascii.push_back(static_cast<char>(text[i++]));
        digits = true;
    }
    if (allowFraction && i < text.size() && text[i] == u'.') {
        ascii.push_back('.');
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ascii.push_back(static_cast<char>(text[i++]));
            digits = true;
        }
    }
    if (!digits)
        return {};
    if (allowFraction && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent.push_back(static_cast<char>(text[j++]));
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                exponent.push_back(static_cast<char>(text[j++]));
            ascii += exponent;
            i = j;
        }
    }
    at = i;
    return ascii;
}

template <typename T>
bool readNumber(const std::u16string& text, size_t& at, T& out)
{
    const bool isFloat = std::is_floating_point_v<T>;
    std::string ascii = numberPrefix(text, at, isFloat);
    if (ascii.empty())
        return false;
    T value{};
    const char* first = ascii.data();
    if (!std::is_signed_v<T> && ascii[0] == '-')
        return false;
    const auto result = std::from_chars(first, ascii.data() + ascii.size(), value);
    if (result.ec != std::errc())
        return false;
    out = value;
    return true;
}

template <typename T>
T& readWhole(T& out, const std::u16string& text)
{
    size_t at = 0;
    readNumber(text, at, out);
    return out;
}

} // namespace

int& fromWString(int& out, const std::u16string& text) { return readWhole(out, text); }
unsigned int& fromWString(unsigned int& out, const std::u16string& text)
{
    return readWhole(out, text);
}
long long& fromWString(long long& out, const std::u16string& text) { return readWhole(out, text); }
float& fromWString(float& out, const std::u16string& text) { return readWhole(out, text); }
double& fromWString(double& out, const std::u16string& text) { return readWhole(out, text); }

long& fromWString(long& out, const std::u16string& text)
{
    int value = 0;
    size_t at = 0;
    if (readNumber(text, at, value))
        out = value;
    return out;
}

unsigned long& fromWString(unsigned long& out, const std::u16string& text)
{
    if (text.size() >= 2 && text[0] == u'0' && text[1] == u'x') {
        uint32_t value = 0;
        size_t i = 2;
        bool digits = false;
        for (; i < text.size(); ++i) {
            const char16_t c = text[i];
            uint32_t digit = 0;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                break;
            if (value > (std::numeric_limits<uint32_t>::max() >> 4))
                return out;
            value = (value << 4) | digit;
            digits = true;
        }
        if (digits)
            out = value;
        return out;
    }
    uint32_t value = 0;
    size_t at = 0;
    if (readNumber(text, at, value))
        out = value;
    return out;
}

bool& fromWString(bool& out, const std::u16string& text)
{
    int value = out ? 1 : 0;
    fromWString(value, text);
    out = value != 0;
    return out;
}

cVector2& fromWString(cVector2& out, const std::u16string& text)
{
    size_t at = 0;
    if (!readNumber(text, at, out.x))
        return out;
    if (at >= text.size())
        return out;
    ++at;
    readNumber(text, at, out.y);
    return out;
}

} // namespace Engine
#endif
