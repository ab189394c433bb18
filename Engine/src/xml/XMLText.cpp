// Entity escaping, the byte-order-aware conversions and whole-text saves.
#include "xml/XMLText.h"

#include "xml/XMLFileIO.h"

#include "TextConversions.h"

#include <string_view>

namespace Engine
{

namespace
{

// An empty pattern would match at every position and never end, so it changes nothing. The search
// resumes past the inserted replacement, so a replacement containing the pattern is not rescanned:
// "&" to "&amp;" on "a&b" gives "a&amp;b" once.
template <typename S> void replaceEvery(S& text, const S& pattern, const S& replacement)
{
    if (pattern.empty())
        return;
    size_t at = 0;
    while ((at = text.find(pattern, at)) != S::npos) {
        text.replace(at, pattern.size(), replacement);
        at += replacement.size();
    }
}

} // namespace

// "&amp;" goes last, so "&amp;lt;" yields "&lt;" and not "<".
std::string unescapeXml(const std::string& text)
{
    std::string out = text;
    replaceEvery<std::string>(out, "&apos;", "'");
    replaceEvery<std::string>(out, "&gt;", ">");
    replaceEvery<std::string>(out, "&lt;", "<");
    replaceEvery<std::string>(out, "&quot;", "\"");
    replaceEvery<std::string>(out, "&amp;", "&");
    return out;
}

std::u16string unescapeXmlW(const std::u16string& text)
{
    std::u16string out = text;
    replaceAll(out, u"&apos;", u"'");
    replaceAll(out, u"&gt;", u">");
    replaceAll(out, u"&lt;", u"<");
    replaceAll(out, u"&quot;", u"\"");
    replaceAll(out, u"&amp;", u"&");
    return out;
}

void replaceAll(std::u16string& text, const std::u16string& pattern,
                const std::u16string& replacement)
{
    replaceEvery(text, pattern, replacement);
}

std::u16string utf8ToUtf16(const char* bytes, size_t length)
{
    if (bytes == nullptr)
        return {};
    std::string_view in(bytes, length);
    // Only the UTF-8 byte-order mark bytes EF BB BF count as a mark here; one is removed before
    // conversion.
    const bool hadMark = in.substr(0, 3) == "\xEF\xBB\xBF";
    if (hadMark)
        in.remove_prefix(3);
    std::u16string out = utf8ToWideWhole(in);
    // A leading U+FEFF that the conversion yields is dropped only when no raw mark was removed.
    // With input EF BB BF EF BB BF, the first mark goes and the second stays as a U+FEFF
    // character.
    if (!hadMark && !out.empty() && out.front() == u'\uFEFF')
        out.erase(0, 1);
    return out;
}

std::string utf16ToUtf8(const char16_t* units, size_t length)
{
    if (units == nullptr)
        return {};
    std::u16string text(units, length);
    // Zero code units are removed before conversion, so u"a\0b" gives "ab".
    std::erase(text, u'\0');
    return wideToUtf8(text);
}

int saveText(const std::string& path, const std::string& text)
{
    // On success the count is the size of the text itself, with no byte-order mark added.
    return xmlWriteFile(path, text) ? static_cast<int>(text.size()) : -1;
}

int saveWideText(const std::string& path, const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return xmlWriteFile(path, bytes) ? static_cast<int>(bytes.size()) : -1;
}

} // namespace Engine
