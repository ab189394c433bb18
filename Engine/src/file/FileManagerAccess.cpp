// The file manager's reading, writing and moving through its index; see
// FileManager.h. Every save lands through cAtomicFile, so a failed or
// interrupted save leaves the previous file in place.
#include "file/FileManager.h"

#include "EngineString.h"
#include "TextConversions.h"
#include "file/AtomicFile.h"
#include "file/CryptFile.h"
#include "file/FilePaths.h"
#include "file/FileServices.h"
#include "file/MemoryFile.h"
#include "file/PackArchive.h"
#include "file/RealFile.h"
#include "file/ZipFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Engine
{
namespace
{

// The size of one step of a copy between devices.
constexpr int moveChunk = 131072;

// Turns every backslash into a slash, so that a name written with either separator reaches
// createFolders (which splits only on '/') and the disk in the same form.
std::string withSlashes(std::string path)
{
    replaceChar(path, '\\', '/');
    return path;
}

} // namespace

// Opens a disk file by path, outside the index, for both reading and writing, after making its
// missing parent folders; create selects fileCreateAlways, otherwise fileOpenExisting.
std::unique_ptr<iFile> cFileManager::openRealFile(const std::string& path, bool create)
{
    const std::string diskPath = withSlashes(path);
    createFolders(diskPath);
    return std::make_unique<cRealFile>(diskPath, fileAccessRead | fileAccessWrite,
                                       create ? fileCreateAlways : fileOpenExisting);
}

std::unique_ptr<iFile> cFileManager::openRealFileW(const std::u16string& path, bool create)
{
    // The wide path is opened as given, but its folders are made from its UTF-8 form, because
    // createFolders takes narrow text.
    std::u16string diskPath = path;
    std::replace(diskPath.begin(), diskPath.end(), u'\\', u'/');
    createFolders(wideToUtf8(diskPath));
    return std::make_unique<cRealFile>(diskPath, fileAccessRead | fileAccessWrite,
                                       create ? fileCreateAlways : fileOpenExisting);
}

bool cFileManager::isAccessible(const std::u16string& path)
{
    // Only asks whether a read-only open succeeds; the descriptor is closed at once and nothing is
    // read.
    const int fd = openRetrying(wideToUtf8(path), O_RDONLY, 0);
    closeDescriptor(fd);
    return fd >= 0;
}

bool cFileManager::existsOnDisk(const std::string& path) const
{
    // Asks for read-write access, so a file that exists but cannot be written is reported as
    // absent.
    const int fd = openRetrying(path, O_RDWR, 0);
    closeDescriptor(fd);
    return fd >= 0;
}

std::unique_ptr<iFile> cFileManager::openFile(const std::string& name, uint32_t access)
{
    // Index keys are stored folded, so "Data/Map.xml" and "data/map.xml" name the same entry. A
    // missing name is logged and gives null, which callers must check.
    const std::string key = foldCase(name);
    const auto found = m_fileIndex.find(key);
    if (found == m_fileIndex.end()) {
        fileServices().debugPrint("File '" + key + "' not found.");
        return nullptr;
    }
    return openEntry(key, found->second, access);
}

std::unique_ptr<iFile> cFileManager::openHiddenFile(const std::string& name)
{
    const std::string key = foldCase(name);
    const auto found = m_fileIndex.find(key);
    // A hidden entry is the data file that a user file of the same key covers, so one exists only
    // while the visible entry is a user file; it is always opened read-only.
    if (found == m_fileIndex.end() || found->second.source != userSource)
        return nullptr;
    const auto hidden = m_dataIndex.find(key);
    if (hidden == m_dataIndex.end())
        return nullptr;
    return openEntry(key, hidden->second, fileAccessRead);
}

std::unique_ptr<iFile> cFileManager::openEntry(const std::string& key, const sIndexEntry& entry,
                                               uint32_t access)
{
    // An empty source means a loose file below the data root, and userSource a loose file below
    // the user root; both are wrapped in cCryptFile. Writing goes through cAtomicFile, while
    // reading opens the existing file directly.
    if (entry.source.empty() || entry.source == userSource) {
        const std::u16string& root = entry.source.empty() ? m_dataRoot : m_userRoot;
        const std::string path = wideToUtf8(root) + entry.path;
        std::unique_ptr<iFile> file;
        if ((access & fileAccessWrite) != 0)
            file = std::make_unique<cAtomicFile>(path, cAtomicFile::eStart::copyOfTarget);
        else
            file = std::make_unique<cRealFile>(path, access, fileOpenExisting);
        return std::make_unique<cCryptFile>(std::move(file));
    }
    // Any other source names a pack archive. Its recorded position lets cZipFile reach the entry
    // without searching the directory by name; a key with no recorded position gets a zeroed one.
    const auto position = packEntryPositions.find(key);
    const sPackEntryPosition where =
        position == packEntryPositions.end() ? sPackEntryPosition{} : position->second;
    // For a pack, inData equal to 1 places the archive below the data root, and any other value
    // places it below the user root.
    const std::u16string& root = entry.inData == 1 ? m_dataRoot : m_userRoot;
    return std::make_unique<cZipFile>(root + utf8ToWide(entry.source), entry.path, where);
}

std::unique_ptr<iFile> cFileManager::openCryptFile(const std::string& name, bool create)
{
    // Folded after the separators are normalised, so "Saves\\A.sav" and "saves/a.sav" give the
    // same key.
    const std::string key = foldCase(withSlashes(name));
    // An existing user file keeps the spelling it has on disk; a new one is
    // made under the folded name.
    std::string relative = key;
    if (const auto found = m_fileIndex.find(key);
        found != m_fileIndex.end() && found->second.source == userSource)
        relative = found->second.path;
    const std::string path = wideToUtf8(m_userRoot) + relative;
    createFolders(path);
    // With create the save starts from an empty file; otherwise it starts from the target as the
    // cAtomicFile mode names it.
    auto file = std::make_unique<cAtomicFile>(path, create ? cAtomicFile::eStart::empty
                                                           : cAtomicFile::eStart::copyOfTarget);
    // The name is the user's file only once the save has landed: a first
    // save that fails leaves no entry naming a file that is not there (and
    // a data file of that name readable).
    file->setOnCommit([this, key, relative] {
        // The callback can run after another manager has been installed, so it writes the index
        // only while this object is still the registered instance; key and relative are captured
        // by value for that reason.
        if (iFileManager::instance() == this)
            m_fileIndex[key] = sIndexEntry{userSource, 0, relative};
    });
    return std::make_unique<cCryptFile>(std::move(file));
}

bool cFileManager::removeFile(const std::string& name)
{
    const std::string key = foldCase(name);
    const auto found = m_fileIndex.find(key);
    const bool indexed = found != m_fileIndex.end() && found->second.source == userSource;
    // A name that is not indexed as a user file is unlinked under the user root exactly as given,
    // and the index is left alone.
    const std::string relative = indexed ? found->second.path : name;
    // When the unlink fails, the function returns before the index is touched, so the entry still
    // names the file.
    if (::unlink((wideToUtf8(m_userRoot) + relative).c_str()) != 0)
        return false;
    if (indexed) {
        // When the removed user file covered a data file, that data entry becomes visible again;
        // otherwise the key leaves the index.
        if (const auto hidden = m_dataIndex.find(key); hidden != m_dataIndex.end())
            found->second = hidden->second;
        else
            m_fileIndex.erase(found);
    }
    return true;
}

bool cFileManager::exists(const std::string& name) const
{
    // Consults the index only, not the disk.
    return m_fileIndex.count(foldCase(name)) != 0;
}

bool cFileManager::isUserFile(const std::string& name) const
{
    const auto found = m_fileIndex.find(name);
    return found != m_fileIndex.end() && found->second.source == userSource;
}

void cFileManager::listFiles(const std::string& prefix, std::vector<std::string>& out,
                             bool descendants) const
{
    const std::string key = foldCase(prefix);
    if (!descendants) {
        // Without descendants, the prefix counts only as an exact name.
        if (m_fileIndex.count(key) != 0)
            out.push_back(key);
        return;
    }
    // The index is ordered, so all keys that start with the prefix lie together from lower_bound
    // onward. For example, "sfx/" yields "sfx/a.ogg" and "sfx/b/c.ogg", then stops at the first
    // key such as "sfy.txt".
    for (auto it = m_fileIndex.lower_bound(key);
         it != m_fileIndex.end() && it->first.compare(0, key.size(), key) == 0; ++it)
        out.push_back(it->first);
}

void cFileManager::listUserFiles(const std::string& folder, std::vector<std::string>& out)
{
    std::u16string prefix = m_userRoot + utf8ToWide(folder);
    // The trailing slash makes the stripped remainder a relative name such as "a.sav", not
    // "/a.sav".
    if (!prefix.empty() && prefix.back() != u'/')
        prefix += u'/';
    std::vector<std::u16string> found;
    listDiskFiles(prefix, found, false);
    for (const std::u16string& path : found) {
        std::string name = wideToUtf8(path.substr(prefix.size()));
        // Pack archives in the user folder are left out of the list.
        if (getExtension(name) != m_packExtension)
            out.push_back(std::move(name));
    }
}

void cFileManager::copyFile(const std::string& source, const std::string& destination)
{
    // An unknown source, one that cannot be opened, or a read that throws (as narrow or wide text)
    // is logged at most and leaves the destination untouched.
    if (!exists(source))
        return;
    std::vector<uint8_t> content;
    try {
        std::unique_ptr<iFile> in = openFile(source, fileAccessRead);
        if (!in)
            return;
        content = readWholeFile(*in, source);
    } catch (const std::string& error) {
        fileServices().debugPrint("(EE) " + error);
        return;
    } catch (const std::u16string& error) {
        fileServices().debugPrint("(EE) " + wideToUtf8(error));
        return;
    }
    // The destination is always saved from empty as an encrypted user file, and the whole content
    // is written in one call.
    std::unique_ptr<iFile> out = openCryptFile(destination, true);
    out->write(content.data(), static_cast<int>(content.size()));
}

void cFileManager::copyFileW(const std::u16string& source, const std::u16string& destination)
{
    copyFile(wideToUtf8(source), wideToUtf8(destination));
}

// A rename replaces the destination in one step, so the destination is never
// deleted first. Between file systems the rename fails and the content is
// copied through a temporary file that replaces the destination only when
// complete; the source then stays where it is.
void cFileManager::moveOnDisk(const std::string& source, const std::string& destination)
{
    // Parents are made first, both for the rename and for the copy below.
    createFolders(destination);
    if (::rename(source.c_str(), destination.c_str()) == 0)
        return;
    // The rename failed, for example across file systems, so the content is copied in moveChunk
    // (128 KiB) steps.
    cRealFile in(source, fileAccessRead, fileOpenExisting);
    cAtomicFile out(destination, cAtomicFile::eStart::empty);
    std::vector<char> buffer(moveChunk);
    for (int left = in.getSize(); left > 0;) {
        const int got = in.read(buffer.data(), std::min(left, moveChunk));
        // A short or failed read ends the copy early; the commit check below then decides the
        // outcome.
        if (got <= 0)
            break;
        if (out.write(buffer.data(), got) != got) {
            // errno is saved before close, which may overwrite it.
            const int error = errno;
            out.close();
            throw cNarrowString("File \"" + source + "\" can't be moved into \"" + destination +
                                "\".\n" + std::strerror(error));
        }
        left -= got;
    }
    out.close();
    // An uncommitted file means the temporary copy never replaced the destination.
    if (!out.isCommitted())
        throw cNarrowString("File \"" + source + "\" can't be moved into \"" + destination +
                            "\".\n" + std::strerror(errno));
}

// Only a destination below the user root can be named by the index; any other
// destination is outside what the file manager serves.
void cFileManager::enterMovedFile(const std::string& destination)
{
    const std::string root = wideToUtf8(m_userRoot);
    // Example: with root "/home/u/app/" and destination "/home/u/app/save/a.sav", the relative
    // name is "save/a.sav" and the key is its folded form. A destination equal to the root, or
    // outside it, is skipped.
    if (root.empty() || destination.size() <= root.size() ||
        destination.compare(0, root.size(), root) != 0)
        return;
    const std::string relative = destination.substr(root.size());
    const std::string key = foldCase(relative);
    m_fileIndex[key] = sIndexEntry{userSource, 0, relative};
    // Drops any cached resource under that key, so the next load reads the moved content.
    fileServices().detachResource(key);
}

void cFileManager::moveFile(const std::string& source, const std::string& destination)
{
    const std::string target = withSlashes(destination);
    moveOnDisk(source, target);
    enterMovedFile(target);
}

void cFileManager::moveFileW(const std::u16string& source, const std::u16string& destination)
{
    const std::string target = withSlashes(wideToUtf8(destination));
    try {
        moveOnDisk(wideToUtf8(source), target);
    } catch (const cNarrowString& error) {
        // Callers of the wide form receive the error as wide text.
        throw cWideString(utf8ToWide(error));
    }
    enterMovedFile(target);
}

} // namespace Engine
