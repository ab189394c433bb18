/*
 * Exercises the small platform helpers through what they visibly do: the replaceable clock, fixed
 * identity values, a folder and a language taken from environment variables, the quit message,
 * bounded UTF-16 to UTF-8 conversion and the trace file behind the debug print calls. Environment
 * changes go through cScopedEnv, and files are made under the temp directory with the process id
 * in their name and removed at the end.
 */
#include <gtest/gtest.h>

#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "platform/Window.h"
#include "support/platform/ScopedEnv.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Engine;

TEST(PlatformHelpers, TimeAndSleepGoThroughTheInstalledClock)
{
    platform::cManualClock clock(1000);
    platform::setClock(&clock);
    EXPECT_EQ(getTimeMs(), 1000);
    // With a manual clock installed, sleep advances it by 250 instead of waiting, so the next
    // reading is exactly 1250.
    Engine::sleep(250);
    EXPECT_EQ(getTimeMs(), 1250);
    // Passing nullptr puts the system clock back, so later tests see real time.
    platform::setClock(nullptr);
    // The system clock: well past 2020-01-01.
    EXPECT_GT(getTimeMs(), int64_t(1577836800000));
}

TEST(PlatformHelpers, IdentityConstants)
{
    const std::string id = getAppId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(std::count(id.begin(), id.end(), '.'), 3);
    EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789."), std::string::npos);
    EXPECT_EQ(getDeviceId(), "linux");
    EXPECT_EQ(getPlatformVersion(), FLT_MAX);
    EXPECT_GT(getPlatformVersion(), 3.2f);
    EXPECT_FALSE(showAd("MainMenu"));
}

TEST(PlatformHelpers, AppDataFolderIsTheUserFolderAsWideText)
{
    const std::string base =
        std::filesystem::temp_directory_path() / ("zirudorave-helpers-" + std::to_string(getpid()));
    cScopedEnv env;
    env.set("ZIRUDORAVE_USER_DIR", base + "/Spiel\xC3\xA9");
    // The folder comes back as the wide form of the UTF-8 path, and the call creates it.
    EXPECT_EQ(getAppDataFolder(), utf8ToWide(base + "/Spiel\xC3\xA9"));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/Spiel\xC3\xA9"));
    std::filesystem::remove_all(base);
}

TEST(PlatformHelpers, LanguageFollowsTheLocale)
{
    cScopedEnv env;
    // LC_ALL and LC_MESSAGES are cleared so LANG alone decides; only the part before the
    // underscore is kept.
    env.clear("LC_ALL");
    env.clear("LC_MESSAGES");
    env.set("LANG", "ko_KR.UTF-8");
    EXPECT_EQ(getLanguage(), "ko");
}

TEST(PlatformHelpers, QuitPostsTheQuitMessage)
{
    quit();
    platform::sWindowMessage message;
    ASSERT_TRUE(platform::pollMessage(message));
    EXPECT_EQ(message.message, uint32_t(platform::kMsgQuit));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_FALSE(platform::pollMessage(message));
}

TEST(PlatformHelpers, WideToNarrowIsBoundedAndTerminated)
{
    struct sCase {
        std::u16string wide;
        size_t size;
        std::string narrow;
    };
    // size counts the terminator: 'h', the two-byte encoding of U+00E9 and the terminator need 4,
    // so with 3 only 'h' fits; U+1F600 takes four bytes and needs 5.
    const sCase cases[] = {
        {u"abc", 4, "abc"},
        {u"abc", 3, "ab"},
        {u"abc", 1, ""},
        {u"", 8, ""},
        {u"h\u00e9", 4, "h\xC3\xA9"},
        // A character that does not fit whole is left out, never cut.
        {u"h\u00e9", 3, "h"},
        {u"\U0001F600x", 5, "\xF0\x9F\x98\x80"},
        {u"\U0001F600x", 4, ""},
        {u"a\U0001F600", 64, "a\xF0\x9F\x98\x80"},
        // A lone surrogate becomes the replacement character.
        {std::u16string(1, char16_t(0xD800)), 8, "\xEF\xBF\xBD"},
    };
    for (const sCase& c : cases) {
        char buffer[80];
        std::memset(buffer, 'X', sizeof(buffer));
        wideToNarrow(buffer, c.wide, c.size);
        EXPECT_EQ(std::string(buffer), c.narrow) << c.size;
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer, size " << c.size;
    }
    char untouched = 'X';
    // A size of 0 leaves even the first byte alone, while a null source still writes an empty
    // string.
    wideToNarrow(&untouched, u"abc", 0);
    EXPECT_EQ(untouched, 'X');
    char buffer[8];
    wideToNarrow(buffer, static_cast<const char16_t*>(nullptr), sizeof(buffer));
    EXPECT_EQ(std::string(buffer), "");
    wideToNarrow(buffer, u"xyz", sizeof(buffer));
    EXPECT_EQ(std::string(buffer), "xyz");
}

TEST(PlatformHelpers, DebugSinksWriteOnlyToAnOpenTrace)
{
    const std::string path = std::filesystem::temp_directory_path() /
                             ("zirudorave-trace-" + std::to_string(getpid()) + ".txt");
    // Printed before traceOpen, so it must not reach the file.
    debugPrint("(WW) not traced %d", 1);
    ASSERT_TRUE(traceOpen(path));
    traceSetFrame(7);
    debugPrint("Assert Message('%s') at %s:%d\n", "size > 0", "File.cpp", 42);
    debugPrintString(" --- two\nlines\n");
    traceClose();
    debugPrintString("(EE) after the trace");

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // Each entry starts with the frame set by traceSetFrame and a debug tag; the embedded line
    // break becomes a space, and the final one ends the entry.
    EXPECT_EQ(text.str(), "7\tdebug\tAssert Message('size > 0') at File.cpp:42\n"
                          "7\tdebug\t --- two lines\n");
    std::filesystem::remove(path);
}

TEST(PlatformHelpers, OpenUrlAndClipboardRefuseQuietly)
{
    cScopedEnv env;
    env.set("ZIRUDORAVE_OPEN_URL", "/nonexistent/opener");
    testing::internal::CaptureStderr();
    openUrl("file:///etc/passwd");
    copyToClipboard("");
    const std::string printed = testing::internal::GetCapturedStderr();
    // The file URL must be reported as refused, and copying empty text must print nothing naming
    // SDL_SetClipboardText.
    EXPECT_NE(printed.find("refused"), std::string::npos);
    EXPECT_EQ(printed.find("SDL_SetClipboardText"), std::string::npos);
}
