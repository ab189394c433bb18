// Default neighbour services of the file code; see FileServices.h.
#include "file/FileServices.h"

#include "TextConversions.h"
#include "Trace.h"

#include <cstdio>
#include <cstdlib>

namespace Engine {
namespace {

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

sFileServices defaultServices()
{
    sFileServices services;
    services.showMessageBox = [](const std::string& caption, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    };
    services.debugPrint = [](const std::string& line) { traceEvent("debug", line); };
    services.setLastErrorText = [](const std::string&) {};
    services.appDataFolder = environmentDataFolder;
    // Without a reader of the constants file there is no folder name, which the
    // file manager reports as a missing "app_directory".
    services.appFolderNames = [] { return sAppFolderNames{}; };
    services.detachResource = [](const std::string&) {};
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
