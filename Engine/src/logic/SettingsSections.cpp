// Section store and typed readers of the settings and the constants; see
// SettingsSections.h.
#include "logic/SettingsSections.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "xml/XML.h"

namespace Engine
{
namespace
{

bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

void readSections(const cXML& document, tSettingSections& sections)
{
    // Children of one name come in document order, so a later element wins.
    for (const auto& [name, element] : document.children()) {
        tSettingKeys& keys = sections[name];
        for (const auto& [key, value] : element->getAttributes())
            keys[key] = value;
    }
}

const std::u16string* findOrAddEmpty(tSettingSections& sections, const std::string& section,
                                     const std::string& key)
{
    tSettingKeys& keys = sections[section];
    const auto [found, added] = keys.try_emplace(key);
    return added ? nullptr : &found->second;
}

void readSettingValue(const std::u16string& text, cColor& out)
{
    fromWString(out, text);
}

void readSettingValue(const std::u16string& text, std::u16string& out)
{
    out = text;
}

void readSettingValue(const std::u16string& text, std::string& out)
{
    out = wideToUtf8(text);
}

void readSettingValue(const std::u16string& text, cVector3& out)
{
    fromWString(out, text);
}

void readSettingValue(const std::u16string& text, float& out)
{
    fromWString(out, text);
}

void readSettingValue(const std::u16string& text, unsigned long& out)
{
    // The general reader would take "0x" as hexadecimal; these values are
    // decimal, so only the leading decimal number is handed on.
    size_t end = 0;
    while (end < text.size() && isBlank(text[end]))
        ++end;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    fromWString(out, std::u16string_view(text).substr(0, end));
}

void readSettingValue(const std::u16string& text, long& out)
{
    fromWString(out, text);
}

void readSettingValue(const std::u16string& text, unsigned int& out)
{
    fromWString(out, text);
}

void readSettingValue(const std::u16string& text, int& out)
{
    fromWString(out, text);
}

void readSettingValue(const std::u16string& text, bool& out)
{
    int number = -1;
    fromWString(number, text);
    if (number == 0)
        out = false;
    else if (number == 1)
        out = true;
}

} // namespace Engine
