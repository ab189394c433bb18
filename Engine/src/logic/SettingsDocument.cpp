// Document reading, XML escaping and per-user file writing for the settings,
// the constants and the string table; see SettingsDocument.h.
#include "logic/SettingsDocument.h"

#include "Log.h"
#include "Platform.h"
#include "file/FilePaths.h"
#include "file/MemoryFile.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IResourceManager.h"
#include "xml/XMLEscape.h"
#include "xml/XMLFileIO.h"
#include "xml/XMLSupport.h"

#include <limits>
#include <string_view>
#include <vector>

namespace Engine
{
namespace
{

// An empty document comes from an element without content as well as from a
// file without any; only the file's size tells them apart.
bool holdsNoContent(iFileManager& files, const std::string& name)
{
    // Any exception counts as "not empty", so a file that cannot be opened is never reported as an
    // empty one; a null file likewise gives false.
    try {
        std::unique_ptr<iFile> file = files.openFile(name, fileAccessRead);
        return file && file->getSize() == 0;
    } catch (...) {
        return false;
    }
}

} // namespace

// The order matters: the damage flag is only meaningful after the last-error text was cleared and
// the reader has run.
cDocumentRead::cDocumentRead(const std::string& name)
{
    iFileManager* files = iFileManager::instance();
    iResourceManager* resources = iResourceManager::instance();
    // A missing file is not an error: the document stays null and not damaged, and nothing is
    // logged.
    if (files == nullptr || !files->exists(name))
        return;
    if (resources == nullptr) {
        logSettingsError("File " + name + " is not read: there is no resource manager.");
        return;
    }
    // The XML reader leaves its message in the last-error text.
    std::string& lastError = getLogText();
    // Cleared first so that only a message left by this read marks the document damaged, not one
    // from an earlier read.
    lastError.clear();
    try {
        m_document = resources->getXML(name);
    } catch (...) {
        logSettingsError("File " + name + " cannot be read: " + describeCurrentException());
        return;
    }
    m_damaged = !lastError.empty();
    // Only a document with neither children nor attributes is checked against the file, and only a
    // size of 0 marks it damaged; an element written without content keeps a non-zero size.
    if (!m_damaged && m_document != nullptr && m_document->children().empty() &&
        m_document->getAttributes().empty() && holdsNoContent(*files, name)) {
        logSettingsError("File " + name + " is empty.");
        m_damaged = true;
    }
}

cDocumentRead::~cDocumentRead()
{
    // m_document is still null here when the constructor returned early.
    releaseXml(m_document);
}

void appendAttributeText(std::u16string& out, std::u16string_view value)
{
    appendXmlEscaped(out, value, eXmlEscape::Attribute);
}

void appendCharacterData(std::u16string& out, std::u16string_view text)
{
    appendXmlEscaped(out, text, eXmlEscape::Text);
}

// A letter, "_" or ":" is allowed anywhere, and a digit, "-" or "." anywhere but first: "a1.b"
// passes, while "1a", "-a" and "a b" fail.
bool isWritableName(std::string_view name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

std::string utf16LeBytes(std::u16string_view text)
{
    std::string bytes;
    // Two bytes per code unit: u"é" (0x00E9) becomes the bytes E9 00.
    bytes.reserve(text.size() * 2);
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

bool writeUserFile(const std::string& name, std::string_view bytes, const std::string& purpose)
{
    iFileManager* files = iFileManager::instance();
    if (files == nullptr) {
        logSettingsError(purpose + " not written to " + name + ": there is no file manager.");
        return false;
    }
    // The write takes an int count, so a larger buffer is refused before the narrowing cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        logSettingsError(purpose + " not written to " + name + ": too large.");
        return false;
    }
    try {
        std::unique_ptr<iFile> file = files->openCryptFile(name, true);
        const int count = static_cast<int>(bytes.size());
        // A null file or a count other than the whole size counts as cut short.
        const bool complete = file && file->write(bytes.data(), count) == count;
        if (!complete)
            logSettingsError(purpose + " not written to " + name + ": the write was cut short.");
        // A file closed after a short write is dropped and the old one kept.
        if (file)
            file->close();
        return complete;
    } catch (...) {
        logSettingsError(purpose + " not written to " + name + ": " + describeCurrentException());
        return false;
    }
}

bool userFileHolds(const std::string& name, std::string_view bytes)
{
    const iFileManager* files = iFileManager::instance();
    // Only per-user files are compared; for any other file this gives false, so the caller writes.
    if (files == nullptr || !files->isUserFile(foldCase(name)))
        return false;
    // A file that cannot be read (gone from the disk meanwhile) is written
    // anew; the write reports what goes wrong.
    try {
        std::vector<uint8_t> held;
        // The comparison is byte for byte against what was read back, with no trimming or
        // normalising.
        return readContentFile(name, held) &&
               std::string_view(reinterpret_cast<const char*>(held.data()), held.size()) == bytes;
    } catch (...) {
        return false;
    }
}

std::string keepDamagedUserFile(const std::string& name, const std::string& purpose)
{
    const iFileManager* files = iFileManager::instance();
    std::string bytes;
    // No copy is made unless the file is a per-user one and its bytes could be read.
    if (files == nullptr || !files->isUserFile(name) || !xmlReadFile(name, bytes))
        return {};
    // For example "sys/strings.xml" is kept as "sys/strings.xml.damaged".
    const std::string aside = name + ".damaged";
    if (!writeUserFile(aside, bytes, purpose))
        return {};
    // Made to be appended to a log line just before its closing full stop.
    return "; its content is kept in " + aside;
}

void logSettingsError(const std::string& text)
{
    debugPrintString("(EE) " + text);
}

void logSettingsWarning(const std::string& text)
{
    debugPrintString("(WW) " + text);
}

} // namespace Engine
