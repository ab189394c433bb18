// Everything the file code needs from its neighbours, gathered in one place:
// the message box, the debug sink, the last-error text, the per-user folder, the
// folder name from the constants file and the resource cache. The engine
// points these at the real services when it starts; tests point them at
// temporary folders and recorders. The defaults keep the file code usable on
// its own (stderr, the trace file, the environment's data folder, the
// constants file read through the file manager).
#pragma once

#include <functional>
#include <string>

namespace Engine
{

// The two attributes of the constants file's "game" element that name the
// per-user folder; the second serves when the first is empty.
struct sAppFolderNames {
    std::u16string appDirectory;
    std::u16string windowTitle;
    // Why the constants file could not be read whole (it names the file and
    // the parse error); empty when it was.
    std::string problem;
};

struct sFileServices {
    std::function<void(const std::string& caption, const std::string& text)> showMessageBox;
    std::function<void(const std::string& line)> debugPrint;
    std::function<void(const std::string& text)> setLastErrorText;
    // The per-user application-data folder, without a trailing separator.
    std::function<std::u16string()> appDataFolder;
    // Reads "sys/constants.xml" through the file manager that is being built.
    std::function<sAppFolderNames()> appFolderNames;
    // Drops a cached resource so that the next load reads the new content.
    std::function<void(const std::string& name)> detachResource;
    // Told of every file a save has just put in place, by its path on disk;
    // does nothing by default. The save-order tests stop their process here to
    // see what a kill right after one file lands leaves for the next start.
    std::function<void(const std::string& path)> fileReplaced;
};

sFileServices& fileServices();
// Puts every service back to its default.
void resetFileServices();

} // namespace Engine
