// The typed value maps of the profile store and the value file they are saved
// in: one line <p n="key" v="value" t="type" /> per value between the lines
// <props> and </props>, map by map in the order of sProfileValueMaps.
//
// Floats and doubles are written in the shortest form that reads back to the
// same bits, never rounded to 6 digits: a stored 1234567 must not come back as
// 1234570. Keys and texts are escaped, so any characters (quotes, ampersands,
// line feeds, characters beyond the BMP) read back unchanged.
#include "Profile.h"

#include "Conversions.h"
#include "EngineString.h"
#include "Platform.h"
#include "TextConversions.h"
#include "logic/ProfileFiles.h"
#include "xml/XML.h"

#include <charconv>
#include <type_traits>

namespace Engine
{

sProfileValueMaps profileValueMaps;

namespace
{

template <typename F> std::string floatText(F value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::u16string valueText(float value)
{
    return asciiToWide(floatText(value));
}

std::u16string valueText(double value)
{
    return asciiToWide(floatText(value));
}

template <typename I> std::u16string valueText(I value) requires std::is_integral_v<I>
{
    if constexpr (std::is_same_v<I, bool>)
        return value ? u"1" : u"0";
    else
        return asciiToWide(std::to_string(value));
}

std::u16string valueText(const cColor& value)
{
    return toWString(value);
}

std::u16string valueText(const cVector2& value)
{
    return asciiToWide(floatText(value.x) + " " + floatText(value.y));
}

std::u16string valueText(const std::string& value)
{
    return utf8ToWide(value);
}

std::u16string valueText(const std::u16string& value)
{
    return value;
}

template <typename T>
void appendValues(std::string& text, const tProfileValues<T>& values, const char* type)
{
    for (const auto& [key, value] : values) {
        text += "<p n=\"";
        text += profileFiles::attributeText(utf8ToWide(key));
        text += "\" v=\"";
        text += profileFiles::attributeText(valueText(value));
        text += "\" t=\"";
        text += type;
        text += "\" />\n";
    }
}

// Reads with the engine's reader into the type's zero, so a text without a
// value stores zero. Long and ULong hold 32-bit values; their readers keep to
// that range.
template <typename Stored, typename Read = Stored>
void storeParsed(tProfileValues<Stored>& values, const std::string& key, const std::string& text)
{
    Read value{};
    fromWString(value, utf8ToWide(text));
    values[key] = static_cast<Stored>(value);
}

void readValuesOf(const cXML& root)
{
    for (const auto& entry : root.children()) {
        const cXML& child = *entry.second;
        cProfile::setValueByTypeName(wideToUtf8(child.getAttribute("t")),
                                     wideToUtf8(child.getAttribute("n")),
                                     wideToUtf8(child.getAttribute("v")));
    }
}

} // namespace

void cProfile::clearValues()
{
    profileValueMaps = sProfileValueMaps{};
}

void cProfile::setString(const std::string& key, const std::string& value)
{
    profileValueMaps.strings[key] = value;
}

void cProfile::setValueByTypeName(const std::string& type, const std::string& key,
                                  const std::string& text)
{
    sProfileValueMaps& maps = profileValueMaps;
    if (type == "Float")
        storeParsed(maps.floats, key, text);
    else if (type == "Double")
        storeParsed(maps.doubles, key, text);
    else if (type == "Int")
        storeParsed(maps.ints, key, text);
    else if (type == "UInt")
        storeParsed(maps.uints, key, text);
    else if (type == "Long")
        storeParsed<int32_t, long>(maps.longs, key, text);
    else if (type == "ULong")
        storeParsed<uint32_t, unsigned long>(maps.ulongs, key, text);
    else if (type == "LongLong")
        storeParsed<int64_t, long long>(maps.longLongs, key, text);
    else if (type == "DXColor")
        storeParsed(maps.colors, key, text);
    else if (type == "Bool")
        storeParsed(maps.bools, key, text);
    else if (type == "UInt16")
        storeParsed<uint16_t, unsigned short>(maps.uint16s, key, text);
    else if (type == "Vector2")
        storeParsed(maps.vector2s, key, text);
    else if (type == "String")
        setString(key, text);
    else if (type == "WString")
        maps.wstrings[key] = utf8ToWide(text);
}

std::string cProfile::buildValueText()
{
    const sProfileValueMaps& maps = profileValueMaps;
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n";
    appendValues(text, maps.floats, "Float");
    appendValues(text, maps.doubles, "Double");
    appendValues(text, maps.ints, "Int");
    appendValues(text, maps.uints, "UInt");
    appendValues(text, maps.longs, "Long");
    appendValues(text, maps.ulongs, "ULong");
    appendValues(text, maps.longLongs, "LongLong");
    appendValues(text, maps.colors, "DXColor");
    appendValues(text, maps.bools, "Bool");
    appendValues(text, maps.uint16s, "UInt16");
    appendValues(text, maps.vector2s, "Vector2");
    appendValues(text, maps.strings, "String");
    appendValues(text, maps.wstrings, "WString");
    text += "</props>";
    return text;
}

void cProfile::writeProfile()
{
    if (m_name.empty())
        return;
    const std::string path = getFilePath();
    const std::string text = buildValueText();
    // The backup keeps the last version that was whole. A damaged file never
    // replaces it; it is set aside instead.
    const profileFiles::sDocument previous = profileFiles::read(path, profileFiles::eReport::quiet);
    if (previous.state == profileFiles::eState::valid)
        profileFiles::write(path + profileFiles::backupSuffix, previous.bytes);
    else if (previous.state == profileFiles::eState::damaged)
        profileFiles::keepDamagedCopy(path, previous.bytes);
    profileFiles::write(path, text);
    writeNameRecord();
}

// The value file keeps to its fixed layout, so the profile's name is recorded
// beside it, in the attribute "name" of a one-element document (value files
// written by earlier versions carry the same attribute on their root). A name never changes and an
// ID is never given twice, so a record that names the profile stays; one left
// empty or unreadable (a save killed part way) is written again.
void cProfile::writeNameRecord() const
{
    const uint32_t id = m_headers.at(m_name);
    const std::string path = profileFiles::namePath(id);
    if (profileFiles::exists(path)) {
        const profileFiles::sDocument record = profileFiles::read(path);
        if (record.state == profileFiles::eState::valid &&
            !record.root->getAttribute("name").empty())
            return;
    }
    try {
        profileFiles::write(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<profile name=\"" +
                                      profileFiles::attributeText(utf8ToWide(m_name)) + "\" />");
    } catch (const cNarrowString& error) {
        debugPrintString("(EE) " + error.text());
    }
}

// Values are read on top of what the maps hold (the new-profile defaults), so
// keys the file lacks keep their defaults.
void cProfile::readValues()
{
    const std::string path = getFilePath();
    const std::string backupPath = path + profileFiles::backupSuffix;
    const profileFiles::sDocument values = profileFiles::read(path);
    if (values.state == profileFiles::eState::valid) {
        readValuesOf(*values.root);
        return;
    }
    if (values.state == profileFiles::eState::missing) {
        // A new profile has neither file. A backup without its value file was
        // left by something outside the game; its values are the newest there are.
        const profileFiles::sDocument backup = profileFiles::read(backupPath);
        if (backup.state == profileFiles::eState::valid) {
            debugPrint("(WW) Profile file is missing, loading its backup");
            readValuesOf(*backup.root);
        }
        return;
    }
    profileFiles::keepDamagedCopy(path, values.bytes);
    debugPrint("(WW) Profile file has been corrupted, try to load backup");
    const profileFiles::sDocument backup = profileFiles::read(backupPath);
    if (backup.state != profileFiles::eState::valid) {
        if (damagedProfileHook != nullptr)
            damagedProfileHook();
        return;
    }
    try {
        profileFiles::write(path, backup.bytes);
    } catch (const std::string& error) {
        debugPrintString("(EE) Profile file not repaired: " + error);
    }
    readValuesOf(*backup.root);
}

} // namespace Engine
