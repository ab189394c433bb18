// The game-wide settings map, loaded on first use from "common/app_settings.xml":
// the root's attributes, then those of this platform's section over them.
#include "common/AppSettings.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <cctype>
#include <map>
#include <set>

namespace
{

constexpr const char* kAppSettingsPath = "common/app_settings.xml";

// Keys a typed reader found absent or unreadable; each is reported once.
std::set<std::string>& reportedKeys()
{
    static std::set<std::string> keys;
    return keys;
}

void reportOnce(const std::string& key, const char* what)
{
    // insert's second member is true only the first time a key is seen, so each key prints at most
    // one warning whatever the message; a key reported as missing is not reported again as
    // unreadable.
    if (reportedKeys().insert(key).second)
        Engine::debugPrint("(WW) App setting '%s' %s; its default is used.", key.c_str(), what);
}

// The setting's text when it holds one; null when it is absent or empty, which
// is reported once.
const std::u16string* presentText(const std::string& key)
{
    // hasAppSetting is asked first because getAppSetting looks up with operator[], which would add
    // an empty entry for an absent key.
    if (!hasAppSetting(key) || getAppSetting(key).empty()) {
        reportOnce(key, "is missing");
        return nullptr;
    }
    return &getAppSetting(key);
}

// Reads a number twice with two different defaults: a readable text gives the
// same value both times, an unreadable one leaves each default in place.
template <typename T> bool readNumber(const std::u16string& text, T& out)
{
    T first = T(0);
    T second = T(1);
    fromWString(first, text);
    fromWString(second, text);
    if (first != second)
        return false;
    out = first;
    return true;
}

} // namespace

// Empty counts as not yet loaded: getAppSetting and hasAppSetting load the file whenever they find
// it empty.
std::map<std::string, std::u16string> appSettingsMap;

void loadAppSettings()
{
    std::map<std::string, std::u16string> settings;
    // The result is built in a local map and moved in at the end. Platform attributes are assigned
    // after the root's and replace any value of the same name, so root speed=1 with platform
    // speed=2 leaves 2.
    if (auto* resources = Engine::iResourceManager::instance()) {
        const Engine::cXML* root = resources->getXML(kAppSettingsPath);
        for (const auto& [name, value] : root->getAttributes())
            settings[name] = value;
        const Engine::cXML* platform = nullptr;
        if (root->getChild(Engine::getDeviceId(), platform))
            for (const auto& [name, value] : platform->getAttributes())
                settings[name] = value;
    }
    appSettingsMap = std::move(settings);
}

const std::u16string& getAppSetting(const std::string& key)
{
    if (appSettingsMap.empty())
        loadAppSettings();
    // operator[] inserts an empty string for an absent key, so the returned reference refers to a
    // map element and reads as empty.
    return appSettingsMap[key];
}

bool hasAppSetting(const std::string& key)
{
    if (appSettingsMap.empty())
        loadAppSettings();
    return appSettingsMap.contains(key);
}

int getAppSettingInt(const std::string& key, int defaultValue)
{
    const std::u16string* text = presentText(key);
    int value = defaultValue;
    // value is written only when readNumber succeeds, so a missing or unreadable text leaves
    // defaultValue: "12" gives 12, and "abc" gives the default and one warning.
    if (text != nullptr && !readNumber(*text, value))
        reportOnce(key, "is not a whole number");
    return value;
}

float getAppSettingFloat(const std::string& key, float defaultValue)
{
    const std::u16string* text = presentText(key);
    float value = defaultValue;
    if (text != nullptr && !readNumber(*text, value))
        reportOnce(key, "is not a number");
    return value;
}

std::string getAppSettingString(const std::string& key)
{
    const std::u16string* text = presentText(key);
    if (text == nullptr)
        return {};
    const std::string narrow = wideToUtf8(*text);
    // Only the first blank-separated word is returned: "  fast mode " gives "fast", and an
    // all-blank text gives an empty string.
    size_t begin = 0;
    while (begin < narrow.size() && std::isspace(static_cast<unsigned char>(narrow[begin])))
        ++begin;
    size_t end = begin;
    while (end < narrow.size() && !std::isspace(static_cast<unsigned char>(narrow[end])))
        ++end;
    return narrow.substr(begin, end - begin);
}

std::vector<int> getAppSettingIntList(const std::string& key)
{
    std::vector<int> values;
    const std::u16string* text = presentText(key);
    if (text == nullptr)
        return values;
    const std::string narrow = wideToUtf8(*text);
    size_t pos = 0;
    while (pos < narrow.size()) {
        // Each number starts at a minus or a digit and runs over the digits that follow, so "3,
        // -7;x12" gives 3, -7 and 12, and "1.5" gives 1 and 5; a run too long for an int is
        // reported and skipped.
        const size_t start = narrow.find_first_of("-0123456789", pos);
        if (start == std::string::npos)
            break;
        size_t end = start + 1;
        while (end < narrow.size() && std::isdigit(static_cast<unsigned char>(narrow[end])))
            ++end;
        int value = 0;
        if (readNumber(utf8ToWide(narrow.substr(start, end - start)), value))
            values.push_back(value);
        else
            reportOnce(key, "holds a number that does not fit");
        pos = end;
    }
    return values;
}
