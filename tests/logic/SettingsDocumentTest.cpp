// Escaping for the XML that the settings and the string dump write, and the
// names they accept: every written text must read back through the XML reader
// to exactly what was written, or the whole file is lost.
#include "logic/SettingsDocument.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

std::u16string attribute(std::u16string_view value)
{
    std::u16string out;
    appendAttributeText(out, value);
    return out;
}

std::u16string characterData(std::u16string_view text)
{
    std::u16string out;
    appendCharacterData(out, text);
    return out;
}

// Parses a UTF-16 document the way the game reads its own files.
bool parses(const std::u16string& text, cXML& document)
{
    const std::string bytes = "\xFF\xFE" + utf16LeBytes(text);
    std::string error;
    return document.load(bytes, error) && error.empty();
}

} // namespace

TEST(SettingsDocument, EscapesForAttributesAndCharacterData)
{
    struct sCase {
        std::u16string text;
        std::u16string asAttribute;
        std::u16string asCharacterData;
        // What a reader gets back: the text with unusable characters replaced.
        std::u16string readsBack;
    };
    const std::u16string controls(u"x\u0000y\u001Fz", 5);
    const std::u16string surrogates{0xD800, u'a', 0xDC00, 0xFFFE, 0xFFFF};
    const std::u16string replaced = u"\uFFFDa\uFFFD\uFFFD\uFFFD";
    const sCase cases[] = {
        {u"plain words", u"plain words", u"plain words", u"plain words"},
        {u"a&b<c>d\"e'f", u"a&amp;b&lt;c&gt;d&quot;e&apos;f", u"a&amp;b&lt;c&gt;d&quot;e&apos;f",
         u"a&b<c>d\"e'f"},
        {u"]]>", u"]]&gt;", u"]]&gt;", u"]]>"},
        {u"t\tl\nr\r", u"t&#9;l&#10;r&#13;", u"t\tl\nr&#13;", u"t\tl\nr\r"},
        {u"%s %d %n", u"%s %d %n", u"%s %d %n", u"%s %d %n"},
        {u"\u4e16\U0001F600", u"\u4e16\U0001F600", u"\u4e16\U0001F600", u"\u4e16\U0001F600"},
        {controls, u"x\uFFFDy\uFFFDz", u"x\uFFFDy\uFFFDz", u"x\uFFFDy\uFFFDz"},
        {surrogates, replaced, replaced, replaced},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(utf16LeBytes(c.text)));
        EXPECT_EQ(attribute(c.text), c.asAttribute);
        EXPECT_EQ(characterData(c.text), c.asCharacterData);

        cXML document;
        ASSERT_TRUE(parses(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"" +
                               attribute(c.text) + u"\"><t>" + characterData(c.text) + u"</t></r>",
                           document));
        EXPECT_EQ(document.getAttribute("a"), c.readsBack);
        const cXML* t = nullptr;
        ASSERT_TRUE(document.getChild("t", t));
        EXPECT_EQ(t->value(), c.readsBack);
    }
}

TEST(SettingsDocument, WritableNames)
{
    for (const char* name : {"graphics", "Sound", "_x", "a1", "light_0_type", "a-b.c", "ns:key"})
        EXPECT_TRUE(isWritableName(name)) << name;
    for (const char* name : {"", "1a", "-a", ".a", "a b", "a\"b", "a<b", "a=b", "caf\xC3\xA9"})
        EXPECT_FALSE(isWritableName(name)) << name;
}

TEST(SettingsDocument, Utf16LittleEndianBytes)
{
    EXPECT_EQ(utf16LeBytes(u"A\u00E9\u4e16"), std::string("A\0\xE9\0\x16\x4e", 6));
    EXPECT_EQ(utf16LeBytes(u""), "");
}
