// The kit's message log. Each message becomes one or more lines, indented
// four spaces per level; every line goes to the game's log (the sink set
// with SetMessageSink) and to the last lines kept in memory, and, when a
// file is set, to that file behind a local time stamp "[hh:mm:ss] ". The
// game's log keeps its own time, so its lines carry no second stamp.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace BlazeParticles::Kit
{

class CLog
{
  public:
    // The first message buffer; it doubles while a message does not fit.
    static constexpr int kFirstBufferSize = 256;

    CLog();
    ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Also writes to the file at path (none: empty). With closeAfterWrite
    // every message opens it for appending and closes it after; otherwise it
    // is opened once, emptied. False when it cannot be opened.
    bool SetFile(const std::string& path, bool closeAfterWrite);
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    void Indent() { ++m_indent; }
    void Unindent() { m_indent = m_indent > 0 ? m_indent - 1 : 0; }
    int GetIndent() const { return m_indent; }
    int GetBufferSize() const { return m_bufferSize; }

  private:
    void WriteLine(std::string line);

    bool m_closeAfterWrite = false;
    std::FILE* m_file = nullptr;
    std::string m_filePath;
    int m_indent = 0;
    bool m_disabled = false;
    std::vector<char> m_pLogData;
    int m_bufferSize = 0;
};

CLog& GetLog();

} // namespace BlazeParticles::Kit
