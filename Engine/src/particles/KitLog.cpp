/*
 * Keeps the kit's messages in one process-wide store, made on first use, which holds the last 256
 * lines and hands each new line to the sink. CLog formats a printf-style message into a buffer
 * that doubles up to 1 MB, splits it into indented lines, and passes each line to the optional
 * file and then to that store. The file is either opened once by SetFile or reopened for appending
 * around every message.
 */
#include "particles/KitLog.h"

#include "blazeparticles/BlazeParticles.h"

#include <algorithm>
#include <cstdarg>
#include <ctime>
#include <deque>
#include <string_view>

namespace BlazeParticles
{

namespace
{

constexpr size_t kKeptLines = 256;
// Messages longer than this are cut: the buffer stops doubling there.
constexpr int kMaxBufferSize = 1 << 20;

struct sMessageLog {
    std::deque<std::string> lines;
    tMessageSink sink;
};

// A function-local static, so the store exists before the first line is logged or read, whichever
// comes first.
sMessageLog& particleMessageLog()
{
    static sMessageLog log;
    return log;
}

} // namespace

void SetMessageSink(tMessageSink sink)
{
    particleMessageLog().sink = std::move(sink);
}

// A copy, oldest line first; later messages do not change it.
std::vector<std::string> GetMessages()
{
    const auto& lines = particleMessageLog().lines;
    return std::vector<std::string>(lines.begin(), lines.end());
}

void ClearMessages()
{
    particleMessageLog().lines.clear();
}

namespace Kit
{

CLog::CLog() : m_pLogData(size_t(kFirstBufferSize)), m_bufferSize(kFirstBufferSize) {}

CLog::~CLog()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

// Any earlier file is closed first. An empty path means no file and counts as success. With
// closeAfterWrite the path is only probed here, so a bad path fails now rather than at the first
// message. Otherwise "wt" empties the file.
bool CLog::SetFile(const std::string& path, bool closeAfterWrite)
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    m_filePath = path;
    m_closeAfterWrite = closeAfterWrite;
    if (path.empty())
        return true;
    if (closeAfterWrite) {
        std::FILE* probe = std::fopen(path.c_str(), "at");
        if (probe != nullptr)
            std::fclose(probe);
        return probe != nullptr;
    }
    m_file = std::fopen(path.c_str(), "wt");
    return m_file != nullptr;
}

void CLog::Printf(const char* format, ...)
{
    if (m_disabled || m_pLogData.empty() || format == nullptr)
        return;
    // Room for the text, its line feed and the terminating zero.
    int length = 0;
    for (;;) {
        va_list args;
        va_start(args, format);
        // The va_list is started again on each pass because vsnprintf consumes it. Two bytes are
        // held back, and the loop doubles the buffer until the text fits. Example: a 300-character
        // message fails at 256 (room 254) and fits at 512 (room 510).
        length = std::vsnprintf(m_pLogData.data(), size_t(m_bufferSize - 2), format, args);
        va_end(args);
        if (length < 0)
            return;
        if (length < m_bufferSize - 2 || m_bufferSize >= kMaxBufferSize)
            break;
        m_bufferSize *= 2;
        m_pLogData.resize(size_t(m_bufferSize));
    }
    // At the 1 MB cap a longer message is cut: vsnprintf wrote only bufferSize - 3 characters
    // before its zero, so the view stops there.
    const std::string_view message(m_pLogData.data(), size_t(std::min(length, m_bufferSize - 3)));
    std::FILE* file = m_file;
    if (!m_filePath.empty() && m_closeAfterWrite)
        file = std::fopen(m_filePath.c_str(), "at");
    // Each line of the message on its own; a final line feed ends the last.
    size_t start = 0;
    // Because this is a do-while, an empty message still gives one empty line. "a\nb" gives "a"
    // and "b", but "a\n" gives only "a", since start then reaches the end.
    do {
        size_t end = message.find('\n', start);
        if (end == std::string_view::npos)
            end = message.size();
        // Four spaces per level: at indent 2 each line starts with 8 spaces.
        std::string line(size_t(m_indent) * 4, ' ');
        line.append(message.substr(start, end - start));
        if (file != nullptr) {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            std::fprintf(file, "[%02d:%02d:%02d] %s\n", local.tm_hour, local.tm_min, local.tm_sec,
                         line.c_str());
        }
        WriteLine(std::move(line));
        start = end + 1;
    } while (start < message.size());
    // A file opened for this message alone is closed again. The file kept open is flushed, so
    // every message is on disk when Printf returns.
    if (file != nullptr && file != m_file)
        std::fclose(file);
    else if (file != nullptr)
        std::fflush(file);
}

void CLog::WriteLine(std::string line)
{
    sMessageLog& log = particleMessageLog();
    log.lines.push_back(std::move(line));
    // With the 257th line the oldest is dropped.
    if (log.lines.size() > kKeptLines)
        log.lines.pop_front();
    if (log.sink)
        log.sink(log.lines.back());
}

CLog& GetLog()
{
    static CLog log;
    return log;
}

} // namespace Kit
} // namespace BlazeParticles
