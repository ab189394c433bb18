// The file manager's construction and index; see FileManager.h. Reading and
// writing through the index is in FileManagerAccess.cpp.
#include "file/FileManager.h"

#include "EngineString.h"
#include "TextConversions.h"
#include "file/AtomicFile.h"
#include "file/FilePaths.h"
#include "file/FileServices.h"
#include "file/PackFinder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Engine
{
namespace
{

// Backslashes become slashes and a slash ends the folder. An empty folder
// stays empty, meaning the current folder, rather than becoming the file
// system's root.
std::u16string asFolder(std::u16string folder)
{
    std::replace(folder.begin(), folder.end(), u'\\', u'/');
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    return folder;
}

// A name that does not survive the trip through UTF-16 could not be opened
// again from the index.
bool isCleanUtf8(const std::string& name)
{
    return wideToUtf8(utf8ToWide(name)) == name;
}

void closeQuietly(void* pack)
{
    try {
        packFinderClose(pack);
    } catch (...) {
        // The walk's own failure is the one worth reporting.
    }
}

} // namespace

cFileManager::cFileManager(const std::u16string& programFolder, const std::string& packExtension,
                           tPackFilter packFilter, const std::u16string& dataFolder)
    : m_packExtension(foldCase(packExtension))
{
    try {
        build(programFolder, packFilter, dataFolder);
    } catch (...) {
        packEntryPositions.clear();
        throw;
    }
}

cFileManager::~cFileManager()
{
    packEntryPositions.clear();
}

void cFileManager::build(const std::u16string& programFolder, const tPackFilter& packFilter,
                         const std::u16string& dataFolder)
{
    m_dataRoot = dataFolder.empty() ? asFolder(programFolder) + u"data/" : asFolder(dataFolder);

    std::vector<std::string> names;
    listFilesRelative(m_dataRoot, names, true);
    indexFolder(names, "");
    packEntryPositions.clear();
    indexPacks(m_dataRoot, 1, m_fileIndex, packFilter);

    m_userRoot = asFolder(fileServices().appDataFolder()) + readUserFolderName() + u"/";
    createFolders(wideToUtf8(m_userRoot));
    // Saves go through temporary files beside their targets; a program
    // stopped part way through a save leaves its temporary file behind.
    cAtomicFile::removeLeftovers(wideToUtf8(m_userRoot));

    // From here on the data folder's entries wait in the data index; the user
    // folder's loose files go first into the file index, so they win.
    m_packList.clear();
    m_dataIndex = std::move(m_fileIndex);
    m_fileIndex.clear();
    names.clear();
    listFilesRelative(m_userRoot, names, true);
    indexFolder(names, userSource);
    indexPacks(m_userRoot, 0, m_dataIndex, packFilter);
    m_packList.clear();
    for (const auto& [key, entry] : m_dataIndex)
        m_fileIndex.try_emplace(key, entry);
}

std::u16string cFileManager::readUserFolderName() const
{
    const sAppFolderNames names = fileServices().appFolderNames();
    std::u16string folder = names.appDirectory.empty() ? names.windowTitle : names.appDirectory;
    std::replace(folder.begin(), folder.end(), u'\\', u'/');
    // A malformed constants file is reported however far it was read: in the
    // log, and on the standard error either through the failed start's own
    // message or here.
    if (!names.problem.empty()) {
        fileServices().debugPrint("(EE) " + names.problem);
        if (folder.empty())
            throw cNarrowString(names.problem + " app_directory not defined.");
        std::fprintf(stderr, "%s\n", names.problem.c_str());
    }
    if (folder.empty())
        throw "app_directory not defined.";
    return folder;
}

void cFileManager::listDiskFiles(const std::u16string& folder, std::vector<std::u16string>& out,
                                 bool recursive)
{
    std::u16string prefix = folder;
    if (!prefix.empty() && prefix.back() != u'/')
        prefix += u'/';
    const std::string diskFolder = wideToUtf8(prefix);

    // Sorted, so that the index does not depend on the order the file system
    // happens to return. The kind of each entry comes with the folder listing
    // on most file systems, so only links cost a look at their target.
    struct sEntry {
        std::string name;
        bool folder = false;
    };
    std::vector<sEntry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(diskFolder.empty() ? "." : diskFolder, error), end;
         !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !isCleanUtf8(name))
            continue;
        std::error_code kindError;
        const bool link = it->is_symlink(kindError);
        const bool isFolder = it->is_directory(kindError);
        // Linked folders are not followed: a link back up the tree would
        // otherwise index the same files again and again.
        if (kindError || (link && isFolder))
            continue;
        if (isFolder || it->is_regular_file(kindError))
            entries.push_back(sEntry{std::move(name), isFolder});
    }
    std::sort(entries.begin(), entries.end(),
              [](const sEntry& a, const sEntry& b) { return a.name < b.name; });

    for (const sEntry& entry : entries) {
        if (!entry.folder)
            out.push_back(prefix + utf8ToWide(entry.name));
        else if (recursive)
            listDiskFiles(prefix + utf8ToWide(entry.name), out, recursive);
    }
}

void cFileManager::listFilesRelative(const std::u16string& root, std::vector<std::string>& out,
                                     bool recursive)
{
    const std::u16string prefix = asFolder(root);
    std::vector<std::u16string> found;
    listDiskFiles(prefix, found, recursive);
    for (const std::u16string& path : found)
        out.push_back(wideToUtf8(path.substr(prefix.size())));
}

void cFileManager::indexFolder(const std::vector<std::string>& names, const std::string& tag)
{
    const int32_t inData = tag == userSource ? 0 : 1;
    for (const std::string& name : names) {
        if (getExtension(name) == m_packExtension)
            m_packList.insert(name);
        else
            m_fileIndex[foldCase(name)] = sIndexEntry{tag, inData, name};
    }
}

// A pack of the data folder that cannot be read stops the start: the
// installation is broken. One in the per-user folder, which anyone who can
// write there could have put in, is left out whole with a warning. An entry
// whose declared sizes cannot be trusted is left out of the index, so the
// same name from the next source (an earlier pack or a loose data file) is
// read instead.
void cFileManager::indexPacks(const std::u16string& root, int32_t inData, tIndex& index,
                              const tPackFilter& packFilter)
{
    struct sFound {
        std::string key;
        std::string name;
        sPackEntryPosition position;
    };
    for (const std::string& packPath : m_packList) {
        if (packFilter && !packFilter(packPath))
            continue;
        const std::u16string fullPath = root + utf8ToWide(packPath);
        const std::string diskPath = wideToUtf8(fullPath);
        std::string reason;
        void* pack = inData == 1 ? packFinderOpen(fullPath) : packFinderTryOpen(fullPath, reason);
        if (pack == nullptr) {
            fileServices().debugPrint("(WW) Pack file \"" + diskPath +
                                      "\" in the per-user folder cannot be opened: " + reason +
                                      "; it is skipped.");
            continue;
        }
        std::error_code sizeError;
        const uint64_t archiveSize = std::filesystem::file_size(diskPath, sizeError);
        std::vector<sFound> found;
        try {
            std::string name;
            sPackEntryPosition position;
            for (bool more = packFinderFirst(pack, name, position); more;
                 more = packFinderNext(pack, name, position)) {
                std::string key = foldCase(name);
                // Folder entries end in "/" and have no file name.
                if (getFileName(key).empty())
                    continue;
                const char* problem = sizeError ? "the archive's size cannot be read"
                                                : packEntryProblem(pack, archiveSize);
                if (problem != nullptr) {
                    fileServices().debugPrint("(EE) Pack entry '" + name + "' in '" + diskPath +
                                              "' refused: " + problem + ".");
                    continue;
                }
                found.push_back(sFound{std::move(key), name, position});
            }
        } catch (const char* error) {
            closeQuietly(pack);
            if (inData == 1)
                throw;
            fileServices().debugPrint("(WW) Pack file \"" + diskPath +
                                      "\" in the per-user folder cannot be read: " + error +
                                      "; it is skipped.");
            continue;
        } catch (...) {
            closeQuietly(pack);
            throw;
        }
        if (inData == 1)
            packFinderClose(pack);
        else
            closeQuietly(pack);
        for (sFound& entry : found) {
            index[entry.key] = sIndexEntry{packPath, inData, std::move(entry.name)};
            packEntryPositions[entry.key] = entry.position;
        }
    }
}

std::string cFileManager::getExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : foldCase(path.substr(dot + 1));
}

std::string cFileManager::getFileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return foldCase(slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace Engine
