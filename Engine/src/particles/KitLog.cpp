#include "particles/KitLog.h"

#include "blazeparticles/BlazeParticles.h"

#include <cstdarg>
#include <cstdio>
#include <deque>

namespace BlazeParticles
{

namespace
{

constexpr size_t kKeptLines = 256;

struct sMessageLog {
    std::deque<std::string> lines;
    tMessageSink sink;
};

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

void CLog::Printf(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    sMessageLog& log = particleMessageLog();
    log.lines.emplace_back(text);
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
