// Reading one attribute of a layout or configuration element: an absent or
// unreadable attribute leaves the caller's default.
#pragma once

#include "Conversions.h"
#include "xml/XML.h"

#include <string>

template <typename T> void readXmlAttribute(const Engine::cXML* element, const char* name, T& value)
{
    if (element == nullptr)
        return;
    const std::u16string& text = element->getAttribute(name);
    if (!text.empty())
        fromWString(value, text);
}
