/*
 * Checks cLog files: a header line of date, time and dashes, then one line per message stamped
 * with the time and a line number that every log shares. It also covers appending against
 * truncating, folders made from the app directory with owner-only permissions, narrow and wide
 * formatting, the 2047-byte cut of narrow messages, the text of an open failure and the shared
 * log-text helpers. hasShape and lineNumber recognise header and stamped lines without depending
 * on their digits.
 */
#include "support/logic/LogTestSupport.h"

#include "EngineString.h"

#include <cctype>

using namespace Engine;

namespace
{

// True when the text has the shape of the pattern, where '9' stands for any
// digit and every other character for itself.
bool hasShape(const std::string& text, const std::string& pattern)
{
    // Lengths must match first, so the loop can index both strings by the same position.
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

bool isHeader(const std::string& line)
{
    // A header is 10 date characters, " - ", 8 time characters, a space and 56 dashes: 78
    // characters in all.
    return hasShape(line, "99/99/9999 - 99:99:99 " + std::string(56, '-'));
}

// The number of a "[hh:mm:ss - nnnnn]\t..." line, or -1 for any other line.
int lineNumber(const std::string& line)
{
    // For "[12:34:56 - 00042]\tmsg", close is 17, the first 13 characters match, and substr(12, 5)
    // gives "00042", read as 42; close below 17 would mean fewer than five digits.
    const size_t close = line.find("]\t");
    if (close == std::string::npos || close < 17 || !hasShape(line.substr(0, 13), "[99:99:99 - 9"))
        return -1;
    const std::string number = line.substr(12, close - 12);
    if (number.size() < 5 || !hasShape(number, std::string(number.size(), '9')))
        return -1;
    return std::stoi(number);
}

void printThroughList(iLog& log, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // printV takes the va_list itself, so this covers the list form of printing.
    log.printV(format, args);
    va_end(args);
}

} // namespace

using LogFile = cLogFolderTest;

TEST_F(LogFile, HeaderThenStampedLinesFlushedAtOnce)
{
    const std::u16string name = uniqueName();
    cLog log(name, true);
    // path() is wide, so it is converted to UTF-8 before comparing with the file the test support
    // expects.
    EXPECT_EQ(wideToUtf8(log.path()), fileOf(name).string());
    log.print("value %d of %s", 3, "three");
    // Read while the log is still open: every line is on disk already.
    const auto written = lines(fileOf(name));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(isHeader(written[0])) << written[0];
    EXPECT_GE(lineNumber(written[1]), 0) << written[1];
    EXPECT_EQ(message(written[1]), "value 3 of three");
    // The file ends with a newline and holds no carriage return, so each line ends in \n alone.
    EXPECT_EQ(contents(fileOf(name)).back(), '\n');
    EXPECT_EQ(contents(fileOf(name)).find('\r'), std::string::npos);
}

TEST_F(LogFile, AppendKeepsOldContentAndAddsAHeader)
{
    const std::u16string kept = uniqueName("_kept");
    const std::u16string emptied = uniqueName("_emptied");
    std::filesystem::create_directories(m_base / "game");
    for (const auto& name : {kept, emptied})
        std::ofstream(fileOf(name)) << "old line\n";

    {
        // false appends after the old line and adds a fresh header; true truncates, leaving only
        // the header.
        cLog appended(kept, false);
        appended.print("new");
        cLog truncated(emptied, true);
    }
    const auto appendedLines = lines(fileOf(kept));
    ASSERT_EQ(appendedLines.size(), 3u);
    EXPECT_EQ(appendedLines[0], "old line");
    EXPECT_TRUE(isHeader(appendedLines[1])) << appendedLines[1];
    EXPECT_EQ(message(appendedLines[2]), "new");
    const auto truncatedLines = lines(fileOf(emptied));
    ASSERT_EQ(truncatedLines.size(), 1u);
    EXPECT_TRUE(isHeader(truncatedLines[0])) << truncatedLines[0];
}

TEST_F(LogFile, LineNumbersAreSharedByAllLogs)
{
    const std::u16string first = uniqueName("_a");
    const std::u16string second = uniqueName("_b");
    cLog a(first, true);
    cLog b(second, true);
    a.print("one");
    b.print("two");
    a.print(u"three");
    const auto linesA = lines(fileOf(first));
    const auto linesB = lines(fileOf(second));
    ASSERT_EQ(linesA.size(), 3u);
    ASSERT_EQ(linesB.size(), 2u);
    // Numbers run across both logs in print order: a gets n, b gets n + 1 and a's next line n + 2.
    const int n = lineNumber(linesA[1]);
    ASSERT_GE(n, 0);
    EXPECT_EQ(lineNumber(linesB[1]), n + 1);
    EXPECT_EQ(lineNumber(linesA[2]), n + 2);
}

TEST_F(LogFile, BackslashesOfTheAppDirectoryAreFolders)
{
    // The backslash in a\b yields nested folders a and b rather than one folder name.
    setAppDirectory(u"a\\b");
    const std::u16string name = uniqueName();
    cLog log(name, true);
    const auto file = fileOf(name, "a/b");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    namespace fs = std::filesystem;
    // The file is readable and writable by its owner only, and each folder made is owner-only too.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(m_base / "a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(m_base / "a" / "b").permissions(), fs::perms::owner_all);
}

TEST_F(LogFile, NarrowMessagesAreArgumentsNeverFormats)
{
    const std::u16string name = uniqueName();
    cLog log(name, true);
    // Text passed through %s is kept as it is, while %% in the format itself becomes one %.
    log.print("%s", "100%d %S %n");
    log.print("50%% done");
    printThroughList(log, "%s and %d%%", "list", 7);
    const auto written = lines(fileOf(name));
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(message(written[1]), "100%d %S %n");
    EXPECT_EQ(message(written[2]), "50% done");
    EXPECT_EQ(message(written[3]), "list and 7%");
}

TEST_F(LogFile, WideMessagesAreWrittenAsUtf8)
{
    const std::u16string name = uniqueName();
    cLog log(name, true);
    log.print(u"%s=%d [%S] %c", u"\u043a\u043b\u044e\u0447", 5, "narrow", u'\u00e9');
    const auto written = lines(fileOf(name));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(message(written[1]), "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87=5 [narrow] \xc3\xa9");
}

TEST_F(LogFile, LongNarrowMessagesAreCutAt2047Bytes)
{
    const std::u16string name = uniqueName();
    cLog log(name, true);
    // 3000 x bytes come out as 2047; 1500 two-byte characters come out as 2046 bytes, since byte
    // 2047 would be the first half of the 1024th character.
    log.print("%s", std::string(3000, 'x').c_str());
    std::string accents;
    for (int i = 0; i < 1500; ++i)
        accents += "\xc3\xa9";
    log.print("%s", accents.c_str());
    // Wide messages have no such limit.
    log.print(u"%S", std::string(3000, 'y').c_str());
    const auto written = lines(fileOf(name));
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(message(written[1]), std::string(2047, 'x'));
    // Cut before the character that would straddle the limit.
    EXPECT_EQ(message(written[2]), accents.substr(0, 2046));
    EXPECT_EQ(message(written[3]), std::string(3000, 'y'));
}

TEST_F(LogFile, OpenFailureCarriesTheLastErrorText)
{
    // A plain file stands where the log's subfolder must be made, so opening fails.
    const std::filesystem::path blocker = m_base / "not-a-folder";
    std::ofstream(blocker) << "x";
    const std::u16string base = utf8ToWide(blocker.string());
    setLogBaseFolderProvider([base] { return base; });
    // The error text is the pending log text followed by the open-failure sentence with the full
    // path.
    getLogText() = "disk says no. ";
    const std::u16string name = uniqueName();
    try {
        cLog log(name, true);
        FAIL() << "the log opened below a file";
    } catch (const cWideString& error) {
        const std::u16string path = base + u"/game/" + name + u".log";
        EXPECT_EQ(error.text(), u"disk says no. Unable to open [" + path + u"] log file.\n");
    }
    getLogText().clear();

    // After the provider is cleared, opening the same name throws as well.
    setLogBaseFolderProvider(nullptr);
    EXPECT_THROW(cLog(name, true), cWideString);
}

TEST(LogText, SharedServices)
{
    getLogText() = "parse error";
    EXPECT_EQ(getLogText(), "parse error");
    getLogText().clear();

    std::u16string text = u"a\\b\\c";
    replaceChar(text, u'\\', u'/');
    EXPECT_EQ(text, u"a/b/c");

    // getLastErrorText follows errno: ENOENT yields some text and zero yields none.
    errno = ENOENT;
    EXPECT_FALSE(getLastErrorText().empty());
    errno = 0;
    EXPECT_TRUE(getLastErrorText().empty());
}
