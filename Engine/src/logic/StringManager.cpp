// The string manager; see StringManager.h.
#include "logic/StringManager.h"

#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IConstants.h"
#include "logic/SettingsDocument.h"

#include <utility>

namespace Engine
{
namespace
{

constexpr const char* kStringsFile = "sys/strings.xml";
constexpr const char* kDumpFile = "strdubp.xml";
constexpr const char16_t* kMissingPrefix = u"!!!!!!!";
constexpr const char* kLanguageFolder = "lang/";

std::u16string firstChildText(const cXML& entry, const char* name)
{
    const cXML* child = nullptr;
    // A missing child gives the empty text, so an entry without "text" maps the empty text.
    return entry.getChild(name, child) && child != nullptr ? child->value() : std::u16string();
}

// Only ASCII A to Z are folded; every other byte is kept, so non-ASCII names compare as they are.
std::string foldAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Lower-case letters and digits in two words or more joined by single "_".
bool hasKeyForm(const std::u16string& text)
{
    // previous starts as "_", so a leading "_" is rejected like a doubled one. Traces:
    // "mission_over_title" is true; "title" is false, having no "_"; "a__b" and "_a" fail in the
    // loop; "a_" fails at the end.
    bool joined = false;
    char16_t previous = u'_';
    for (const char16_t c : text) {
        const bool word = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!word && (c != u'_' || previous == u'_'))
            return false;
        joined = joined || c == u'_';
        previous = c;
    }
    return joined && previous != u'_';
}

} // namespace

cStringManager::cStringManager()
{
    // Without constants dumping stays off, whatever the file says.
    if (iConstants* constants = iConstants::instance(); constants != nullptr)
        constants->getBool("game", "DumpStrings", m_dumpStrings, false);
    load();
}

cStringManager::~cStringManager()
{
    if (!m_dumpStrings)
        return;
    // Runs at shutdown: nothing may escape.
    try {
        // Building the text can still throw (for instance on allocation), which is why the call is
        // guarded although the write itself logs its failures.
        writeUserFile(kDumpFile, utf16LeBytes(buildDumpText()), "Missing translations");
    } catch (...) {
        logSettingsError(std::string("Missing translations not written to ") + kDumpFile +
                         ": out of memory.");
    }
}

void cStringManager::load()
{
    // The document is given back when read goes out of scope at the end of load, after the entries
    // are copied into the map.
    const cDocumentRead read(kStringsFile);
    if (read.document() == nullptr)
        return;
    // A damaged file is still used: the entries read before the fault are kept.
    if (read.isDamaged())
        logSettingsError(std::string("Strings file ") + kStringsFile +
                         " is damaged; only the entries before the fault are used" +
                         keepDamagedUserFile(kStringsFile, "The damaged strings") + ".");
    // Entries of one element name come in document order, so a later entry
    // for the same text wins.
    for (const auto& [name, entry] : read.document()->children())
        m_translations[firstChildText(*entry, "text")] = firstChildText(*entry, "translation");
}

std::u16string cStringManager::translate(const std::u16string& text)
{
    if (text.empty())
        return text;
    if (const auto found = m_translations.find(text); found != m_translations.end())
        return found->second;
    // insert().second is true only the first time, so each key is reported once, whether dumping
    // is on or off.
    if (hasKeyForm(text) && m_reportedKeys.insert(text).second)
        debugPrintString(std::string("(WW) ") + kStringsFile + " has no text for the key '" +
                         wideToUtf8(text) + "'.");
    if (!m_dumpStrings)
        return text;
    std::u16string marked = kMissingPrefix + text;
    // Stored as a translation, so later calls return the marked text from the map and record
    // nothing again.
    m_translations.emplace(text, marked);
    m_missing.insert(text);
    return marked;
}

std::u16string cStringManager::buildDumpText() const
{
    // Declared UTF-16 because the destructor writes this text through utf16LeBytes.
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>";
    for (const std::u16string& missing : m_missing) {
        text += u"<s>\n<text>";
        appendCharacterData(text, missing);
        text += u"</text>\n<translation>";
        appendCharacterData(text, missing);
        text += u"</translation>\n</s>";
    }
    text += u"</Strings>";
    return text;
}

tPackFilter languagePackFilter(const std::string& language)
{
    // For example "FR" gives "lang/fr.pack", which the filter compares against each folded pack
    // path.
    const std::string wanted = std::string(kLanguageFolder) + foldAscii(language) + ".pack";
    return [wanted](const std::string& packPath) {
        const std::string folded = foldAscii(packPath);
        // rfind at position 0 is a prefix test: any pack not under "lang/" is kept.
        if (folded.rfind(kLanguageFolder, 0) != 0)
            return true;
        return folded == wanted;
    };
}

} // namespace Engine
