// The typed value maps of the profile store and the value file they are saved
// in: one <p n="key" v="value" t="type"/> element per value below the root
// <props>, map by map in the order of sProfileValueMaps.
//
// Floats and doubles are written in the shortest form that reads back to the
// same bits, never rounded to 6 digits: a stored 1234567 must not come back as
// 1234570. The file goes through the XML writer, so keys and texts of any
// characters (quotes, ampersands, line feeds, characters beyond the BMP) read
// back unchanged.
#include "Profile.h"

#include "Conversions.h"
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

// The root attribute that names the profile a value file belongs to, so that
// profiles can be listed again from their value files when the index is lost.
// Readers of the values look at the root's children only.
const std::string profileNameAttribute = "name";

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
void addValues(cXML& root, const tProfileValues<T>& values, const std::u16string& type)
{
    for (const auto& [key, value] : values) {
        tXMLAttributes& attributes = root.addChild("p")->getAttributes();
        attributes["n"] = utf8ToWide(key);
        attributes["v"] = valueText(value);
        attributes["t"] = type;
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

std::string cProfile::buildValueText(const std::string& profileName)
{
    const sProfileValueMaps& maps = profileValueMaps;
    cXML root;
    root.getAttributes()[profileNameAttribute] = utf8ToWide(profileName);
    addValues(root, maps.floats, u"Float");
    addValues(root, maps.doubles, u"Double");
    addValues(root, maps.ints, u"Int");
    addValues(root, maps.uints, u"UInt");
    addValues(root, maps.longs, u"Long");
    addValues(root, maps.ulongs, u"ULong");
    addValues(root, maps.longLongs, u"LongLong");
    addValues(root, maps.colors, u"DXColor");
    addValues(root, maps.bools, u"Bool");
    addValues(root, maps.uint16s, u"UInt16");
    addValues(root, maps.vector2s, u"Vector2");
    addValues(root, maps.strings, u"String");
    addValues(root, maps.wstrings, u"WString");
    std::string text;
    root.write(text, 0, "props");
    return text;
}

void cProfile::writeProfile()
{
    if (m_name.empty())
        return;
    const std::string path = getFilePath();
    const std::string text = buildValueText(m_name);
    // The backup keeps the last version that was whole. A damaged file never
    // replaces it; it is set aside instead.
    const profileFiles::sDocument previous = profileFiles::read(path);
    if (previous.state == profileFiles::eState::valid)
        profileFiles::write(path + profileFiles::backupSuffix, previous.bytes);
    else if (previous.state == profileFiles::eState::damaged)
        profileFiles::keepDamagedCopy(path, previous.bytes);
    profileFiles::write(path, text);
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
