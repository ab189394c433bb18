// The constants service; see Constants.h.
#include "logic/Constants.h"

#include "logic/SettingsDocument.h"

namespace Engine
{

cConstants::cConstants(const std::string& path) : m_path(path)
{
    // The file is read here, once. Later getters only look up m_sections.
    load();
}

bool cConstants::getWString(const std::string& section, const std::string& key, std::u16string& out)
{
    // Every getter forwards to getSettingValue on the loaded sections. The result and the handling
    // of a missing key are decided there.
    return getSettingValue(m_sections, section, key, out);
}

bool cConstants::getString(const std::string& section, const std::string& key, std::string& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cConstants::getVector3(const std::string& section, const std::string& key, cVector3& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cConstants::getColor(const std::string& section, const std::string& key, cColor& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cConstants::getFloat(const std::string& section, const std::string& key, float& out,
                          float defaultValue)
{
    // Only the numeric and bool getters take a default, and they pass it on unchanged.
    return getSettingValue(m_sections, section, key, out, defaultValue);
}

bool cConstants::getULong(const std::string& section, const std::string& key, unsigned long& out,
                          unsigned long defaultValue)
{
    return getSettingValue(m_sections, section, key, out, defaultValue);
}

bool cConstants::getLong(const std::string& section, const std::string& key, long& out,
                         long defaultValue)
{
    return getSettingValue(m_sections, section, key, out, defaultValue);
}

bool cConstants::getUInt(const std::string& section, const std::string& key, unsigned int& out,
                         unsigned int defaultValue)
{
    return getSettingValue(m_sections, section, key, out, defaultValue);
}

bool cConstants::getInt(const std::string& section, const std::string& key, int& out,
                        int defaultValue)
{
    return getSettingValue(m_sections, section, key, out, defaultValue);
}

bool cConstants::getBool(const std::string& section, const std::string& key, bool& out,
                         bool defaultValue)
{
    return getSettingValue(m_sections, section, key, out, defaultValue);
}

void cConstants::load()
{
    const cDocumentRead read(m_path);
    // When there is no document, the method returns quietly: nothing is logged and m_sections is
    // left as it was.
    if (read.document() == nullptr)
        return;
    // A damaged document is still read after the error is logged.
    if (read.isDamaged())
        logSettingsError("Constants file " + m_path +
                         " is damaged; only what comes before the fault is used.");
    // The sections are read into m_sections as they stand, so calling load again adds to them
    // rather than starting over.
    readSections(*read.document(), m_sections);
}

} // namespace Engine
