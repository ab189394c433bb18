// The disk file; see RealFile.h.
#include "file/RealFile.h"

#include "EngineString.h"
#include "TextConversions.h"
#include "file/FilePaths.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace Engine
{
namespace
{

// Neither access bit opens the file read-only. Only fileCreateAlways adds create-and-truncate; any
// other disposition opens an existing file, so opening fails when the file is absent.
int openFlags(uint32_t access, int disposition)
{
    const bool canRead = (access & fileAccessRead) != 0;
    const bool canWrite = (access & fileAccessWrite) != 0;
    int flags = canWrite ? (canRead ? O_RDWR : O_WRONLY) : O_RDONLY;
    if (disposition == fileCreateAlways)
        flags |= O_CREAT | O_TRUNC;
    return flags;
}

// Sizes and positions travel as int; a file past 2 GiB reports the largest one.
int clampToInt(off_t value)
{
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

cRealFile::cRealFile(const std::string& path, uint32_t access, int disposition)
    : m_fd(openRetrying(path, openFlags(access, disposition), 0600))
{
    if (m_fd < 0)
        throw cNarrowString("Can't open file \"" + path + "\".");
}

cRealFile::cRealFile(const std::u16string& path, uint32_t access, int disposition)
    : m_fd(openRetrying(wideToUtf8(path), openFlags(access, disposition), 0600))
{
    if (m_fd < 0)
        throw cWideString(u"Can't open file \"" + path + u"\".");
}

cRealFile::~cRealFile()
{
    close();
}

int cRealFile::getSize()
{
    if (m_fd < 0)
        return 0;
    // The current offset is saved and then restored, so asking for the size never moves the
    // reading or writing position.
    const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    ::lseek(m_fd, here, SEEK_SET);
    return end < 0 ? 0 : clampToInt(end);
}

int cRealFile::seek(int offset, int origin)
{
    if (m_fd < 0)
        return 0;
    // Any origin other than current or end counts from the start of the file.
    const int whence = origin == fileSeekCurrent ? SEEK_CUR
                       : origin == fileSeekEnd   ? SEEK_END
                                                 : SEEK_SET;
    const off_t position = ::lseek(m_fd, offset, whence);
    // A failed lseek gives -1, which keeps it apart from a valid position 0.
    return position < 0 ? -1 : clampToInt(position);
}

int cRealFile::read(void* buffer, int count)
{
    // A closed file, a null buffer or a non-positive count returns 0 without a system call, the
    // same as reading at the end.
    if (m_fd < 0 || buffer == nullptr || count <= 0)
        return 0;
    return readRetrying(m_fd, buffer, count);
}

int cRealFile::write(const void* buffer, int count)
{
    if (m_fd < 0 || buffer == nullptr || count <= 0)
        return 0;
    return writeRetrying(m_fd, buffer, count);
}

void cRealFile::close()
{
    closeDescriptor(m_fd);
    // With -1 stored, every later call returns 0 or false instead of using a stale descriptor.
    m_fd = -1;
}

bool cRealFile::flushToDisk()
{
    if (m_fd < 0)
        return false;
    int result;
    do {
        result = ::fsync(m_fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace Engine
