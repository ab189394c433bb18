// Small system services. The browser is started without a shell and only for
// web addresses, so text from a server or a data file can never run a command
// or open a local file.
#include "Platform.h"

#include "platform/PlatformLog.h"
#include "platform/Window.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The spawned URL opener receives this process's environment unchanged through posix_spawnp.
extern char** environ;

namespace Engine::platform
{

namespace
{

// The longest URL handed to the browser, as the game always allowed.
constexpr size_t kMaxUrlLength = 1023;

std::string environment(const char* name)
{
    // An unset variable and an empty one both come back as "", and every caller treats them alike.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (lowerAscii(text[i]) != prefix[i])
            return false;
    return true;
}

std::string homeFolder()
{
    // HOME wins; the password database is asked only when HOME is unset or empty.
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

std::string withoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept. "/home/u//" becomes "/home/u", while "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isDirectory(const std::string& path)
{
    struct stat info {
    };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool acceptableUrl(const std::string& url)
{
    if (url.size() > kMaxUrlLength)
        return false;
    // The scheme test ignores case, and a bare "http:" with nothing after it still passes.
    if (!startsWithNoCase(url, "http:") && !startsWithNoCase(url, "https:"))
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

bool noDisplay()
{
    if (runOptions().headless)
        return true;
    const std::string driver = environment("SDL_VIDEODRIVER");
    if (driver == "dummy" || driver == "offscreen")
        return true;
    // No display is assumed only when both the X11 and the Wayland variables are empty.
    return environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty();
}

} // namespace

std::string executablePath()
{
    std::string path(256, '\0');
    for (;;) {
        // readlink writes no terminating zero and truncates silently. A result that fills the
        // whole buffer may be cut short, so the buffer doubles (256, 512, ...) until the result is
        // shorter, giving up at 65536.
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return "";
        if (size_t(length) < path.size()) {
            path.resize(size_t(length));
            return path;
        }
        if (path.size() >= 65536)
            return "";
        path.resize(path.size() * 2);
    }
}

bool createFolders(const std::string& path)
{
    if (path.empty())
        return false;
    size_t position = 0;
    while (position != std::string::npos) {
        // The search starts one past the previous slash, so the leading '/' of an absolute path
        // makes no empty part. For "/a//b" the parts are "/a", then "/a/" (skipped for its
        // trailing slash), then "/a//b".
        position = path.find('/', position + 1);
        const std::string part = path.substr(0, position);
        if (part.empty() || part.back() == '/')
            continue;
        // An existing entry is accepted here; the final isDirectory call catches an ordinary file
        // standing in the way.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return isDirectory(path);
}

std::string userDataFolder()
{
    // Precedence is the override variable, then an absolute XDG_DATA_HOME, then HOME plus
    // "/.local/share".
    std::string folder = environment("ZIRUDORAVE_USER_DIR");
    if (folder.empty()) {
        // Relative XDG paths are invalid and ignored, as the convention asks.
        folder = environment("XDG_DATA_HOME");
        if (folder.empty() || folder.front() != '/') {
            const std::string home = homeFolder();
            if (home.empty()) {
                logError("no home folder: the per-user data folder is unknown");
                return "";
            }
            folder = withoutTrailingSlashes(home) + "/.local/share";
        }
    }
    folder = withoutTrailingSlashes(folder);
    // A folder that cannot be created is only logged; its path is still returned.
    if (!isDirectory(folder) && !createFolders(folder))
        logError("cannot create the per-user data folder " + folder + ": " + std::strerror(errno));
    return folder;
}

void showMessageBox(const std::string& title, const std::string& text)
{
    // The stderr line is used both when there is no display and when SDL fails to show the box.
    if (noDisplay() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                 static_cast<SDL_Window*>(nativeWindowHandle())) != 0) {
        // A box whose caption is its text (a pack that cannot be opened) says it once.
        if (title == text)
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
}

std::string languageCode()
{
    std::string locale;
    // The first non-empty variable of the three decides, in this order.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty())
            break;
    }
    // "de_DE.UTF-8@euro": the language is what comes before territory,
    // code set and modifier.
    std::string language = locale.substr(0, locale.find_first_of("_.@-"));
    for (char& c : language)
        c = lowerAscii(c);
    // Every Chinese locale, whatever its territory, maps to the simplified-script code.
    if (language == "zh")
        return "zh-Hans";
    for (const char* code : {"de", "en", "es", "fr", "hu", "it", "ja", "ko", "ru"})
        if (language == code)
            return code;
    // An unknown language, or no locale at all (an empty language), falls back to English.
    return "en";
}

bool networkAvailable()
{
    std::string forced = environment("ZIRUDORAVE_NETWORK");
    for (char& c : forced)
        c = lowerAscii(c);
    // The override ignores case. Any value other than on or off falls through to the interface
    // check.
    if (forced == "on")
        return true;
    if (forced == "off")
        return false;

    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool available = false;
    // The scan stops at the first interface that is up, running, not loopback, and has an IPv4 or
    // IPv6 address. Entries without an address are skipped.
    for (const ifaddrs* entry = interfaces; entry != nullptr && !available;
         entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr)
            continue;
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        available = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
                    (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(interfaces);
    return available;
}

std::string lastSystemErrorText()
{
    // errno is read once into a local; 0 yields an empty string rather than a "success" text.
    const int error = errno;
    return error == 0 ? std::string() : std::string(std::strerror(error));
}

} // namespace Engine::platform

namespace Engine
{

bool openUrl(const std::string& url)
{
    if (!platform::acceptableUrl(url)) {
        platform::logWarning(
            "refused to open a URL that is not a web address of at most 1023 characters");
        return false;
    }
    std::string program = platform::environment("ZIRUDORAVE_OPEN_URL");
    if (program.empty())
        program = "xdg-open";
    // The URL is one argument vector entry and no shell is involved, so spaces, quotes or
    // semicolons in it are never interpreted. posix_spawnp searches PATH for the program.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        // posix_spawnp returns its error number instead of setting errno, hence strerror(error).
        platform::logWarning("cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    // The opener may take its time; it is reaped beside the game so the frame
    // never waits and no zombie is left.
    std::thread([child] {
        int status = 0;
        // waitpid is retried only when a signal interrupts it; any other failure ends the thread.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool copyToClipboard(const std::string& utf8)
{
    // An empty text is refused before SDL is asked.
    if (utf8.empty())
        return false;
    // The clipboard is reachable only after the video subsystem is initialised; without it the
    // warning carries whatever SDL_GetError holds.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(utf8.c_str()) != 0) {
        platform::logWarning(std::string("SDL_SetClipboardText: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace Engine
