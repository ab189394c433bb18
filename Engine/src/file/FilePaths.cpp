// Text and disk helpers of the file code; see FilePaths.h.
#include "file/FilePaths.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{
namespace
{

// Bounds EAGAIN only: the counter allows 999 retries before the failure is returned, while EINTR
// always retries.
constexpr int maxBusyRetries = 1000;

// Runs a call until it succeeds or fails with an error other than EINTR or
// (a bounded number of times) EAGAIN.
template <typename Call> auto retrying(Call call)
{
    int busy = 0;
    for (;;) {
        auto result = call();
        // Any non-negative result is success, whether it is a descriptor or a byte count.
        if (result >= 0)
            return result;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN && ++busy < maxBusyRetries)
            continue;
        // Returns the last failing result with errno still set by that call.
        return result;
    }
}

} // namespace

std::string foldCase(std::string_view name)
{
    std::string folded(name);
    foldCaseInPlace(folded);
    return folded;
}

void foldCaseInPlace(std::string& name)
{
    // Only ASCII A-Z change; every byte of 0x80 or above passes through, so UTF-8 names keep their
    // bytes.
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

void replaceChar(std::string& text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
}

int openRetrying(const std::string& path, int flags, int mode)
{
    // Adds O_CLOEXEC to every open, so descriptors are not inherited by started programs.
    return retrying([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
}

int readRetrying(int fd, void* buffer, int count)
{
    // A single read may return fewer bytes, so the loop continues from the offset reached. It
    // stops at end of file (0) or at an error, and returns the bytes read so far.
    int done = 0;
    while (done < count) {
        const ssize_t got = retrying([&] {
            return ::read(fd, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        });
        if (got <= 0)
            break;
        done += static_cast<int>(got);
    }
    return done;
}

int writeRetrying(int fd, const void* buffer, int count)
{
    int done = 0;
    // As for reads: partial writes are continued, and a short total tells the caller that the
    // write stopped.
    while (done < count) {
        const ssize_t put = retrying([&] {
            return ::write(fd, static_cast<const char*>(buffer) + done,
                           static_cast<size_t>(count - done));
        });
        if (put <= 0)
            break;
        done += static_cast<int>(put);
    }
    return done;
}

void closeDescriptor(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

void createFolders(const std::string& path)
{
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // Skips the leading slash of an absolute path. For "/a/b/c.txt" the loop makes "/a" and
        // then "/a/b"; the last part is taken as the file name.
        if (slash == 0)
            continue;
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

} // namespace Engine
