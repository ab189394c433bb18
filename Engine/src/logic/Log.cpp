// One log file: its path, its header and its numbered lines; and the shared text
// services of the log (last system error, character replacement).
#include "Log.h"

#include "EngineString.h"
#include "LogFormat.h"
#include "Platform.h"
#include "TextConversions.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Engine
{

namespace
{

std::function<std::u16string()> g_baseFolderProvider;
std::function<std::u16string()> g_appDirectoryProvider;

// Shared by every log, so the numbers of two logs interleave.
int32_t g_lineCounter = 0;

// The room a narrow message has, its terminating zero aside.
constexpr size_t kMaxNarrowMessage = 2047;

std::u16string provided(const std::function<std::u16string()>& provider)
{
    return provider ? provider() : std::u16string();
}

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return local != nullptr ? *local : std::tm{};
}

// Creates the missing folders of the path, each readable only by the user.
bool createPrivateFolders(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, error) && !fs::is_directory(*it, error))
            return false;
        fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    return fs::is_directory(folder, error);
}

std::FILE* openLogFile(const std::u16string& path, bool truncate)
{
    namespace fs = std::filesystem;
    const std::string utf8 = wideToUtf8(path);
    const fs::path file(utf8);
    if (!createPrivateFolders(file.parent_path()))
        return nullptr;
    std::FILE* stream = std::fopen(utf8.c_str(), truncate ? "w" : "a");
    if (stream != nullptr) {
        std::error_code error;
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, error);
    }
    return stream;
}

// Cuts a UTF-8 text to at most max bytes without splitting a character.
void truncateUtf8(std::string& text, size_t max)
{
    if (text.size() <= max)
        return;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

} // namespace

void setLogBaseFolderProvider(std::function<std::u16string()> provider)
{
    g_baseFolderProvider = std::move(provider);
}

void setLogAppDirectoryProvider(std::function<std::u16string()> provider)
{
    g_appDirectoryProvider = std::move(provider);
}

cLog::cLog(const std::u16string& name, bool truncate)
{
    const std::tm now = localNow();
    std::u16string appDirectory = provided(g_appDirectoryProvider);
    replaceChar(appDirectory, u'\\', u'/');
    const std::u16string base = provided(g_baseFolderProvider);
    m_path = base + u"/" + appDirectory + u"/" + name + u".log";

    // Without a base folder the path would point at the file system's root.
    if (!base.empty() && !appDirectory.empty())
        m_file = openLogFile(m_path, truncate);
    if (m_file == nullptr)
        throw cWideString(utf8ToWide(getLogText()) + u"Unable to open [" + m_path +
                          u"] log file.\n");

    std::fprintf(m_file, "%02d/%02d/%04d - %02d:%02d:%02d %s\n", now.tm_mday, now.tm_mon + 1,
                 now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec,
                 std::string(56, '-').c_str());
    std::fflush(m_file);
}

cLog::~cLog()
{
    std::fclose(m_file);
}

void cLog::print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printV(format, args);
    va_end(args);
}

void cLog::printV(const char* format, va_list args)
{
    std::string text;
    va_list copy;
    va_copy(copy, args);
    appendFormatted(text, format, &copy);
    va_end(copy);
    truncateUtf8(text, kMaxNarrowMessage);
    // The message is an argument, never a format: a "%" in it is written as is.
    print(u"%S", text.c_str());
}

void cLog::print(const char16_t* format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    appendFormatted(text, format, &args);
    va_end(args);
    writeLine(text);
}

void cLog::writeLine(const std::string& utf8)
{
    const std::tm now = localNow();
    std::fprintf(m_file, "[%02d:%02d:%02d - %05d]\t", now.tm_hour, now.tm_min, now.tm_sec,
                 static_cast<int>(g_lineCounter));
    g_lineCounter = static_cast<int32_t>(static_cast<uint32_t>(g_lineCounter) + 1u);
    std::fwrite(utf8.data(), 1, utf8.size(), m_file);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

std::string getLastErrorText()
{
    return formatSystemError();
}

void replaceChar(std::u16string& text, char16_t from, char16_t to)
{
    for (char16_t& c : text)
        if (c == from)
            c = to;
}

} // namespace Engine
