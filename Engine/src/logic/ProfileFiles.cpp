// The profile store's file access; see ProfileFiles.h.
#include "logic/ProfileFiles.h"

#include "EngineString.h"
#include "Log.h"
#include "Platform.h"
#include "TextConversions.h"
#include "file/MemoryFile.h"
#include "file/SaveFailure.h"
#include "interfaces/IConstants.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IResourceManager.h"
#include "xml/XMLEscape.h"

#include <cstdio>
#include <limits>
#include <system_error>

namespace Engine::profileFiles
{
namespace
{

// Throws when there is no file manager, so write, remove and list fail loudly; exists and
// writeTime check for null themselves and never throw for that reason.
iFileManager& fileManager()
{
    iFileManager* manager = iFileManager::instance();
    if (manager == nullptr)
        throw cNarrowString("The profile store needs the file manager.");
    return *manager;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool holdsOnlySpace(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

constexpr size_t minIdDigits = 8;

} // namespace

bool exists(const std::string& path)
{
    const iFileManager* manager = iFileManager::instance();
    return manager != nullptr && manager->exists(path);
}

// A path that does not exist gives missing. From then on the state stays damaged on every early
// return (too large, blank, failed parse) and becomes valid only when the parser succeeds and
// leaves no error text. A partly built root is returned either way.
sDocument read(const std::string& path, eReport report)
{
    const bool logged = report == eReport::logged;
    sDocument document;
    if (!exists(path))
        return document;
    document.state = eState::damaged;
    std::unique_ptr<iFile> file;
    try {
        file = fileManager().openFile(path, fileAccessRead);
    } catch (const std::string& error) {
        debugPrintString("(EE) " + error);
    } catch (const std::u16string& error) {
        debugPrintString("(EE) " + wideToUtf8(error));
    }
    // Open errors thrown as either string type are only logged, so a file that vanished counts as
    // missing rather than damaged.
    if (!file) {
        // Gone since the index was built: nothing is there to be damaged.
        document.state = eState::missing;
        return document;
    }
    if (file->getSize() > static_cast<int>(maxProfileFileSize)) {
        if (logged)
            debugPrintString("(EE) Profile file '" + path + "' is too large to be read.");
        return document;
    }
    const std::vector<uint8_t> bytes = readWholeFile(*file, path);
    document.bytes.assign(bytes.begin(), bytes.end());
    if (holdsOnlySpace(document.bytes)) {
        if (logged)
            debugPrintString("(EE) Profile file '" + path + "' is empty.");
        return document;
    }
    auto root = std::make_unique<cXML>();
    // The parser writes its error into the program-wide log text, which is why an empty error text
    // is also required for valid.
    std::string& error = getLogText();
    const bool parsed = root->load(document.bytes, error);
    if (parsed && error.empty())
        document.state = eState::valid;
    else if (logged)
        debugPrintString("(EE) Profile file '" + path + "' does not parse" +
                         (error.empty() ? std::string(".") : ": " + error));
    document.root = std::move(root);
    return document;
}

// Detaching first keeps the resource cache from serving the old document. Clearing the noted save
// failure means the check after close sees only this write's failure.
void write(const std::string& path, const std::string& text)
{
    detach(path);
    takeSaveFailure();
    std::unique_ptr<iFile> file = fileManager().openCryptFile(path, true);
    const int size = static_cast<int>(text.size());
    const int written = file->write(text.data(), size);
    // Closing commits the new content; after a short write, or when the
    // flush or the rename fails, it drops it instead and the previous file
    // stays: either way the save did not land.
    file->close();
    if (written != size || lastSaveFailure() != eSaveFailure::none)
        throw cNarrowString("Can't save file \"" + path + "\".");
}

// A write failure here is only logged, so the index or value save that follows still goes ahead.
void keepDamagedCopy(const std::string& path, const std::string& bytes)
{
    if (holdsOnlySpace(bytes))
        return;
    const std::string copyPath = path + "1.7";
    if (exists(copyPath) && !holdsOnlySpace(read(copyPath, eReport::quiet).bytes))
        return;
    try {
        write(copyPath, bytes);
    } catch (const cNarrowString& error) {
        debugPrintString("(EE) " + error.text());
    }
}

void detach(const std::string& path)
{
    if (iResourceManager* resources = iResourceManager::instance())
        resources->detach(path);
}

void remove(const std::string& path)
{
    detach(path);
    fileManager().removeFile(path);
}

std::vector<std::string> list(const std::string& folder)
{
    std::vector<std::string> names;
    fileManager().listUserFiles(folder, names);
    return names;
}

// The path is taken relative to the per-user root. Any filesystem error gives the earliest time,
// so such a file never wins a newest-time comparison.
std::filesystem::file_time_type writeTime(const std::string& path)
{
    const iFileManager* manager = iFileManager::instance();
    if (manager == nullptr)
        return std::filesystem::file_time_type::min();
    std::error_code error;
    const std::filesystem::file_time_type written =
        std::filesystem::last_write_time(wideToUtf8(manager->getUserRoot()) + path, error);
    return error ? std::filesystem::file_time_type::min() : written;
}

// The value is checked after every digit, so a long digit run stops before it can overflow. For
// example, "00000012.xml" gives 12, while "1234567.xml" (seven digits) and "00000012" (nothing
// after the digits) are both rejected.
bool idOfFileName(const std::string& name, uint32_t& id)
{
    size_t digits = 0;
    uint64_t value = 0;
    while (digits < name.size() && isDigit(name[digits])) {
        value = value * 10 + static_cast<uint64_t>(name[digits] - '0');
        if (value > std::numeric_limits<uint32_t>::max())
            return false;
        ++digits;
    }
    if (digits < minIdDigits || digits == name.size())
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

// With ID text "00000012", "00000012.xml" and "00000012.name" match, but "000000123.xml" and
// "00000012" alone do not.
bool isFileOfId(const std::string& name, const std::string& idText)
{
    return name.size() > idText.size() && name.compare(0, idText.size(), idText) == 0 &&
           !isDigit(name[idText.size()]);
}

std::string attributeText(const std::u16string& value)
{
    return escapeXml(wideToUtf8(value));
}

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// IDs above eight digits print at full width, at most ten digits, which fits the buffer.
std::string idText(uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(id));
    return text;
}

// The whole folder path is lower-cased, so every path built from it uses lower case.
std::string profilesFolder()
{
    std::string folder;
    if (iConstants* constants = iConstants::instance())
        constants->getString("game", "profiles", folder);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return lowerAscii(folder);
}

std::string indexPath()
{
    return profilesFolder() + "profiles.xml";
}

std::string valuePath(uint32_t id)
{
    return profilesFolder() + idText(id) + ".xml";
}

std::string namePath(uint32_t id)
{
    return profilesFolder() + idText(id) + ".name";
}

} // namespace Engine::profileFiles
