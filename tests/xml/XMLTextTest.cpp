// Entity escaping, the byte-order-aware conversions and whole-text saves.
#include "support/xml/XMLTestSupport.h"

#include "xml/XMLText.h"

TEST(XMLText, EscapeAndUnescapeAreInverse)
{
    const std::string plain = "a<b & \"c\" 'd' e>";
    const std::string escaped = Engine::escapeXml(plain);
    // All five of < > & " ' are escaped.
    EXPECT_EQ(escaped, "a&lt;b &amp; &quot;c&quot; &apos;d&apos; e&gt;");
    EXPECT_EQ(Engine::unescapeXml(escaped), plain);
    // The escaped form of an entity comes back as the entity, not its character.
    EXPECT_EQ(Engine::unescapeXml(Engine::escapeXml("&lt;")), "&lt;");
    EXPECT_EQ(Engine::unescapeXml("&amp;lt;"), "&lt;");
    EXPECT_EQ(Engine::unescapeXmlW(u"&quot;\U0001F600&amp;amp;&gt;"), u"\"\U0001F600&amp;>");
}

TEST(XMLText, ReplaceAllSearchesOnAfterEachReplacement)
{
    std::u16string text = u"aaa";
    // Search resumes after the inserted text, so replacing "a" with "aa" turns three letters into
    // six instead of looping. An empty pattern changes nothing.
    Engine::replaceAll(text, u"a", u"aa");
    EXPECT_EQ(text, u"aaaaaa");
    Engine::replaceAll(text, u"", u"x");
    EXPECT_EQ(text, u"aaaaaa");
    std::u16string sentence = u"one two one";
    Engine::replaceAll(sentence, u"one", u"1");
    EXPECT_EQ(sentence, u"1 two 1");
}

TEST(XMLText, Utf8ToUtf16)
{
    struct sCase {
        std::string bytes;
        std::u16string wide;
    };
    // A leading byte order mark is dropped once, but a second one stays as U+FEFF. A lone lead
    // byte 0xC3 becomes U+FFFD, and a four-byte sequence becomes a surrogate pair.
    const sCase cases[] = {
        {"\xEF\xBB\xBF"
         "A",
         u"A"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xC3", u"\uFFFD"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "b",
         u"\uFEFF"
         "b"},
        {"", u""},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(Engine::utf8ToUtf16(c.bytes.data(), c.bytes.size()), c.wide) << c.bytes;
}

TEST(XMLText, Utf16ToUtf8)
{
    // The NUL unit between the euro sign and the surrogate pair adds no byte: the expected output
    // is exactly these nine bytes.
    const std::u16string text = std::u16string(u"\u00E9\u20AC", 2) + u'\0' + u"\U0001F600";
    EXPECT_EQ(Engine::utf16ToUtf8(text.data(), text.size()),
              "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(XMLText, SavesWriteTheWholeTextAndCountBytes)
{
    const xmltest::cTempFolder folder;
    const std::string narrow = folder.file("p.xml");
    // The return is the byte count. The shorter second save replaces the whole file rather than
    // overwriting only its start.
    EXPECT_EQ(Engine::saveText(narrow, "<props/>"), 8);
    EXPECT_EQ(xmltest::readFile(narrow), "<props/>");
    EXPECT_EQ(Engine::saveText(narrow, "x"), 1);
    EXPECT_EQ(xmltest::readFile(narrow), "x");

    const std::string wide = folder.file("settings.xml");
    // Wide saves write the FF FE mark followed by UTF-16 little-endian units: 2 plus 2 times 2
    // bytes gives 6.
    EXPECT_EQ(Engine::saveWideText(wide, u"ab"), 6);
    EXPECT_EQ(xmltest::readFile(wide), std::string("\xFF\xFE"
                                                   "a\0b\0",
                                                   6));

    // A path whose folder does not exist returns -1.
    EXPECT_EQ(Engine::saveText(folder.file("missing/x.xml"), "x"), -1);
}

TEST(XMLText, SavedWideSettingsParseBack)
{
    const xmltest::cTempFolder folder;
    const std::string path = folder.file("settings.xml");
    Engine::saveWideText(path,
                         u"<settings><graphics width=\"960\" name=\"\U0001F600\"/></settings>");
    // The file constructor reads the marked UTF-16 file, including the surrogate pair in the name
    // attribute.
    const Engine::cXML doc(path);
    EXPECT_EQ(xmltest::child(doc, "graphics")->getAttribute("width"), u"960");
    EXPECT_EQ(xmltest::child(doc, "graphics")->getAttribute("name"), u"\U0001F600");
}
