/*
 * Tests the platform helpers against the real process environment. It covers user-data folder
 * resolution, private folder creation, URL launching through a recorder script, mapping locale
 * variables to a language code and the forced network switch. It also checks the executable path,
 * error text, and what message boxes and the clipboard do without a display. cScopedEnv sets and
 * clears environment variables for one test. cTempFolder gives each test its own pid-tagged folder
 * under the system temp directory.
 */
#include <gtest/gtest.h>

#include "Platform.h"
#include "support/WaitUntil.h"
#include "support/platform/LeftoverVideo.h"
#include "support/platform/ScopedEnv.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Engine::platform;

namespace
{

class cTempFolder
{
  public:
    explicit cTempFolder(const char* name)
        : m_path(std::filesystem::temp_directory_path() /
                 ("zirudorave-platform-" + std::to_string(getpid()) + "-" + name))
    {
        // The folder is also removed on construction, so leftovers from an earlier run with the
        // same pid and name cannot skew results.
        std::filesystem::remove_all(m_path);
    }
    ~cTempFolder() { std::filesystem::remove_all(m_path); }
    std::string path() const { return m_path.string(); }

  private:
    std::filesystem::path m_path;
};

// Masking with 07777 keeps only the permission, setuid, setgid and sticky bits and drops the
// file-type bits. 0xFFFF marks a failed stat and can never equal a mode such as 0700.
unsigned modeOf(const std::string& path)
{
    struct stat info {
    };
    if (stat(path.c_str(), &info) != 0)
        return 0xFFFF;
    return info.st_mode & 07777;
}

// A missing file gives an empty string, because nothing is inserted into the stream.
std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(System, UserFolderOverrideIsCreatedPrivate)
{
    cTempFolder temp("user");
    cScopedEnv env;
    // Trailing "/" and "//" are expected to be trimmed, e.g. ".../a/b//" becomes ".../a/b", and
    // both new levels are made 0700.
    env.set("ZIRUDORAVE_USER_DIR", temp.path() + "/a/b//");
    env.set("XDG_DATA_HOME", temp.path() + "/xdg");
    EXPECT_EQ(userDataFolder(), temp.path() + "/a/b");
    EXPECT_EQ(modeOf(temp.path() + "/a"), 0700u);
    EXPECT_EQ(modeOf(temp.path() + "/a/b"), 0700u);
    // The override wins outright, so the XDG folder is never even created.
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/xdg"));
}

TEST(System, UserFolderFallsBackToXdgThenHome)
{
    cTempFolder temp("xdg");
    cScopedEnv env;
    env.clear("ZIRUDORAVE_USER_DIR");
    env.set("XDG_DATA_HOME", temp.path() + "/Data");
    env.set("HOME", temp.path() + "/Home");
    // The case of the path is kept as given.
    EXPECT_EQ(userDataFolder(), temp.path() + "/Data");
    EXPECT_EQ(modeOf(temp.path() + "/Data"), 0700u);

    // A relative XDG_DATA_HOME is treated like an unset one and falls back to HOME plus
    // "/.local/share".
    env.set("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(userDataFolder(), temp.path() + "/Home/.local/share");
    env.clear("XDG_DATA_HOME");
    EXPECT_EQ(userDataFolder(), temp.path() + "/Home/.local/share");
    EXPECT_EQ(modeOf(temp.path() + "/Home/.local/share"), 0700u);
}

TEST(System, CreateFoldersMakesEveryLevelPrivate)
{
    cTempFolder temp("folders");
    EXPECT_TRUE(createFolders(temp.path() + "/x/y/z"));
    for (const char* level : {"", "/x", "/x/y", "/x/y/z"})
        EXPECT_EQ(modeOf(temp.path() + level), 0700u) << level;
    // Calling again on folders that already exist still succeeds.
    EXPECT_TRUE(createFolders(temp.path() + "/x/y/z"));
    std::ofstream(temp.path() + "/file") << "x";
    // A regular file in the way, whether as a parent or as the target itself, makes the call fail,
    // as does an empty path.
    EXPECT_FALSE(createFolders(temp.path() + "/file/sub"));
    EXPECT_FALSE(createFolders(temp.path() + "/file"));
    EXPECT_FALSE(createFolders(""));
}

TEST(System, OpenUrlStartsOnlyWebAddresses)
{
    cTempFolder temp("url");
    ASSERT_TRUE(createFolders(temp.path()));
    const std::string recorder = temp.path() + "/open url";
    const std::string record = temp.path() + "/opened";
    // The recorder appends its first argument plus a newline, so a URL split into several
    // arguments or expanded by a shell would show up wrong. The space in the recorder's own name
    // checks that the program path is not split either.
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
    ASSERT_EQ(chmod(recorder.c_str(), 0700), 0);
    cScopedEnv env;
    env.set("ZIRUDORAVE_OPEN_URL", recorder);

    const std::string longest = "https://example.org/" + std::string(1023 - 20, 'a');
    ASSERT_EQ(longest.size(), 1023u);
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.org/",
        "",
        "example.org",
        " https://example.org/",
        "https://example.org/\n--help",
        longest + "a",
        "httpx://example.org/",
    };
    for (const std::string& url : refused)
        EXPECT_FALSE(Engine::openUrl(url)) << url;

    // Shell metacharacters, quotes and an upper-case scheme must pass through unchanged.
    const std::vector<std::string> opened = {"https://example.org/a?b=c&d='e' $(id) ;x",
                                             "HTTP://example.org/", longest};
    for (const std::string& url : opened)
        EXPECT_TRUE(Engine::openUrl(url)) << url;
    size_t expectedSize = 0;
    for (const std::string& url : opened)
        expectedSize += url.size() + 1;
    std::string got;
    // The launched children are not awaited here, so the record file is polled until it reaches
    // the expected size.
    zdtest::waitUntil([&] {
        got = readFile(record);
        return got.size() >= expectedSize;
    });
    // The children may finish in any order; each URL arrives whole, as one
    // argument, and nothing refused was started.
    EXPECT_EQ(got.size(), expectedSize);
    for (const std::string& url : opened)
        EXPECT_NE(got.find(url + "\n"), std::string::npos) << url;
}

TEST(System, OpenUrlReportsAMissingProgram)
{
    cScopedEnv env;
    env.set("ZIRUDORAVE_OPEN_URL", "/nonexistent/zirudorave-opener");
    EXPECT_FALSE(Engine::openUrl("https://example.org/"));
}

TEST(System, LanguageFromTheLocaleVariables)
{
    struct sCase {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    // Columns are LC_ALL, LC_MESSAGES, LANG and the expected code, and an empty string means
    // unset. The rows show that LC_ALL beats LC_MESSAGES, which beats LANG, and that "C" and
    // "POSIX" give "en" even with LANG set. Every Chinese locale gives "zh-Hans", case is ignored,
    // and unsupported languages such as pt, nl or "deu" fall back to "en".
    const sCase cases[] = {
        {"de_DE.UTF-8", "fr_FR", "ja_JP", "de"},
        {"", "fr_FR.UTF-8", "ja_JP", "fr"},
        {"", "", "ja_JP.UTF-8", "ja"},
        {"", "", "", "en"},
        {"zh_CN.UTF-8", "", "", "zh-Hans"},
        {"zh_TW.Big5", "", "", "zh-Hans"},
        {"zh_HK", "", "", "zh-Hans"},
        {"pt_BR.UTF-8", "", "", "en"},
        {"C", "", "de_DE", "en"},
        {"POSIX", "", "", "en"},
        {"", "", "es_MX", "es"},
        {"", "", "hu_HU", "hu"},
        {"", "", "it_IT@euro", "it"},
        {"", "", "ko_KR.eucKR", "ko"},
        {"", "", "ru", "ru"},
        {"", "", "en_GB", "en"},
        {"", "", "DE_de", "de"},
        {"", "", "nl_NL", "en"},
        {"", "", "deu", "en"},
    };
    for (const sCase& c : cases) {
        cScopedEnv env;
        for (auto [name, value] :
             {std::pair{"LC_ALL", c.lcAll}, std::pair{"LC_MESSAGES", c.lcMessages},
              std::pair{"LANG", c.lang}}) {
            // An empty string stands for clearing, so no case sets a variable to an empty value.
            if (*value != '\0')
                env.set(name, value);
            else
                env.clear(name);
        }
        EXPECT_EQ(languageCode(), c.code) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
}

TEST(System, NetworkCheckCanBeForced)
{
    cScopedEnv env;
    env.set("ZIRUDORAVE_NETWORK", "on");
    EXPECT_TRUE(networkAvailable());
    // "OFF" and "off" both switch the network off, so the comparison ignores case.
    env.set("ZIRUDORAVE_NETWORK", "OFF");
    EXPECT_FALSE(networkAvailable());
    env.set("ZIRUDORAVE_NETWORK", "off");
    EXPECT_FALSE(networkAvailable());
}

TEST(System, ExecutablePathAndErrorText)
{
    const std::string path = executablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    // The name of the test binary itself, showing the path points at the running executable.
    EXPECT_EQ(std::filesystem::path(path).filename(), "zirudorave_tests");

    // errno is set by hand, and the text expected is the standard message for ENOENT.
    errno = ENOENT;
    EXPECT_EQ(lastSystemErrorText(), "No such file or directory");
}

TEST(System, MessageBoxWithoutDisplayGoesToStderr)
{
    // runOptions() returns shared mutable state, so the headless flag is saved and put back by
    // hand.
    const bool headless = runOptions().headless;
    runOptions().headless = true;
    testing::internal::CaptureStderr();
    showMessageBox("Zirudorave", "No pack was found.");
    const std::string printed = testing::internal::GetCapturedStderr();
    runOptions().headless = headless;
    // Without a display the message goes to stderr as "title: text" followed by a newline.
    EXPECT_EQ(printed, "Zirudorave: No pack was found.\n");
}

TEST(System, ClipboardNeedsTextAndAWindow)
{
    platformTest::shutDownLeftoverVideo();
    // Empty text is refused, and with text but no window the failure is logged as a warning tagged
    // "(WW)".
    EXPECT_FALSE(Engine::copyToClipboard(""));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Engine::copyToClipboard("device"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("(WW)"), std::string::npos);
}
