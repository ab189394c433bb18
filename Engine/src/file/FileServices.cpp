// Default neighbour services of the file code; see FileServices.h.
#include "file/FileServices.h"

#include "TextConversions.h"
#include "Trace.h"
#include "file/MemoryFile.h"
#include "interfaces/IFileManager.h"
#include "xml/XML.h"

#include <cstdio>
#include <cstdlib>

namespace Engine
{
namespace
{

// Same order of preference as the platform layer: the test override, then the
// XDG variable, then the XDG default below the home folder.
std::u16string environmentDataFolder()
{
    if (const char* dir = std::getenv("ZIRUDORAVE_USER_DIR"); dir != nullptr && *dir != 0)
        return utf8ToWide(dir);
    if (const char* dir = std::getenv("XDG_DATA_HOME"); dir != nullptr && *dir != 0)
        return utf8ToWide(dir);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0)
        return utf8ToWide(std::string(home) + "/.local/share");
    return u".";
}

constexpr const char* kConstantsFile = "sys/constants.xml";

// The "game" element of "sys/constants.xml", read through the file manager
// that is being built (its data folder and packs are indexed by then). A
// missing file gives empty names; a malformed one gives what came before the
// fault, and the fault itself.
sAppFolderNames constantsFolderNames()
{
    sAppFolderNames names;
    iFileManager* manager = iFileManager::instance();
    if (manager == nullptr)
        return names;
    std::unique_ptr<iFile> file = manager->openFile(kConstantsFile, fileAccessRead);
    if (!file)
        return names;
    const std::vector<uint8_t> bytes = readWholeFile(*file, kConstantsFile);
    cXML document;
    std::string error;
    const bool parsed = document.load(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!parsed || !error.empty())
        names.problem = std::string("The constants file ") + kConstantsFile +
                        " is not well-formed XML: " + (error.empty() ? "unknown error" : error) +
                        ".";
    const cXML* game = nullptr;
    if (document.getChild("game", game) && game != nullptr) {
        names.appDirectory = game->getAttribute("app_directory");
        names.windowTitle = game->getAttribute("window_title");
    }
    return names;
}

sFileServices defaultServices()
{
    sFileServices services;
    // As the platform's box without a display: a caption that is the text is said once.
    services.showMessageBox = [](const std::string& caption, const std::string& text) {
        if (caption == text)
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    };
    services.debugPrint = [](const std::string& line) { traceEvent("debug", line); };
    services.setLastErrorText = [](const std::string&) {};
    services.appDataFolder = environmentDataFolder;
    services.appFolderNames = constantsFolderNames;
    services.detachResource = [](const std::string&) {};
    services.fileReplaced = [](const std::string&) {};
    return services;
}

} // namespace

sFileServices& fileServices()
{
    static sFileServices services = defaultServices();
    return services;
}

void resetFileServices()
{
    fileServices() = defaultServices();
}

} // namespace Engine
