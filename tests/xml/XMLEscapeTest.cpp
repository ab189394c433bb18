// The one XML escaping of every writer: the same entities in UTF-8 and UTF-16,
// tabs and line feeds kept in element text, characters XML cannot hold replaced.
#include "xml/XMLEscape.h"

#include "TextConversions.h"

#include <gtest/gtest.h>

namespace
{

struct sEscapeCase {
    std::u16string text;
    Engine::eXmlEscape where;
    std::u16string escaped;
};

// Attribute and Text differ only in tab and line feed: element text keeps them, attributes turn
// them into character references. A carriage return is referenced in both. Control characters,
// U+FFFE and U+FFFF become U+FFFD, and other characters, supplementary ones included, pass
// through.
const sEscapeCase kEscapeCases[] = {
    {u"a<b & \"c\" 'd' e>", Engine::eXmlEscape::Attribute,
     u"a&lt;b &amp; &quot;c&quot; &apos;d&apos; e&gt;"},
    {u"a<b & \"c\" 'd' e>", Engine::eXmlEscape::Text,
     u"a&lt;b &amp; &quot;c&quot; &apos;d&apos; e&gt;"},
    {u"1\t2\n3\r4", Engine::eXmlEscape::Attribute, u"1&#9;2&#10;3&#13;4"},
    {u"1\t2\n3\r4", Engine::eXmlEscape::Text, u"1\t2\n3&#13;4"},
    {u"]]>", Engine::eXmlEscape::Text, u"]]&gt;"},
    {u"bell\u0007 nul\u0001", Engine::eXmlEscape::Attribute, u"bell\uFFFD nul\uFFFD"},
    {u"x\uFFFEy\uFFFFz", Engine::eXmlEscape::Text, u"x\uFFFDy\uFFFDz"},
    {u"\u041C\u0438\u0440 \U0001F600", Engine::eXmlEscape::Attribute,
     u"\u041C\u0438\u0440 \U0001F600"},
};

} // namespace

TEST(XMLEscape, BothEncodingsGiveTheSameEntities)
{
    for (const sEscapeCase& c : kEscapeCases) {
        std::u16string wide;
        Engine::appendXmlEscaped(wide, c.text, c.where);
        // The UTF-16 appender and the UTF-8 function on the converted text must both give the
        // expected entities, so the two writers cannot drift apart.
        EXPECT_EQ(wide, c.escaped) << Engine::wideToUtf8(c.text);
        EXPECT_EQ(Engine::escapeXml(Engine::wideToUtf8(c.text), c.where),
                  Engine::wideToUtf8(c.escaped))
            << Engine::wideToUtf8(c.text);
    }
}

TEST(XMLEscape, LoneSurrogatesAreReplacedInWideText)
{
    // Unpaired high and low surrogates each become one U+FFFD. A real pair, as in the last case
    // above, is kept.
    const std::u16string lone = {u'a', static_cast<char16_t>(0xD800), u'b',
                                 static_cast<char16_t>(0xDC00)};
    std::u16string out;
    Engine::appendXmlEscaped(out, lone, Engine::eXmlEscape::Text);
    EXPECT_EQ(out, u"a\uFFFDb\uFFFD");
}
