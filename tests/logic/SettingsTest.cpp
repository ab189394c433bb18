// The settings service in a temporary world: the exact bytes of the saved
// file, every typed getter and setter with its text form, the rules for
// missing and unreadable values, damaged files from the per-user folder and
// saves that fail.
#include "logic/Settings.h"
#include "support/logic/SettingsTestSupport.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace Engine;
using settingsTest::cWorld;

namespace
{

// A relative path; the saved per-user copy sits at the same relative path under the user folder.
constexpr const char* kPath = "sys/settings.xml";

class SettingsTest : public ::testing::Test
{
  protected:
    cWorld world;
    // Held by pointer so a test can destroy the service, which saves, and make a fresh one.
    std::unique_ptr<cSettings> settings;

    void SetUp() override { world.start(); }

    // Only one service may exist at a time, so any earlier one must already have been reset.
    void open() { settings = std::make_unique<cSettings>(kPath); }
    // Shutdown and the next start, as the engine does them.
    void restart()
    {
        // Destroying the service saves it. The world then starts again, and the new service reads
        // what was saved.
        settings.reset();
        world.start();
        open();
    }

    std::u16string stored(const std::string& section, const std::string& key)
    {
        std::u16string text = u"<none>";
        settings->getWString(section, key, text);
        return text;
    }
};

// Builds the expected plain content: the UTF-16 little-endian byte order mark FF FE followed by
// the text in UTF-16LE.
std::string savedFile(const std::string& text)
{
    return "\xFF\xFE" + settingsTest::utf16Le(text);
}

} // namespace

TEST_F(SettingsTest, SavedFileIsOneEncipheredUtf16LineWithByteOrderMark)
{
    open();
    int width = 5;
    // The miss returns false and keeps 5, but it adds the key with empty text, which is why
    // width="" appears in the saved file.
    EXPECT_FALSE(settings->getInt("graphics", "width", width));
    EXPECT_EQ(width, 5);
    settings->setBool("graphics", "fullscreen", true);
    settings->setFloat("Sound", "Music", 0.7f);
    settings->setString("payments", "group", "B");
    settings->setInt("device", "performance", 2);
    settings->save();

    const std::string raw = world.userBytes(kPath);
    ASSERT_EQ(raw.substr(0, 4), "SECF");
    // Sections are sorted by byte, so "Sound" comes before "device", and attributes are sorted
    // inside each element.
    const std::string expected =
        savedFile("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
                  "<Sound Music=\"0.7\" /><device performance=\"2\" />"
                  "<graphics fullscreen=\"1\" width=\"\" /><payments group=\"B\" /></main>");
    EXPECT_EQ(settingsTest::deciphered(raw), expected);
    // The file is the 4-byte "SECF" tag plus a body exactly as long as the plain text, so the
    // cipher keeps the length.
    EXPECT_EQ(raw.size(), 4 + expected.size());
    // The cipher is not the identity: the plain text is not on disk.
    EXPECT_NE(raw.substr(4, 2), "\xFF\xFE");

    restart();
    bool fullscreen = false;
    EXPECT_TRUE(settings->getBool("graphics", "fullscreen", fullscreen));
    EXPECT_TRUE(fullscreen);
    float music = 0.0f;
    EXPECT_TRUE(settings->getFloat("Sound", "Music", music));
    EXPECT_FLOAT_EQ(music, 0.7f);
    // The key added empty by the failed read: found, output untouched...
    width = 5;
    // An empty stored text counts as found, but the numeric getter leaves its output as it was.
    EXPECT_TRUE(settings->getInt("graphics", "width", width));
    EXPECT_EQ(width, 5);
    // ...while the string getter copies the empty text.
    EXPECT_EQ(stored("graphics", "width"), u"");
    EXPECT_TRUE(world.problems().empty());
}

TEST_F(SettingsTest, DestructorSavesWhatChanged)
{
    open();
    settings->setInt("graphics", "height", 720);
    settings.reset();
    EXPECT_EQ(settingsTest::deciphered(world.userBytes(kPath)),
              savedFile("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
                        "<graphics height=\"720\" /></main>"));
}

TEST_F(SettingsTest, AFileThatWouldNotChangeIsNotWrittenAgain)
{
    // The file on disk by its inode: a save writes a new file and renames it
    // over the old one.
    const auto inodeOf = [this]() -> ino_t {
        struct stat info {
        };
        const std::string path = world.userFolder() + "/" + kPath;
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const std::string width800 = savedFile("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
                                           "<graphics width=\"800\" /></main>");
    struct sCase {
        const char* what;
        std::function<void()> meanwhile;
        bool written;
        std::string content;
    };
    // Setting the same value again does not count as a change. A file replaced or removed on disk
    // is rewritten from memory with 800, not with the 640 found on disk.
    const std::vector<sCase> cases = {
        {"nothing changed", [] {}, false, width800},
        {"the same value set again", [this] { settings->setInt("graphics", "width", 800); }, false,
         width800},
        {"a value changed", [this] { settings->setInt("graphics", "width", 1024); }, true,
         savedFile("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
                   "<graphics width=\"1024\" /></main>")},
        {"the file replaced on disk",
         [this] {
             world.writeUser(kPath, settingsTest::enciphered(savedFile(
                                        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
                                        "<graphics width=\"640\" /></main>")));
         },
         true, width800},
        {"the file removed from disk",
         [this] { std::filesystem::remove(std::filesystem::path(world.userFolder()) / kPath); },
         true, width800},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round saves width 800, restarts, runs the case's action, and then lets the
        // destructor decide whether to write.
        open();
        settings->setInt("graphics", "width", 800);
        settings->save();
        restart();
        c.meanwhile();
        const ino_t before = inodeOf();
        settings.reset();
        // A write replaces the file by renaming a new one over it, so written means the inode
        // changed.
        EXPECT_EQ(inodeOf() != before, c.written);
        EXPECT_EQ(settingsTest::deciphered(world.userBytes(kPath)), c.content);
        EXPECT_TRUE(world.problems().empty()) << world.problems().front();
        // Removing the file and starting the world again lets each case begin with no saved file.
        std::filesystem::remove(std::filesystem::path(world.userFolder()) / kPath);
        world.start();
    }
}

TEST_F(SettingsTest, EveryTypeWritesItsTextAndReadsItBack)
{
    open();
    struct sCase {
        const char* key;
        std::function<void()> set;
        const char16_t* text;
        std::function<bool()> readsBack;
    };
    // Colours are written as 0xAARRGGBB hex, so white is 0xffffffff and opaque red is 0xffff0000.
    const cColor white{1.0f, 1.0f, 1.0f, 1.0f};
    const cColor red{1.0f, 0.0f, 0.0f, 1.0f};
    const cVector3 vector{1.0f, -2.5f, 0.125f};
    const sCase cases[] = {
        {"white", [&] { settings->setColor("t", "white", white); }, u"0xffffffff",
         [&] {
             cColor c;
             return settings->getColor("t", "white", c) && c == white;
         }},
        {"red", [&] { settings->setColor("t", "red", red); }, u"0xffff0000",
         [&] {
             cColor c;
             return settings->getColor("t", "red", c) && c == red;
         }},
        {"wide", [&] { settings->setWString("t", "wide", u"Zoë \u4e16"); }, u"Zoë \u4e16",
         [&] {
             std::u16string s;
             return settings->getWString("t", "wide", s) && s == u"Zoë \u4e16";
         }},
        {"narrow", [&] { settings->setString("t", "narrow", "two words é"); }, u"two words é",
         [&] {
             std::string s;
             return settings->getString("t", "narrow", s) && s == "two words é";
         }},
        {"vector", [&] { settings->setVector3("t", "vector", vector); }, u"1 -2.5 0.125",
         [&] {
             cVector3 v;
             return settings->getVector3("t", "vector", v) && v == vector;
         }},
        {"float", [&] { settings->setFloat("t", "float", 0.123456789f); }, u"0.123457",
         [&] {
             float f = 0;
             return settings->getFloat("t", "float", f) && f == 0.123457f;
         }},
        {"whole", [&] { settings->setFloat("t", "whole", 2.0f); }, u"2",
         [&] {
             float f = 0;
             return settings->getFloat("t", "whole", f) && f == 2.0f;
         }},
        {"ulong", [&] { settings->setULong("t", "ulong", 4000000000ul); }, u"4000000000",
         [&] {
             unsigned long u = 0;
             return settings->getULong("t", "ulong", u) && u == 4000000000ul;
         }},
        {"long", [&] { settings->setLong("t", "long", -70000l); }, u"-70000",
         [&] {
             long l = 0;
             return settings->getLong("t", "long", l) && l == -70000l;
         }},
        {"uint", [&] { settings->setUInt("t", "uint", 2048u); }, u"2048",
         [&] {
             unsigned u = 0;
             return settings->getUInt("t", "uint", u) && u == 2048u;
         }},
        {"int", [&] { settings->setInt("t", "int", -15); }, u"-15",
         [&] {
             int i = 0;
             return settings->getInt("t", "int", i) && i == -15;
         }},
        {"false", [&] { settings->setBool("t", "false", false); }, u"0",
         [&] {
             bool b = true;
             return settings->getBool("t", "false", b) && !b;
         }},
        {"true", [&] { settings->setBool("t", "true", true); }, u"1",
         [&] {
             bool b = false;
             return settings->getBool("t", "true", b) && b;
         }},
    };
    for (const sCase& c : cases) {
        c.set();
        // The wide getter checks the raw text form, and readsBack checks the typed getter against
        // the value that was set.
        EXPECT_EQ(stored("t", c.key), c.text) << c.key;
        EXPECT_TRUE(c.readsBack()) << c.key;
    }
    // The same values after a save and a fresh start.
    restart();
    for (const sCase& c : cases)
        EXPECT_TRUE(c.readsBack()) << c.key << " after a restart";
}

TEST_F(SettingsTest, MissingKeysLeaveEveryOutputAndAreAddedEmpty)
{
    open();
    cColor color{0.1f, 0.2f, 0.3f, 0.4f};
    std::u16string wide = u"keep";
    std::string narrow = "keep";
    cVector3 vector{1, 2, 3};
    float f = 1.5f;
    unsigned long ul = 7;
    long l = -7;
    unsigned u = 8;
    int i = -8;
    bool b = true;
    // Every typed getter returns false on a missing key and leaves its output as it was. Each miss
    // still adds its key empty, which is why buildText lists all ten keys in byte order.
    EXPECT_FALSE(settings->getColor("m", "color", color));
    EXPECT_FALSE(settings->getWString("m", "wide", wide));
    EXPECT_FALSE(settings->getString("m", "narrow", narrow));
    EXPECT_FALSE(settings->getVector3("m", "vector", vector));
    EXPECT_FALSE(settings->getFloat("m", "f", f));
    EXPECT_FALSE(settings->getULong("m", "ul", ul));
    EXPECT_FALSE(settings->getLong("m", "l", l));
    EXPECT_FALSE(settings->getUInt("m", "u", u));
    EXPECT_FALSE(settings->getInt("m", "i", i));
    EXPECT_FALSE(settings->getBool("m", "b", b));
    EXPECT_EQ(color, (cColor{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(wide, u"keep");
    EXPECT_EQ(narrow, "keep");
    EXPECT_EQ(vector, (cVector3{1, 2, 3}));
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(ul, 7u);
    EXPECT_EQ(l, -7);
    EXPECT_EQ(u, 8u);
    EXPECT_EQ(i, -8);
    EXPECT_TRUE(b);
    EXPECT_EQ(settings->buildText(),
              u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><m b=\"\" color=\"\" f=\"\" "
              u"i=\"\" l=\"\" narrow=\"\" u=\"\" ul=\"\" vector=\"\" wide=\"\" /></main>");
    // Now present and empty: found, and only the string getters change.
    EXPECT_TRUE(settings->getInt("m", "i", i));
    EXPECT_EQ(i, -8);
    EXPECT_TRUE(settings->getString("m", "narrow", narrow));
    EXPECT_EQ(narrow, "");
}

TEST_F(SettingsTest, StoredTextsReadByTheTypeRules)
{
    open();
    // The texts are stored raw with the wide setter and then read back through the typed getters.
    settings->setWString("s", "two", u"2");
    settings->setWString("s", "one", u" 1 and more");
    settings->setWString("s", "minus", u"-1");
    settings->setWString("s", "word", u"true");
    settings->setWString("s", "hex", u"0x10");
    settings->setWString("s", "spaced", u"  a b  c ");
    settings->setWString("s", "short", u"ff00");

    bool b = false;
    EXPECT_TRUE(settings->getBool("s", "two", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(settings->getBool("s", "one", b));
    EXPECT_TRUE(b);
    // For "2", "-1" and "true" the bool getter returns true yet leaves the output unchanged: kept
    // stays true, then stays false. So the earlier false for "two" was the untouched output, while
    // " 1 and more" really reads as true.
    for (const char* key : {"two", "minus", "word"}) {
        bool kept = true;
        EXPECT_TRUE(settings->getBool("s", key, kept)) << key;
        EXPECT_TRUE(kept) << key;
        kept = false;
        settings->getBool("s", key, kept);
        EXPECT_FALSE(kept) << key;
    }
    unsigned long ul = 99;
    // "0x10" reads as 0, so the unsigned-long getter does not read a hex prefix.
    EXPECT_TRUE(settings->getULong("s", "hex", ul));
    EXPECT_EQ(ul, 0u);
    std::string narrow;
    // The narrow getter keeps leading, inner and trailing spaces as stored.
    EXPECT_TRUE(settings->getString("s", "spaced", narrow));
    EXPECT_EQ(narrow, "  a b  c ");
    // Alpha and red 0 write a short text, which keeps the caller's alpha.
    settings->setColor("s", "green", cColor{0.0f, 1.0f, 0.0f, 0.0f});
    // A colour with zero alpha and zero red is written without its leading zero digits as 0xff00.
    // Reading that short form leaves the caller's alpha of 0.25 in place.
    EXPECT_EQ(stored("s", "green"), u"0xff00");
    cColor color{0.5f, 0.5f, 0.5f, 0.25f};
    EXPECT_TRUE(settings->getColor("s", "green", color));
    EXPECT_EQ(color, (cColor{0.0f, 1.0f, 0.0f, 0.25f}));
    int number = 3;
    // "true" is found as an int key but leaves the output at 3.
    EXPECT_TRUE(settings->getInt("s", "word", number));
    EXPECT_EQ(number, 3);
}

TEST_F(SettingsTest, NamesAreCaseSensitiveAndSortedByByte)
{
    open();
    // Section names are case-sensitive, so "graphics" and "Graphics" are separate. Sorting by byte
    // puts the uppercase names before "device" and "graphics".
    settings->setInt("graphics", "width", 800);
    settings->setInt("Graphics", "width", 1024);
    settings->setInt("device", "performance", 1);
    settings->setFloat("Sound", "Sound", 0.5f);
    int width = 0;
    settings->getInt("graphics", "width", width);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(settings->buildText(),
              u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><Graphics width=\"1024\" />"
              u"<Sound Sound=\"0.5\" /><device performance=\"1\" />"
              u"<graphics width=\"800\" /></main>");
}

TEST_F(SettingsTest, ReservedAndLineCharactersSurviveASave)
{
    open();
    const std::u16string tricky = u"a\"b<c&d>e\tf\ng\rh";
    settings->setWString("text", "value", tricky);
    // In attribute text, the quote, <, &, > and tab, newline and carriage return are written as
    // entities, so the exact text reads back after a restart.
    EXPECT_EQ(settings->buildText(),
              u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><text value=\""
              u"a&quot;b&lt;c&amp;d&gt;e&#9;f&#10;g&#13;h\" /></main>");
    restart();
    EXPECT_EQ(stored("text", "value"), tricky);
}

TEST_F(SettingsTest, TextThatXmlCannotHoldNeverSpoilsTheFile)
{
    open();
    // The control character and the lone surrogate are each written as U+FFFD. The section name
    // with a space and the key with a quote are refused, yet the writable key "kept" is still
    // saved.
    settings->setWString("text", "control", std::u16string(u"a\u0001b") + char16_t(0xD800) + u"c");
    settings->setInt("bad name", "x", 1);
    settings->setInt("good", "bad\"key", 2);
    settings->setInt("good", "kept", 3);
    settings.reset();
    // The save records exactly two problems.
    EXPECT_EQ(world.problems().size(), 2u);

    world.start();
    open();
    EXPECT_EQ(stored("text", "control"), u"a\uFFFDb\uFFFDc");
    int kept = 0;
    EXPECT_TRUE(settings->getInt("good", "kept", kept));
    EXPECT_EQ(kept, 3);
    // Loading the file written with those refusals adds no further problem.
    EXPECT_EQ(world.problems().size(), 2u);
}

TEST_F(SettingsTest, ElementsOfOneNameMergeLaterWinning)
{
    // A shipped file under any root name: the root's own attributes are ignored, and elements of
    // one name merge. The later width of 1024 wins, while the height of 600 from the first element
    // stays.
    world.writeData(kPath, "<?xml version=\"1.0\"?><anything ignored=\"1\">"
                           "<graphics width=\"800\" height=\"600\"/><Sound Music=\"1\"/>"
                           "<graphics width=\"1024\" fullscreen=\"1\"/></anything>");
    world.start();
    open();
    EXPECT_EQ(stored("graphics", "width"), u"1024");
    EXPECT_EQ(stored("graphics", "height"), u"600");
    EXPECT_EQ(stored("graphics", "fullscreen"), u"1");
    EXPECT_EQ(stored("Sound", "Music"), u"1");
    int ignored = 0;
    EXPECT_FALSE(settings->getInt("anything", "ignored", ignored));
}

TEST_F(SettingsTest, PerUserCopyHidesTheShippedOne)
{
    world.writeData(kPath, "<main><graphics width=\"960\" height=\"640\"/></main>");
    world.start();
    open();
    settings->setInt("graphics", "width", 1280);
    restart();
    // The per-user copy hides the shipped one. The height was never set, but it survives from the
    // shipped file through the load and the save.
    EXPECT_EQ(stored("graphics", "width"), u"1280");
    EXPECT_EQ(stored("graphics", "height"), u"640");
    // The shipped file is never rewritten.
    EXPECT_EQ(fileTest::readBytes(world.dataFolder() + kPath),
              "<main><graphics width=\"960\" height=\"640\"/></main>");
}

TEST_F(SettingsTest, DamagedPerUserFileWithoutShippedCopyGivesDefaultsAndIsKeptAside)
{
    struct sCase {
        const char* what;
        std::string bytes;
    };
    // A valid start cut off in the middle of an attribute name.
    const std::string truncated = "\xFF\xFE" + settingsTest::utf16Le("<?xml version=\"1.0\" "
                                                                     "encoding=\"UTF-16\"?><main>"
                                                                     "<graphics width=\"1024\" />"
                                                                     "<Sound Mu");
    const sCase cases[] = {
        {"truncated", settingsTest::enciphered(truncated)},
        {"plain garbage", "not xml at all \x01\x02"},
        {"enciphered garbage", settingsTest::enciphered("\x01\x02\x03 nothing")},
        {"only the enciphered-file tag", "SECF"},
        {"nothing at all", ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is stopped while the per-user file is replaced and then started again to pick
        // it up.
        world.stop();
        world.writeUser(kPath, c.bytes);
        world.start();
        const size_t problemsBefore = world.problems().size();
        open();
        int width = 7;
        EXPECT_FALSE(settings->getInt("graphics", "width", width));
        EXPECT_EQ(width, 7);
        const std::vector<std::string> problems = world.problems();
        // Each damaged file adds exactly two problems. The first is the reader's message, either
        // an empty file or an XML error. The second comes from the settings and names the copy
        // kept aside.
        ASSERT_EQ(problems.size(), problemsBefore + 2);
        // "SECF" alone and the empty file both decipher to nothing, which gives the empty-file
        // message.
        if (settingsTest::deciphered(c.bytes).empty())
            EXPECT_EQ(problems[problemsBefore], "(EE) File sys/settings.xml is empty.");
        else
            EXPECT_EQ(problems[problemsBefore].rfind("(EE) XML error", 0), 0u);
        EXPECT_EQ(problems.back(), "(EE) Settings file sys/settings.xml is damaged; the defaults "
                                   "are used; its content is kept in sys/settings.xml.damaged.");
        // The copy kept aside holds the deciphered content, not the raw bytes from disk.
        EXPECT_EQ(world.userContent("sys/settings.xml.damaged"), settingsTest::deciphered(c.bytes));

        // The next save writes a good file; the damaged copy stays.
        settings.reset();
        // The good file holds only the key added empty by the failed read.
        EXPECT_EQ(settingsTest::deciphered(world.userBytes(kPath)),
                  savedFile("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
                            "<graphics width=\"\" /></main>"));
        EXPECT_EQ(world.userContent("sys/settings.xml.damaged"), settingsTest::deciphered(c.bytes));
    }
}

// The shipped settings stand in for a damaged per-user file, and the code's
// defaults (the getter's output) for what the shipped file lacks; the next
// save keeps the shipped values rather than empty ones.
TEST_F(SettingsTest, DamagedPerUserFileFallsBackToTheShippedSettings)
{
    const std::string shipped = R"(<main><graphics fullscreen="0" width="960" height="640"/>)"
                                R"(<Sound Music="0.7"/></main>)";
    const std::string cases[] = {settingsTest::enciphered("<main><graphics width="), "SECF", ""};
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged);
        // The previous round's service is destroyed, which saves, before this round's files are
        // replaced.
        settings.reset();
        world.stop();
        world.writeData(kPath, shipped);
        world.writeUser(kPath, damaged);
        world.start();
        open();
        int width = 0;
        EXPECT_TRUE(settings->getInt("graphics", "width", width));
        EXPECT_EQ(width, 960);
        float music = 1.0f;
        EXPECT_TRUE(settings->getFloat("Sound", "Music", music));
        EXPECT_FLOAT_EQ(music, 0.7f);
        unsigned sprites = 1024;
        // A key missing from the shipped file returns false and leaves the caller's value as it
        // was.
        EXPECT_FALSE(settings->getUInt("graphics", "reserve_sprite_count", sprites));
        EXPECT_EQ(sprites, 1024u);
        EXPECT_EQ(world.problems().back(),
                  "(EE) Settings file sys/settings.xml is damaged; the shipped settings are used; "
                  "its content is kept in sys/settings.xml.damaged.");
        settings.reset();
        const std::string saved = settingsTest::deciphered(world.userBytes(kPath));
        // The save keeps the shipped height and music values rather than writing them empty.
        EXPECT_NE(saved.find(settingsTest::utf16Le("height=\"640\" ")), std::string::npos);
        EXPECT_NE(saved.find(settingsTest::utf16Le("Music=\"0.7")), std::string::npos);
    }

    // A shipped file damaged as well leaves the defaults.
    world.stop();
    // The shipped file is cut short and the per-user file is empty, so neither can be read.
    world.writeData(kPath, "<main><graphics width=");
    world.writeUser(kPath, "");
    world.start();
    open();
    int width = 5;
    EXPECT_FALSE(settings->getInt("graphics", "width", width));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(world.problems().back(),
              "(EE) Settings file sys/settings.xml is damaged; the defaults are used; its content "
              "is kept in sys/settings.xml.damaged.");
}

TEST_F(SettingsTest, AMutatedFileReadsAsItSaysOrIsSetAsideAsDamaged)
{
    open();
    settings->setInt("graphics", "width", 1024);
    settings->setWString("text", "v", u"a&b\"c");
    settings->setFloat("Sound", "Music", 0.25f);
    settings.reset();
    const std::string good = world.userBytes(kPath);
    // A fixed seed makes all 200 mutation rounds repeat the same way on every run.
    fileTest::cTestRandom random(20240607);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = good;
        // Between one and eight edits per round. In about one edit out of four the bytes are
        // truncated at a random point; otherwise one byte is overwritten with a random value.
        const uint32_t edits = 1 + random.below(8);
        for (uint32_t e = 0; e < edits; ++e) {
            const size_t at = random.below(static_cast<uint32_t>(bytes.size()));
            if (random.below(4) == 0)
                bytes.resize(at);
            else if (!bytes.empty())
                bytes[at] = static_cast<char>(random.below(256));
        }
        world.stop();
        world.writeUser(kPath, bytes);
        world.start();
        const size_t problemsBefore = world.problems().size();
        open();
        int width = 0;
        settings->getInt("graphics", "width", width);
        settings.reset();

        // What the mutated file says, read the way the game reads a file.
        const std::string content = settingsTest::deciphered(bytes);
        Engine::cXML document;
        std::string error;
        document.load(content, error);
        // The test's own rule for damage: the reader reports an error, or the document has neither
        // children nor attributes.
        const bool damaged =
            !error.empty() || (document.children().empty() && document.getAttributes().empty());
        SCOPED_TRACE("round " + std::to_string(round) + (damaged ? ", damaged: " + error : ""));
        const std::vector<std::string> problems = world.problems();
        if (damaged) {
            // No shipped settings here: the defaults, and the file kept aside.
            EXPECT_EQ(width, 0);
            ASSERT_GT(problems.size(), problemsBefore);
            EXPECT_NE(problems.back().find("is damaged; the defaults are used"), std::string::npos)
                << problems.back();
            EXPECT_EQ(world.userContent("sys/settings.xml.damaged"), content);
        } else {
            int expected = 0;
            const Engine::cXML* graphics = nullptr;
            // For a readable file, the expected width is what the reader finds in graphics/width,
            // converted the same way; it stays 0 when the element or attribute is missing.
            if (document.getChild("graphics", graphics) && graphics != nullptr)
                fromWString(expected, graphics->getAttribute("width"));
            EXPECT_EQ(width, expected);
            for (size_t i = problemsBefore; i < problems.size(); ++i)
                EXPECT_EQ(problems[i].find("damaged"), std::string::npos) << problems[i];
        }
        // Whatever was read, the save wrote a file that reads back alike.
        world.stop();
        world.start();
        const size_t problemsAfterSave = world.problems().size();
        open();
        int again = 0;
        settings->getInt("graphics", "width", again);
        EXPECT_EQ(again, width);
        const std::vector<std::string> reread = world.problems();
        for (size_t i = problemsAfterSave; i < reread.size(); ++i)
            EXPECT_EQ(reread[i].find("damaged"), std::string::npos) << reread[i];
        settings.reset();
        // Removing the copy kept aside lets the next round's check see only its own copy.
        std::filesystem::remove(std::filesystem::path(world.userFolder()) /
                                "sys/settings.xml.damaged");
    }
}

TEST_F(SettingsTest, FailedSavesKeepTheOldFileAndNeverThrow)
{
    open();
    // Twenty thousand UTF-16 characters take about 40000 bytes, so the next save cannot fit under
    // the 8 KiB limit.
    settings->setWString("text", "big", std::u16string(20000, u'x'));
    settings->save();
    const std::string before = world.userBytes(kPath);
    settings->setInt("graphics", "width", 1);
    {
        // A disk that fills up after 8 KiB.
        fileTest::cFileSizeLimit limit(8 * 1024);
        settings->save();
    }
    // The failed save leaves the previous file exactly as it was.
    EXPECT_EQ(world.userBytes(kPath), before);

    // A folder that cannot be made: "sys" is a file. The save in the
    // destructor must log, not end the program.
    settings.reset();
    world.stop();
    std::filesystem::remove_all(world.userFolder());
    // With a file named "sys" in its way, the folder cannot be created, so the destructor's save
    // must fail.
    world.writeUser("sys", "a file");
    world.start();
    open();
    settings->setInt("graphics", "width", 2);
    EXPECT_NO_THROW(settings.reset());
    const std::vector<std::string> problems = world.problems();
    ASSERT_FALSE(problems.empty());
    // The failure is logged with the "(EE) Settings not written to" message instead of being
    // thrown.
    EXPECT_EQ(problems.back().rfind("(EE) Settings not written to sys/settings.xml", 0), 0u)
        << problems.back();
}

TEST_F(SettingsTest, SecondInstanceIsRefused)
{
    open();
    try {
        // A second service is refused with the C-string exception "Object already exist.", and the
        // first stays the registered instance.
        cSettings second(kPath);
        FAIL() << "a second settings service was made";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Object already exist.");
    }
    EXPECT_EQ(iSettings::instance(), settings.get());
    settings.reset();
    // Destroying the service clears the instance pointer.
    EXPECT_EQ(iSettings::instance(), nullptr);
}
