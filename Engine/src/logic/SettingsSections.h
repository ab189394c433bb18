// The store behind the settings and the constants: values kept as text by
// section and key, and the typed readers both services share. Keeping every
// value as text means a value survives a load and a save unchanged even when
// no code reads it, whatever type it was written with.
#pragma once

#include "Conversions.h"
#include "Math.h"

#include <map>
#include <string>

namespace Engine
{

class cXML;

// Names compare byte by byte, case-sensitively, in ascending byte order.
using tSettingKeys = std::map<std::string, std::u16string>;
using tSettingSections = std::map<std::string, tSettingKeys>;

// Every attribute of every child element of the document's root, stored under
// the element's name and the attribute's name. A later element of the same
// name replaces the attributes it repeats and keeps the others.
void readSections(const cXML& document, tSettingSections& sections);

// The text stored under section and key, or null after adding the key (and
// the section) with an empty text.
const std::u16string* findOrAddEmpty(tSettingSections& sections, const std::string& section,
                                     const std::string& key);

// The readers leave the output as it was for an empty or unreadable text,
// except the two string readers, which copy any text.
void readSettingValue(const std::u16string& text, cColor& out);
void readSettingValue(const std::u16string& text, std::u16string& out);
// The whole text in UTF-8, not just its first word.
void readSettingValue(const std::u16string& text, std::string& out);
void readSettingValue(const std::u16string& text, cVector3& out);
void readSettingValue(const std::u16string& text, float& out);
// Decimal only: "0x10" reads as 0.
void readSettingValue(const std::u16string& text, unsigned long& out);
void readSettingValue(const std::u16string& text, long& out);
void readSettingValue(const std::u16string& text, unsigned int& out);
void readSettingValue(const std::u16string& text, int& out);
// Only the numbers 0 and 1; "2", "-1" or "true" leave the output.
void readSettingValue(const std::u16string& text, bool& out);

// True when the key exists; the output is then read from its text.
template <typename T>
bool getSettingValue(tSettingSections& sections, const std::string& section, const std::string& key,
                     T& out)
{
    const std::u16string* text = findOrAddEmpty(sections, section, key);
    if (text == nullptr)
        return false;
    readSettingValue(*text, out);
    return true;
}

// A missing key gets the default's written form, which is then read back like
// any stored text (so a float default comes back at 6 significant digits);
// false tells that the default was stored.
template <typename T>
bool getSettingValue(tSettingSections& sections, const std::string& section, const std::string& key,
                     T& out, T defaultValue)
{
    tSettingKeys& keys = sections[section];
    auto found = keys.find(key);
    const bool present = found != keys.end();
    if (!present)
        found = keys.emplace(key, toWString(defaultValue)).first;
    readSettingValue(found->second, out);
    return present;
}

} // namespace Engine
