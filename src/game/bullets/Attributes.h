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

template <typename T> bool value(const Engine::cXML* element, const char* name, T& out)
{
    if (element == nullptr)
        return false;
    const std::u16string& text = element->getAttribute(name);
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
    const std::u16string& wide = element->getAttribute(name);
    if (wide.empty())
        return false;
    out = wideToUtf8(wide);
    return true;
}

} // namespace shotxml
