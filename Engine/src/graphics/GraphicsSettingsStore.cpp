// In-memory settings and constants for the graphics device (see GraphicsHost.h).
#include "graphics/GraphicsHost.h"

#include "Conversions.h"

namespace Engine
{

namespace
{
// Section and key are joined with a newline into one map key, so section "Video" with key "Width"
// becomes "Video\nWidth", and the same key in two sections stays separate.
std::string joinKey(const std::string& section, const std::string& key)
{
    return section + '\n' + key;
}
} // namespace

void cGraphicsSettingsStore::setSetting(const std::string& section, const std::string& key,
                                        const std::string& text)
{
    // Setting a key again replaces its text. Settings and constants live in separate maps, so a
    // constant never answers a setting read.
    m_settings[joinKey(section, key)] = text;
}

void cGraphicsSettingsStore::setConstant(const std::string& section, const std::string& key,
                                         const std::string& text)
{
    m_constants[joinKey(section, key)] = text;
}

std::string cGraphicsSettingsStore::setting(const std::string& section,
                                            const std::string& key) const
{
    const std::string* text = find(m_settings, section, key);
    // An absent key and a key holding empty text give the same result here.
    return text != nullptr ? *text : std::string();
}

const std::string* cGraphicsSettingsStore::find(const std::map<std::string, std::string>& map,
                                                const std::string& section,
                                                const std::string& key) const
{
    // The returned pointer points into the map and stays valid only until that map changes.
    auto it = map.find(joinKey(section, key));
    return it != map.end() ? &it->second : nullptr;
}

bool cGraphicsSettingsStore::settingInt(const std::string& section, const std::string& key,
                                        int& value)
{
    const std::string* text = find(m_settings, section, key);
    if (text == nullptr)
        return false;
    // Returns true once the key exists, whatever the text holds. The caller's value is passed to
    // fromString with the stored text.
    fromString(value, *text);
    return true;
}

bool cGraphicsSettingsStore::settingUInt(const std::string& section, const std::string& key,
                                         uint32_t& value)
{
    const std::string* text = find(m_settings, section, key);
    if (text == nullptr)
        return false;
    // The text is parsed into an unsigned int seeded with the caller's value, and the result is
    // then copied back into the uint32_t.
    unsigned int v = value;
    fromString(v, *text);
    value = v;
    return true;
}

bool cGraphicsSettingsStore::settingBool(const std::string& section, const std::string& key,
                                         bool& value)
{
    const std::string* text = find(m_settings, section, key);
    if (text == nullptr)
        return false;
    fromString(value, *text);
    return true;
}

void cGraphicsSettingsStore::setSettingBool(const std::string& section, const std::string& key,
                                            bool value)
{
    // A boolean is stored as the text "1" or "0".
    setSetting(section, key, value ? "1" : "0");
}

void cGraphicsSettingsStore::setSettingUInt(const std::string& section, const std::string& key,
                                            uint32_t value)
{
    // Stored as decimal text, so 4096 becomes "4096".
    setSetting(section, key, std::to_string(value));
}

bool cGraphicsSettingsStore::constBool(const std::string& section, const std::string& key,
                                       bool fallback)
{
    // The fallback doubles as the working value: the stored text is parsed over it only when the
    // key exists, so an absent key returns the fallback unchanged. The other numeric constants
    // below follow the same rule.
    const std::string* text = find(m_constants, section, key);
    if (text != nullptr)
        fromString(fallback, *text);
    return fallback;
}

int cGraphicsSettingsStore::constInt(const std::string& section, const std::string& key,
                                     int fallback)
{
    const std::string* text = find(m_constants, section, key);
    if (text != nullptr)
        fromString(fallback, *text);
    return fallback;
}

unsigned long cGraphicsSettingsStore::constULong(const std::string& section, const std::string& key,
                                                 unsigned long fallback)
{
    const std::string* text = find(m_constants, section, key);
    if (text != nullptr)
        fromString(fallback, *text);
    return fallback;
}

float cGraphicsSettingsStore::constFloat(const std::string& section, const std::string& key,
                                         float fallback)
{
    const std::string* text = find(m_constants, section, key);
    if (text != nullptr)
        fromString(fallback, *text);
    return fallback;
}

// Colours and vectors take no fallback; value is left as the caller set it when the key is absent.
void cGraphicsSettingsStore::constColor(const std::string& section, const std::string& key,
                                        cColor& value)
{
    const std::string* text = find(m_constants, section, key);
    if (text != nullptr)
        fromString(value, *text);
}

void cGraphicsSettingsStore::constVector3(const std::string& section, const std::string& key,
                                          cVector3& value)
{
    const std::string* text = find(m_constants, section, key);
    if (text != nullptr)
        fromString(value, *text);
}

} // namespace Engine
