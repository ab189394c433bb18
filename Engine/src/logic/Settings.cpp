// The user's settings service; see Settings.h.
#include "logic/Settings.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "file/MemoryFile.h"
#include "interfaces/IFileManager.h"
#include "logic/SettingsDocument.h"
#include "xml/XMLSupport.h"

#include <utility>

namespace Engine
{

// Loads at once. m_path names both the per-user file and the shipped copy that it hides.
cSettings::cSettings(const std::string& path) : m_path(path)
{
    load();
}

// Saving here means values set during the run reach the per-user file even when save was never
// called.
cSettings::~cSettings()
{
    save();
}

// Each getter looks up the text by section and then by key through getSettingValue, which converts
// it to the out type. The bool that getSettingValue returns is passed on as the result.
bool cSettings::getColor(const std::string& section, const std::string& key, cColor& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getWString(const std::string& section, const std::string& key, std::u16string& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getString(const std::string& section, const std::string& key, std::string& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getVector3(const std::string& section, const std::string& key, cVector3& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getFloat(const std::string& section, const std::string& key, float& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getULong(const std::string& section, const std::string& key, unsigned long& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getLong(const std::string& section, const std::string& key, long& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getUInt(const std::string& section, const std::string& key, unsigned int& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getInt(const std::string& section, const std::string& key, int& out)
{
    return getSettingValue(m_sections, section, key, out);
}

bool cSettings::getBool(const std::string& section, const std::string& key, bool& out)
{
    return getSettingValue(m_sections, section, key, out);
}

// Each setter turns its value into text with toWString and stores it through setText, so values
// stay text until they are read. A missing section or key is created, and an existing one is
// overwritten.
void cSettings::setColor(const std::string& section, const std::string& key, const cColor& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setWString(const std::string& section, const std::string& key,
                           const std::u16string& value)
{
    setText(section, key, value);
}

void cSettings::setString(const std::string& section, const std::string& key,
                          const std::string& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setVector3(const std::string& section, const std::string& key,
                           const cVector3& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setFloat(const std::string& section, const std::string& key, const float& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setULong(const std::string& section, const std::string& key,
                         const unsigned long& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setLong(const std::string& section, const std::string& key, const long& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setUInt(const std::string& section, const std::string& key,
                        const unsigned int& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setInt(const std::string& section, const std::string& key, const int& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setBool(const std::string& section, const std::string& key, const bool& value)
{
    setText(section, key, toWString(value));
}

void cSettings::setText(const std::string& section, const std::string& key, std::u16string text)
{
    // operator[] creates the section and the key when they are absent, so setting a value never
    // fails on a new name.
    m_sections[section][key] = std::move(text);
}

void cSettings::load()
{
    const cDocumentRead read(m_path);
    // No document means there is no file to read, and the values already in memory stay unchanged.
    if (read.document() == nullptr)
        return;
    if (!read.isDamaged()) {
        // readSections adds what the file holds to m_sections. Keys that the file lacks keep the
        // values they had.
        readSections(*read.document(), m_sections);
        return;
    }
    // A damaged file may have lost any part of any value; half of it is worse
    // than the settings the game ships with, and those are better than the
    // code's defaults, which remain for the keys the shipped file lacks.
    const std::string kept = keepDamagedUserFile(m_path, "The damaged settings");
    const bool shipped = loadShipped();
    logSettingsError("Settings file " + m_path + " is damaged; " +
                     (shipped ? "the shipped settings are used" : "the defaults are used") + kept +
                     ".");
}

// Reads the copy that the per-user file hides. Any exception while opening or reading is logged
// and counts as a failure.
bool cSettings::loadShipped()
{
    iFileManager* files = iFileManager::instance();
    if (files == nullptr)
        return false;
    std::string bytes;
    try {
        std::unique_ptr<iFile> file = files->openHiddenFile(m_path);
        if (!file)
            return false;
        const std::vector<uint8_t> content = readWholeFile(*file, m_path);
        bytes.assign(content.begin(), content.end());
    } catch (...) {
        logSettingsError("The shipped copy of " + m_path +
                         " cannot be read: " + describeCurrentException());
        return false;
    }
    cXML shipped;
    std::string error;
    // The copy counts as damaged when loading fails, when an error is reported, or when the root
    // has no children, so an empty document counts as damaged too.
    if (!shipped.load(bytes, error) || !error.empty() || shipped.children().empty()) {
        logSettingsError("The shipped copy of " + m_path + " is damaged too" +
                         (error.empty() ? std::string() : ": " + error) + ".");
        return false;
    }
    readSections(shipped, m_sections);
    return true;
}

void cSettings::save()
{
    // Runs from the destructor too: nothing may escape.
    try {
        // The bytes FF FE are the byte-order mark for UTF-16 little-endian, which matches the
        // bytes that utf16LeBytes produces.
        const std::string bytes = "\xFF\xFE" + utf16LeBytes(buildText());
        // Most runs change nothing: rewriting the same file would cost the
        // exit two flushes to the disk.
        if (!userFileHolds(m_path, bytes))
            writeUserFile(m_path, bytes, "Settings");
    } catch (...) {
        logSettingsError("Settings not written to " + m_path + ": out of memory.");
    }
}

// Sections and keys come out in the map's order. A name that cannot be an XML name is skipped with
// a warning, and everything else is still saved. A section with no writable key still writes an
// empty element. For example, the key height with text 640 in the section graphics gives <graphics
// height="640" />.
std::u16string cSettings::buildText() const
{
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
    for (const auto& [section, keys] : m_sections) {
        if (!isWritableName(section)) {
            logSettingsWarning("Settings section \"" + section +
                               "\" is not saved: its name cannot be written as XML.");
            continue;
        }
        text += u'<';
        text += utf8ToWide(section);
        text += u' ';
        for (const auto& [key, value] : keys) {
            if (!isWritableName(key)) {
                logSettingsWarning("Setting \"" + key + "\" of section \"" + section +
                                   "\" is not saved: its name cannot be written as XML.");
                continue;
            }
            text += utf8ToWide(key);
            text += u"=\"";
            appendAttributeText(text, value);
            text += u"\" ";
        }
        text += u"/>";
    }
    text += u"</main>";
    return text;
}

} // namespace Engine
