// Reading the attributes of the guns' and projectiles' description
// elements. An absent or empty attribute leaves the value as it was, so every
// key keeps its default.
#pragma once

#include "Conversions.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <string>

namespace shotxml
{

// The attribute's text, empty when absent. Looked up without making a key
// string: a name longer than the short-string buffer would otherwise cost an
// allocation for every shot that reads it.
inline const std::u16string& attribute(const Engine::cXML& element, const char* name)
{
    static const std::u16string missing;
    for (const auto& [key, text] : element.getAttributes()) {
        const int order = key.compare(name);
        if (order == 0)
            return text;
        // The attributes are kept sorted by name.
        if (order > 0)
            break;
    }
    return missing;
}

template <typename T> bool value(const Engine::cXML* element, const char* name, T& out)
{
    if (element == nullptr)
        return false;
    const std::u16string& text = attribute(*element, name);
    if (text.empty())
        return false;
    fromWString(out, text);
    return true;
}

// The whole attribute text (fromWString would stop at the first blank).
inline bool text(const Engine::cXML* element, const char* name, std::string& out)
{
    if (element == nullptr)
        return false;
    const std::u16string& wide = attribute(*element, name);
    if (wide.empty())
        return false;
    out = wideToUtf8(wide);
    return true;
}

} // namespace shotxml
