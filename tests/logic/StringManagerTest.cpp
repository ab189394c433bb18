// The string manager: translations found and missing, the dump of missing
// texts with its exact bytes, texts that look like formats, damaged tables,
// and the language chosen by the pack the file manager keeps.
#include "logic/StringManager.h"
#include "Trace.h"
#include "logic/Constants.h"
#include "support/logic/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

using namespace Engine;
using settingsTest::cWorld;

namespace
{

// Path of the strings table: open writes it into the data folder, while some tests put it in the
// per-user folder or write it there before calling open with an empty table.
constexpr const char* kStrings = "sys/strings.xml";
// Name of the dump file, used as it stands; tests read it back from the per-user folder after the
// manager is destroyed.
constexpr const char* kDump = "strdubp.xml";

// Entries are pasted in raw, so callers escape markup themselves, as with "&lt;b&gt; &amp;" in
// TranslatesExactTextsOnly, which must read back as "<b> &".
std::string table(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Strings>" + entries + "</Strings>";
}

std::string entry(const std::string& text, const std::string& translation)
{
    return "<s><text>" + text + "</text><translation>" + translation + "</translation></s>";
}

// Only one cStringManager may exist at a time (WithoutConstantsDumpingIsOff expects a second one
// to throw a const char*), so tests reset strings before calling open again.
class StringManagerTest : public ::testing::Test
{
  protected:
    cWorld world;
    std::unique_ptr<cConstants> constants;
    std::unique_ptr<cStringManager> strings;

    // The order matters: files are written before world.start, and the constants are built before
    // the manager, whose dump switch follows DumpStrings. An empty stringsFile writes no table,
    // leaving either none or one a test wrote earlier.
    void open(const std::string& stringsFile, bool dump)
    {
        if (!stringsFile.empty())
            world.writeData(kStrings, stringsFile);
        world.writeData("sys/constants.xml", std::string("<constants><game DumpStrings=\"") +
                                                 (dump ? "1" : "0") + "\"/></constants>");
        world.start();
        constants = std::make_unique<cConstants>("sys/constants.xml");
        strings = std::make_unique<cStringManager>();
    }

    // The dump as the game would read it back: deciphered UTF-16 bytes.
    std::string dumpBytes() { return world.userContent(kDump); }
};

} // namespace

// Matching is exact: case, surrounding spaces and the first letter all count, and an unknown plain
// text comes back unchanged.
TEST_F(StringManagerTest, TranslatesExactTextsOnly)
{
    open(table(entry("exit_question", "Quit the game?") + entry("Play", "Jouer") +
               entry("Play", "Spielen") + entry("&lt;b&gt; &amp;", "bold &amp; more")),
         false);
    EXPECT_FALSE(strings->isDumpEnabled());
    EXPECT_EQ(strings->translate(u"exit_question"), u"Quit the game?");
    // A later entry for the same text wins.
    EXPECT_EQ(strings->translate(u"Play"), u"Spielen");
    EXPECT_EQ(strings->translate(u"<b> &"), u"bold & more");
    for (const char16_t* other : {u"play", u"Play ", u" Play", u"Exit_question"})
        EXPECT_EQ(strings->translate(other), other);
    EXPECT_EQ(strings->translate(u""), u"");
    // Destroying the manager is when a dump would be written; with dumping off no file may appear.
    strings.reset();
    EXPECT_FALSE(world.userFileExists(kDump));
    EXPECT_TRUE(world.problems().empty());
}

// A key the table lacks would show as the key itself: it is reported once,
// with the table's file; a plain text without an entry is shown as it is,
// unreported, and so is anything that is not a key's form.
TEST_F(StringManagerTest, AMissingKeyIsReportedOnceNamingTheTable)
{
    // The process id keeps the trace file apart from other runs of the test.
    const std::string tracePath = "/tmp/zd-strings-" + std::to_string(getpid()) + ".trace";
    ASSERT_TRUE(Engine::traceOpen(tracePath));
    open(table(entry("exit_question", "Quit the game?")), false);
    EXPECT_EQ(strings->translate(u"exit_question"), u"Quit the game?");
    // Three lookups of the same missing key still produce a single report.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(strings->translate(u"mission_over_title"), u"mission_over_title");
    // None of these has the form of a key (lowercase parts joined by single underscores), so none
    // is reported: capitals, spaces, leading, trailing or doubled underscores, digits alone and
    // hyphens all disqualify a text.
    for (const char16_t* plain : {u"Play", u"forest", u"Two words", u"_lead", u"trail_",
                                  u"dou__ble", u"Upper_case", u"12", u"x-y_z"})
        EXPECT_EQ(strings->translate(plain), plain);
    // Digits may form a part of a key, so this one is reported.
    EXPECT_EQ(strings->translate(u"level_2_title"), u"level_2_title");
    Engine::traceClose();
    std::ifstream in(tracePath);
    const std::string trace{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(tracePath);
    size_t reports = 0;
    // Each "(WW)" is one report, and exactly two are expected: mission_over_title once and
    // level_2_title once.
    for (size_t at = trace.find("(WW)"); at != std::string::npos; at = trace.find("(WW)", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u) << trace;
    EXPECT_NE(trace.find("(WW) sys/strings.xml has no text for the key 'mission_over_title'."),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("'level_2_title'"), std::string::npos) << trace;
}

TEST_F(StringManagerTest, EntriesWithoutTextOrTranslation)
{
    // An entry without a text cannot be looked up, a text without a translation maps to the empty
    // string, and the element's name does not matter, only its text and translation children.
    open(table("<s><translation>orphan</translation></s><s><text>blank</text></s>"
               "<other><text>Any element</text><translation>counts</translation></other>"),
         true);
    EXPECT_EQ(strings->translate(u"blank"), u"");
    EXPECT_EQ(strings->translate(u"Any element"), u"counts");
    EXPECT_EQ(strings->translate(u""), u"");
    strings->setDumpEnabled(false);
}

TEST_F(StringManagerTest, MissingTextsAreMarkedAndDumpedSortedOnce)
{
    open(table(entry("known", "Known")), true);
    EXPECT_TRUE(strings->isDumpEnabled());
    // A missing text comes back prefixed with seven exclamation marks; asking again returns the
    // same marked text, and it is recorded once.
    EXPECT_EQ(strings->translate(u"b&c"), u"!!!!!!!b&c");
    const std::u16string first = strings->translate(u"a<b");
    EXPECT_EQ(strings->translate(u"b&c"), u"!!!!!!!b&c");
    EXPECT_EQ(first, u"!!!!!!!a<b");
    EXPECT_EQ(strings->translate(u"known"), u"Known");
    EXPECT_EQ(strings->translate(u""), u"");
    // The dump lists the missing texts sorted, so "a<b" comes before "b&c" although it was asked
    // for later; "known" and the empty text are left out.
    strings.reset();

    // The raw file starts with the "SECF" tag, while dumpBytes gives the deciphered UTF-16LE
    // content, in which each text maps to itself with & and < escaped.
    const std::string raw = world.userBytes(kDump);
    ASSERT_EQ(raw.substr(0, 4), "SECF");
    EXPECT_EQ(dumpBytes(), settingsTest::utf16Le(
                               "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>"
                               "<s>\n<text>a&lt;b</text>\n<translation>a&lt;b</translation>\n</s>"
                               "<s>\n<text>b&amp;c</text>\n<translation>b&amp;c</translation>\n</s>"
                               "</Strings>"));
}

TEST_F(StringManagerTest, DumpReadsBackAsATable)
{
    open("", true);
    // Non-ASCII text, a CDATA end marker, tabs and CR/LF must all survive the write and the
    // re-read unchanged.
    const std::u16string texts[] = {u"Zoë's \u4e16界", u"x]]>y", u"tab\there", u"cr\rlf\n"};
    for (const std::u16string& text : texts)
        strings->translate(text);
    strings.reset();
    // The dump, renamed, is a strings table mapping each text to itself.
    world.writeData(kStrings, dumpBytes());
    // open builds fresh constants, so the old ones are dropped first.
    constants.reset();
    open("", false);
    for (const std::u16string& text : texts)
        EXPECT_EQ(strings->translate(text), text);
    EXPECT_TRUE(world.problems().empty());
}

TEST_F(StringManagerTest, EmptyDumpHoldsTheFrameOnly)
{
    // The only lookup is found in the table, so the dump holds the frame without any entries.
    open(table(entry("a", "b")), true);
    strings->translate(u"a");
    strings.reset();
    EXPECT_EQ(dumpBytes(), settingsTest::utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                                 "<Strings></Strings>"));
}

TEST_F(StringManagerTest, DumpSwitchAppliesFromTheNextCall)
{
    open("", false);
    EXPECT_EQ(strings->translate(u"one"), u"one");
    strings->setDumpEnabled(true);
    // The switch takes effect on the very next lookup, which is marked and recorded.
    EXPECT_EQ(strings->translate(u"two"), u"!!!!!!!two");
    strings->setDumpEnabled(false);
    EXPECT_EQ(strings->translate(u"three"), u"three");
    // Recorded while on; the map keeps the marked text.
    EXPECT_EQ(strings->translate(u"two"), u"!!!!!!!two");
    // Dumping is turned back on before destruction, and the dump then holds "two" only; "one" and
    // "three" were looked up while it was off.
    strings->setDumpEnabled(true);
    strings.reset();
    EXPECT_EQ(dumpBytes(), settingsTest::utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                                 "<Strings><s>\n<text>two</text>\n<translation>"
                                                 "two</translation>\n</s></Strings>"));
}

TEST_F(StringManagerTest, FormatCharactersStayLiteral)
{
    // Translations and dumped texts are kept as literal characters; no printf-style expansion
    // happens.
    open(table(entry("score", "%s points %d %n %%")), true);
    EXPECT_EQ(strings->translate(u"score"), u"%s points %d %n %%");
    EXPECT_EQ(strings->translate(u"%s%n%d"), u"!!!!!!!%s%n%d");
    strings.reset();
    EXPECT_NE(dumpBytes().find(settingsTest::utf16Le("<text>%s%n%d</text>")), std::string::npos);
}

TEST_F(StringManagerTest, DamagedTableKeepsTheEntriesBeforeTheFault)
{
    // The table is cut inside a later entry: the complete entry before the cut still loads, and
    // the broken one is ignored.
    open(table(entry("a", "A")).substr(0, 80) + "<s><text>b</text><transl", false);
    EXPECT_EQ(strings->translate(u"a"), u"A");
    EXPECT_EQ(strings->translate(u"b"), u"b");
    const std::vector<std::string> problems = world.problems();
    ASSERT_EQ(problems.size(), 2u);
    // Two problems are expected, in order: the XML error first, then the notice that the table is
    // damaged.
    EXPECT_EQ(problems[0].rfind("(EE) XML error", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("(EE) Strings file sys/strings.xml is damaged", 0), 0u)
        << problems[1];
}

// What an interrupted write leaves in the per-user folder (nothing, or only
// the enciphered-file tag) is damage, not a table without entries: it is
// logged and kept aside.
TEST_F(StringManagerTest, EmptyPerUserTableIsLoggedAsDamagedAndKeptAside)
{
    // Each round tears everything down before writing the per-user file, because world.stop and
    // start are needed for the file to be picked up.
    for (const std::string& bytes : {std::string("SECF"), std::string()}) {
        SCOPED_TRACE(bytes);
        strings.reset();
        constants.reset();
        world.stop();
        world.writeUser(kStrings, bytes);
        open(table(entry("a", "A")), false);
        // The per-user table takes precedence over the data one, so "a" stays untranslated even
        // though the data table maps it.
        EXPECT_EQ(strings->translate(u"a"), u"a");
        const std::vector<std::string> problems = world.problems();
        ASSERT_GE(problems.size(), 2u);
        EXPECT_EQ(problems[problems.size() - 2], "(EE) File sys/strings.xml is empty.");
        EXPECT_EQ(problems.back(), "(EE) Strings file sys/strings.xml is damaged; only the "
                                   "entries before the fault are used; its content is kept in "
                                   "sys/strings.xml.damaged.");
        EXPECT_TRUE(world.userFileExists("sys/strings.xml.damaged"));
    }
}

TEST_F(StringManagerTest, FailedDumpIsLoggedNotThrown)
{
    // A folder stands where the dump would go: the save cannot replace it.
    world.writeUser("strdubp.xml/blocker", "in the way");
    // A folder blocks the dump's path, so saving it must fail on destruction.
    open("", true);
    strings->translate(u"missing");
    // The failure is written to the file diagnostics rather than thrown, and the blocking folder's
    // content is left untouched.
    EXPECT_NO_THROW(strings.reset());
    const std::vector<std::string>& lines = world.fileDiagnostics();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("strdubp.xml' was not saved"), std::string::npos) << lines.back();
    EXPECT_EQ(fileTest::readBytes(world.userFolder() + "strdubp.xml/blocker"), "in the way");
}

TEST_F(StringManagerTest, WithoutConstantsDumpingIsOff)
{
    // No constants exist here, which leaves dumping off.
    world.start();
    strings = std::make_unique<cStringManager>();
    EXPECT_FALSE(strings->isDumpEnabled());
    EXPECT_EQ(strings->translate(u"x"), u"x");
    EXPECT_THROW(cStringManager second, const char*);
}

TEST(LanguagePackFilter, KeepsOnlyThePlayersLanguageBelowLang)
{
    // Only lang/<language>.pack directly under lang is tested against the language,
    // case-insensitively ("zh-Hans" matches "zh-hans"); other packs pass, nested ones under
    // lang/ru/ are refused, and so is "rus".
    const tPackFilter russian = languagePackFilter("ru");
    EXPECT_TRUE(russian("lang/ru.pack"));
    EXPECT_TRUE(russian("Lang/RU.PACK"));
    EXPECT_FALSE(russian("lang/de.pack"));
    EXPECT_FALSE(russian("lang/rus.pack"));
    EXPECT_FALSE(russian("lang/ru/extra.pack"));
    EXPECT_TRUE(russian("content.pack"));
    EXPECT_TRUE(russian("music/lang/de.pack"));
    const tPackFilter chinese = languagePackFilter("zh-Hans");
    EXPECT_TRUE(chinese("lang/zh-hans.pack"));
    EXPECT_FALSE(chinese("lang/ru.pack"));
}

TEST(LanguageSelection, ThePackOfTheLanguageReplacesTheEnglishTable)
{
    cWorld world;
    world.writeData(kStrings, table(entry("Play", "Play") + entry("exit_question", "Quit?")));
    fileTest::makeZip(world.dataFolder() + "lang/ru.pack",
                      {{kStrings, table(entry("Play", "Играть")), true}});
    fileTest::makeZip(world.dataFolder() + "lang/de.pack",
                      {{kStrings, table(entry("Play", "Spielen")), true}});
    struct sCase {
        const char* language;
        const char16_t* play;
    };
    // Neither "en" nor "ja" has a pack, so both fall back to the English table in the data folder.
    for (const sCase c : {sCase{"ru", u"Играть"}, sCase{"de", u"Spielen"}, sCase{"en", u"Play"},
                          sCase{"ja", u"Play"}}) {
        SCOPED_TRACE(c.language);
        world.start(languagePackFilter(c.language));
        cStringManager strings;
        EXPECT_EQ(strings.translate(u"Play"), c.play);
    }
    // A pack copied into the per-user folder switches the language too.
    fileTest::makeZip(world.userFolder() + "ru.pack",
                      {{kStrings, table(entry("Play", "Играть")), true}});
    // Started without a language filter, the ru.pack in the per-user folder still replaces the
    // table.
    world.start();
    cStringManager strings;
    EXPECT_EQ(strings.translate(u"Play"), u"Играть");
    // The English-only key is gone with the English table.
    EXPECT_EQ(strings.translate(u"exit_question"), u"exit_question");
}
