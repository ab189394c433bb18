// Named log files in the per-user folder, and the small text services that the
// engine's readers share: the last-error text, the last system error and a
// character replacement.
//
// Each log is one UTF-8 text file ("\n" line ends) that opens with a dated header
// line and gets one time-stamped, numbered line per print, flushed at once so the
// file is complete up to its last line at every moment. Line numbers come from one
// counter shared by every log of the run.
//
// Formats follow printf. In a wide (UTF-16) format "%s" takes a wide string and
// "%S" a narrow UTF-8 one; in a narrow format "%s" takes a narrow string. Numbers
// are always written with ".", whatever the locale.
#pragma once

#include "Singleton.h"

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine
{

class iLog
{
  public:
    virtual void print(const char* format, ...) = 0;
    virtual void print(const char16_t* format, ...) = 0;
    virtual void printV(const char* format, va_list args) = 0;
    virtual ~iLog() = default;
};

class iLogManager : public cSingleton<iLogManager>
{
  public:
    ~iLogManager() override = default;
    // The log registered under the name, or a new one opened for it (the flag
    // empties an existing file; otherwise lines are appended). For a name already
    // registered the flag is ignored. Throws cWideString when the file cannot be
    // opened.
    virtual iLog& getLog(const std::u16string& name, bool truncate) = 0;
};

// One log file, at <per-user folder>/<app directory>/<name>.log. Missing folders
// are created private to the user (0700), and so is the file (0600).
class cLog : public iLog
{
  public:
    // Throws cWideString: the last-error text, then "Unable to open [<path>] log
    // file.\n".
    cLog(const std::u16string& name, bool truncate);
    cLog(const cLog&) = delete;
    cLog& operator=(const cLog&) = delete;

    // Messages longer than 2047 bytes are cut there (at a character boundary).
    void print(const char* format, ...) override;
    void print(const char16_t* format, ...) override;
    void printV(const char* format, va_list args) override;
    ~cLog() override;

    const std::u16string& path() const { return m_path; }

  private:
    void writeLine(const std::string& utf8);

    std::u16string m_path;
    std::FILE* m_file = nullptr;
};

// The one program-wide log manager is a static object built before main and
// destroyed at exit; reach it through iLogManager::instance().
class cLogManager : public iLogManager
{
  public:
    cLogManager() = default;
    ~cLogManager() override;
    iLog& getLog(const std::u16string& name, bool truncate) override;

  private:
    std::map<std::u16string, std::unique_ptr<cLog>> m_logs;
};

// Where logs go. The application wires both at start: the per-user folder and the
// "app_directory" constant (backslashes in it become folder separators). Without
// either, no log can be opened.
void setLogBaseFolderProvider(std::function<std::u16string()> provider);
void setLogAppDirectoryProvider(std::function<std::u16string()> provider);

// The program-wide last-error text: readers store their failure message in it
// before they throw or return, and XML loaders test it after a load.
std::string& getLogText();
// The system's text for the last error of the calling thread; empty when there
// is none.
std::string getLastErrorText();
void replaceChar(std::u16string& text, char16_t from, char16_t to);

} // namespace Engine
