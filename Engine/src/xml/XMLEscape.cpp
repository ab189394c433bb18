// The XML escaping shared by every writer (see XMLEscape.h).
#include "xml/XMLEscape.h"

namespace Engine
{

namespace
{

// The reference that stands for an ASCII character, or null when it stands as
// itself (or, for the other control characters, cannot stand at all).
const char* referenceFor(char32_t c, eXmlEscape where)
{
    const bool attribute = where == eXmlEscape::Attribute;
    switch (c) {
    case U'&':
        return "&amp;";
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    case U'"':
        return "&quot;";
    case U'\'':
        return "&apos;";
    case U'\r':
        return "&#13;";
    case U'\t':
        return attribute ? "&#9;" : nullptr;
    case U'\n':
        return attribute ? "&#10;" : nullptr;
    default:
        return nullptr;
    }
}

bool isForbiddenControl(char32_t c)
{
    return c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r';
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

void appendXmlEscaped(std::string& out, std::string_view utf8, eXmlEscape where)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (const char* reference = referenceFor(c, where)) {
            out += reference;
        } else if (isForbiddenControl(c)) {
            out += kReplacement;
        } else if (c == 0xEF && i + 2 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE) {
            // U+FFFE and U+FFFF are the three bytes EF BF BE and EF BF BF.
            out += kReplacement;
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

void appendXmlEscaped(std::u16string& out, std::u16string_view text, eXmlEscape where)
{
    constexpr char16_t kReplacement = u'\uFFFD';
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            out += c;
            out += text[++i];
        } else if (const char* reference = referenceFor(c, where)) {
            for (const char* p = reference; *p != '\0'; ++p)
                out += static_cast<char16_t>(*p);
        } else if (isForbiddenControl(c) || isHighSurrogate(c) || isLowSurrogate(c) ||
                   c == 0xFFFE || c == 0xFFFF) {
            out += kReplacement;
        } else {
            out += c;
        }
    }
}

std::string escapeXml(std::string_view utf8, eXmlEscape where)
{
    std::string out;
    out.reserve(utf8.size());
    appendXmlEscaped(out, utf8, where);
    return out;
}

} // namespace Engine
