// The all-or-nothing save file; see AtomicFile.h.
#include "file/AtomicFile.h"

#include "EngineString.h"
#include "file/FilePaths.h"
#include "file/FileServices.h"
#include "file/SaveFailure.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace Engine
{
namespace
{

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void cannotOpen(const std::string& path)
{
    throw cNarrowString("Can't open file \"" + path + "\".");
}

// The six characters mkstemp puts in place of "XXXXXX".
constexpr size_t kTemporarySuffix = 6;

// ".<name>.XXXXXX", as makeTemporary names it.
bool isTemporaryName(const std::string& name)
{
    // The shortest match is ".a.XXXXXX", nine characters: a leading dot, at least one name
    // character, the dot, and the six-character suffix.
    if (name.size() < kTemporarySuffix + 3 || name[0] != '.')
        return false;
    // This is the index of the dot just before the suffix; for ".a.XXXXXX" it is 9 - 6 - 1 = 2.
    const size_t dot = name.size() - kTemporarySuffix - 1;
    if (name[dot] != '.')
        return false;
    // The suffix may hold only ASCII letters and digits.
    for (size_t i = dot + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// mkstemp makes the file with owner-only permissions (0600).
int makeTemporary(const std::string& target, std::string& tempPath)
{
    std::string folder = folderOf(target);
    // folderOf gives "." without a trailing slash, so a bare name becomes "./.name.XXXXXX".
    if (folder.back() != '/')
        folder += '/';
    // mkstemp rewrites the pattern in place, so it needs a writable, null-terminated buffer, not
    // the string's own storage.
    std::vector<char> pattern;
    const std::string text = folder + "." + nameOf(target) + ".XXXXXX";
    pattern.assign(text.begin(), text.end());
    pattern.push_back('\0');
    int fd;
    do {
        fd = ::mkstemp(pattern.data());
    } while (fd < 0 && errno == EINTR);
    // On failure tempPath stays empty, which is what the constructor checks.
    if (fd >= 0)
        tempPath.assign(pattern.data());
    return fd;
}

bool copyInto(const std::string& source, cRealFile& destination)
{
    const int in = openRetrying(source, O_RDONLY, 0);
    if (in < 0)
        return false;
    std::vector<char> chunk(65536);
    bool ok = true;
    for (;;) {
        const int got = readRetrying(in, chunk.data(), static_cast<int>(chunk.size()));
        // A read that returns zero or less ends the copy.
        if (got <= 0)
            break;
        if (destination.write(chunk.data(), got) != got) {
            ok = false;
            break;
        }
    }
    closeDescriptor(in);
    // Rewinds so that the caller's writes start over the copied content.
    return ok && destination.seek(0, fileSeekSet) == 0;
}

// Makes the rename itself durable; a folder that cannot be synced only loses
// that guarantee, not the new content.
void syncFolder(const std::string& path)
{
    const int fd = openRetrying(folderOf(path), O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0)
        return;
    ::fsync(fd);
    closeDescriptor(fd);
}

cAtomicFile::tStepListener& stepListener()
{
    // A function-local static is built on first use, whatever order the globals are set up in.
    static cAtomicFile::tStepListener listener;
    return listener;
}

} // namespace

void cAtomicFile::setStepListener(tStepListener listener)
{
    stepListener() = std::move(listener);
}

void cAtomicFile::told(eStep step) const
{
    if (const tStepListener& listener = stepListener())
        listener(step, m_target);
}

// m_tempPath is declared before m_temp, so it is already constructed when makeTemporary fills it
// here. The count of uncaught exceptions at open lets close tell whether it is running during
// unwinding.
cAtomicFile::cAtomicFile(const std::string& targetPath, eStart start)
    : m_target(targetPath), m_temp(makeTemporary(targetPath, m_tempPath)),
      m_exceptionsAtOpen(std::uncaught_exceptions())
{
    if (m_tempPath.empty()) {
        // errno still holds mkstemp's cause here.
        noteSaveFailure(errno);
        cannotOpen(m_target);
    }
    if (start == eStart::copyOfTarget) {
        if (!copyInto(m_target, m_temp)) {
            noteSaveFailure(errno);
            // A throwing constructor runs no destructor, so the temporary file must be closed and
            // removed here.
            m_temp.close();
            ::unlink(m_tempPath.c_str());
            cannotOpen(m_target);
        }
    }
    // A new file appears only by the rename: a save cut short before it
    // leaves no empty target behind for the next start to take as damaged.
    told(eStep::opened);
}

int cAtomicFile::removeLeftovers(const std::string& folder)
{
    int removed = 0;
    std::error_code error;
    // With the error_code form a listing error ends the walk instead of throwing.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        // Links and anything but regular files are skipped even when their names match.
        if (!isTemporaryName(name) || it->is_symlink(kindError) || !it->is_regular_file(kindError))
            continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            fileServices().debugPrint("Removed '" + it->path().string() +
                                      "', left by a save that was cut short.");
        }
    }
    return removed;
}

cAtomicFile::~cAtomicFile()
{
    close();
}

int cAtomicFile::write(const void* buffer, int count)
{
    if (!m_open)
        return 0;
    // Cleared so that a short write that sets no errno records 0, not an older error.
    errno = 0;
    const int written = m_temp.write(buffer, count);
    // Only the first failed write is kept, so its cause is the one reported.
    if (count > 0 && written != count && !m_failed) {
        m_failed = true;
        m_error = errno;
    }
    told(eStep::written);
    return written;
}

void cAtomicFile::close()
{
    if (!m_open)
        return;
    // Cleared first, so the destructor's call after an explicit close does nothing and a later
    // write returns 0.
    m_open = false;
    std::string failure;
    int error = 0;
    if (m_failed) {
        failure = "a write was cut short";
        error = m_error;
        if (error != 0)
            failure += std::string(": ") + std::strerror(error);
    } else if (std::uncaught_exceptions() > m_exceptionsAtOpen) {
        failure = "the save was interrupted by an error";
    } else if (!m_temp.flushToDisk()) {
        error = errno;
        failure = std::strerror(error);
    } else {
        told(eStep::flushed);
    }
    // The temporary file is closed before the rename, on every path.
    m_temp.close();
    if (failure.empty() && ::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        error = errno;
        failure = std::strerror(error);
    }
    if (failure.empty()) {
        told(eStep::renamed);
        syncFolder(m_target);
        told(eStep::folderFlushed);
        m_committed = true;
        // The commit callback runs before fileServices learns of the replaced file.
        if (m_onCommit)
            m_onCommit();
        fileServices().fileReplaced(m_target);
        return;
    }
    ::unlink(m_tempPath.c_str());
    noteSaveFailure(error);
    fileServices().debugPrint("(EE) '" + m_target + "' was not saved (" + failure +
                              "); the previous file is kept.");
}

} // namespace Engine
