// The constants service: getters with and without defaults over a constants
// file in a temporary data folder, missing keys, empty and unreadable texts,
// a missing or damaged file, and that nothing is ever written.
#include "logic/Constants.h"
#include "support/logic/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using settingsTest::cWorld;

namespace
{

// The same relative path is written into the data folder and then checked for in the user folder.
constexpr const char* kPath = "sys/constants.xml";

class ConstantsTest : public ::testing::Test
{
  protected:
    cWorld world;
    // Only one cConstants may exist at a time (see SecondInstanceIsRefused), so tests hold it in a
    // unique_ptr that can be reset.
    std::unique_ptr<cConstants> constants;

    // The file is written before the world starts and the service is built last, so the
    // constructor reads content that is already in place.
    void open(const std::string& content)
    {
        world.writeData(kPath, content);
        world.start();
        constants = std::make_unique<cConstants>(kPath);
    }
};

} // namespace

TEST_F(ConstantsTest, GettersWithoutDefaultReadStoredTexts)
{
    // The entity &amp; is decoded into "&". back_color has eight hex digits and so sets alpha.
    // sys_font_color has six, which the next check shows leaves the starting alpha of 0.5.
    open("<?xml version=\"1.0\"?><constants>"
         "<game window_title=\"Zirudorave &amp; Co\" profiles=\"my profiles\"/>"
         "<graphics back_color=\"0xff102030\" sys_font_color=\"ffffff\"/>"
         "<lights0 light_0_direction=\"-0.4 -1 0.6\"/></constants>");
    std::u16string title;
    EXPECT_TRUE(constants->getWString("game", "window_title", title));
    EXPECT_EQ(title, u"Zirudorave & Co");
    std::string profiles;
    EXPECT_TRUE(constants->getString("game", "profiles", profiles));
    EXPECT_EQ(profiles, "my profiles");
    cColor back;
    EXPECT_TRUE(constants->getColor("graphics", "back_color", back));
    EXPECT_EQ(back.toArgb(), 0xff102030u);
    cColor font{0, 0, 0, 0.5f};
    EXPECT_TRUE(constants->getColor("graphics", "sys_font_color", font));
    EXPECT_EQ(font, (cColor{1, 1, 1, 0.5f}));
    cVector3 direction;
    EXPECT_TRUE(constants->getVector3("lights0", "light_0_direction", direction));
    EXPECT_EQ(direction, (cVector3{-0.4f, -1.0f, 0.6f}));

    // Missing: output kept, false; then found empty.
    std::u16string missing = u"keep";
    // The getter without a default returns false and leaves the output alone, yet it stores an
    // empty text under the key. The repeated call therefore finds the key and returns true with an
    // empty result. For the vector, that empty text reads nothing, so the vector keeps 1, 2, 3.
    EXPECT_FALSE(constants->getWString("game", "nothing", missing));
    EXPECT_EQ(missing, u"keep");
    EXPECT_TRUE(constants->getWString("game", "nothing", missing));
    EXPECT_EQ(missing, u"");
    cVector3 vector{1, 2, 3};
    EXPECT_FALSE(constants->getVector3("none", "v", vector));
    EXPECT_TRUE(constants->getVector3("none", "v", vector));
    EXPECT_EQ(vector, (cVector3{1, 2, 3}));
}

TEST_F(ConstantsTest, MissingKeyStoresTheDefaultsText)
{
    open("<constants><game DumpStrings=\"0\"/></constants>");
    int count = 0;
    // The default 15 is stored as text. The second call finds "15", so the default 99 is ignored.
    EXPECT_FALSE(constants->getInt("lightConfig", "count", count, 15));
    EXPECT_EQ(count, 15);
    count = 0;
    EXPECT_TRUE(constants->getInt("lightConfig", "count", count, 99));
    EXPECT_EQ(count, 15);

    float f = 0;
    // The float default is stored with six significant digits, so 0.123456789 becomes "0.123457".
    // The output receives that stored text read back, not the exact default.
    EXPECT_FALSE(constants->getFloat("t", "f", f, 0.123456789f));
    EXPECT_EQ(f, 0.123457f);
    std::u16string text;
    constants->getWString("t", "f", text);
    EXPECT_EQ(text, u"0.123457");

    unsigned long ul = 0;
    EXPECT_FALSE(constants->getULong("t", "ul", ul, 4000000000ul));
    EXPECT_EQ(ul, 4000000000ul);
    long l = 0;
    EXPECT_FALSE(constants->getLong("t", "l", l, -5l));
    EXPECT_EQ(l, -5);
    unsigned u = 0;
    EXPECT_FALSE(constants->getUInt("t", "u", u, 7u));
    EXPECT_EQ(u, 7u);
    bool b = true;
    // A bool default is stored as "0" or "1", as the text read back below shows.
    EXPECT_FALSE(constants->getBool("game", "missing", b, false));
    EXPECT_FALSE(b);
    constants->getWString("game", "missing", text);
    EXPECT_EQ(text, u"0");
}

TEST_F(ConstantsTest, PresentTextWinsOverTheDefaultEvenWhenUnreadable)
{
    open("<constants><c empty=\"\" two=\"2\" one=\"1\" hex=\"0x10\" word=\"abc\" "
         "number=\"42\"/></constants>");
    struct sCase {
        const char* key;
        int expected;
    };
    // A present key returns true and uses its own text even when that text does not parse. The
    // default neither replaces the output nor is stored, so "" and "abc" leave -1.
    for (const sCase c : {sCase{"empty", -1}, sCase{"word", -1}, sCase{"number", 42}}) {
        int value = -1;
        EXPECT_TRUE(constants->getInt("c", c.key, value, 1000)) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
    }
    bool b = false;
    EXPECT_TRUE(constants->getBool("c", "two", b, true));
    EXPECT_FALSE(b);
    EXPECT_TRUE(constants->getBool("c", "one", b, false));
    EXPECT_TRUE(b);
    unsigned long ul = 99;
    EXPECT_TRUE(constants->getULong("c", "hex", ul, 5));
    EXPECT_EQ(ul, 0u);
    float f = 3.5f;
    EXPECT_TRUE(constants->getFloat("c", "empty", f, 1.0f));
    EXPECT_EQ(f, 3.5f);
}

TEST_F(ConstantsTest, MissingFileGivesDefaultsAndNothingIsWritten)
{
    // The world starts with no constants file at all.
    world.start();
    constants = std::make_unique<cConstants>(kPath);
    int value = 0;
    EXPECT_FALSE(constants->getInt("Time", "MaxFps", value, 60));
    EXPECT_EQ(value, 60);
    constants.reset();
    // Reading defaults from a missing file writes nothing to the user folder and reports no
    // problem.
    EXPECT_FALSE(world.userFileExists(kPath));
    EXPECT_TRUE(world.problems().empty());
}

TEST_F(ConstantsTest, DamagedFileKeepsWhatCameBeforeTheFaultAndSaysSo)
{
    // The text is cut off inside an attribute. Entries read before the fault stay available, and
    // the cut-off key counts as missing.
    open("<constants><game profiles=\"p\"/><Time MinFps=\"15\"/><graphics show_fps=\"1");
    std::string profiles;
    EXPECT_TRUE(constants->getString("game", "profiles", profiles));
    EXPECT_EQ(profiles, "p");
    bool fps = false;
    EXPECT_FALSE(constants->getBool("graphics", "show_fps", fps, false));
    const std::vector<std::string> problems = world.problems();
    // The reader's own line with the fault, then what it means for the game.
    ASSERT_EQ(problems.size(), 2u);
    // rfind with start 0 returns 0 only when the line begins with the given text, so this is a
    // prefix test.
    EXPECT_EQ(problems[0].rfind("(EE) XML error", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("(EE) Constants file sys/constants.xml is damaged", 0), 0u)
        << problems[1];
}

TEST_F(ConstantsTest, SecondInstanceIsRefused)
{
    open("<constants/>");
    // The constructor refuses with a thrown const char*, and the first instance stays the
    // registered one.
    EXPECT_THROW(cConstants second(kPath), const char*);
    EXPECT_EQ(iConstants::instance(), constants.get());
}
