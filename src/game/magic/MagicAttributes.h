// Reading the attributes of the spells' layout and balance elements: an
// absent or empty attribute, or one that does not read as its type, leaves
// the value as it was.
#pragma once

#include "Conversions.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <string>

namespace magicxml
{

// True when the attribute is there and not empty.
template <typename T> bool read(const Engine::cXML* element, const char* name, T& value)
{
    const std::u16string& text = element->getAttribute(name);
    if (text.empty())
        return false;
    fromWString(value, text);
    return true;
}

// The whole attribute as UTF-8; empty when absent.
inline std::string text(const Engine::cXML* element, const char* name)
{
    return wideToUtf8(element->getAttribute(name));
}

} // namespace magicxml
