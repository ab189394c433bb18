// Writing documents as XML text and saving them: the exact layout, escaping, text
// content, and that whatever is written reads back to the same tree.
#include "support/xml/XMLTestSupport.h"

using Engine::cXML;
using xmltest::child;
using xmltest::parseText;

namespace
{

// Writes with indent 0 and "root" as the element name, which the expected texts below show as the
// outer element.
std::string written(const cXML& doc)
{
    std::string out;
    doc.write(out, 0, "root");
    return out;
}

std::unique_ptr<cXML> reread(const cXML& doc)
{
    return parseText(written(doc));
}

} // namespace

TEST(XMLWriter, LayoutIsIndentedWithOneLineFeedPerLine)
{
    cXML doc;
    doc.getAttributes().emplace("a", u"1");
    doc.addChild("x")->getAttributes().emplace("b", u"2");
    // Each level indents by four spaces, elements with no children or text close themselves, and
    // every line ends with one line feed.
    EXPECT_EQ(written(doc), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<root a=\"1\">\n"
                            "    <x b=\"2\"/>\n"
                            "</root>\n");
}

TEST(XMLWriter, ElementTextIsWritten)
{
    cXML doc;
    doc.addChild("leaf")->setValue(u"t");
    cXML* mixed = doc.addChild("mixed");
    mixed->setValue(u"before");
    mixed->addChild("i")->setValue(u"1");
    // Text-only elements stay on one line. Once an element has text, its children are written
    // inline right after the text, with no line breaks or indentation.
    EXPECT_EQ(written(doc), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<root>\n"
                            "    <leaf>t</leaf>\n"
                            "    <mixed>before<i>1</i></mixed>\n"
                            "</root>\n");
}

TEST(XMLWriter, ValuesAreEscapedAndNonBmpIsRealUtf8)
{
    cXML doc;
    doc.getAttributes().emplace("v", u"\"<&>'\U0001F600");
    doc.setValue(u"a<b&c\U0001F600");
    const std::string text = written(doc);
    EXPECT_NE(text.find("v=\"&quot;&lt;&amp;&gt;&apos;\xF0\x9F\x98\x80\""), std::string::npos);
    EXPECT_NE(text.find(">a&lt;b&amp;c\xF0\x9F\x98\x80</root>"), std::string::npos);
    // Characters outside the BMP appear as four-byte UTF-8, never as separately encoded surrogate
    // halves, whose three-byte form would begin with 0xED 0xA0.
    EXPECT_EQ(text.find("\xED\xA0"), std::string::npos);
}

TEST(XMLWriter, WhatIsWrittenReadsBack)
{
    // Covers escaped attributes, non-ASCII text and names, mixed content, tabs and line breaks
    // given as character references, whitespace-only elements, and "]]>" in both text and an
    // attribute.
    const char* documents[] = {
        R"(<r a="1" b="&lt;&gt;&amp;&quot;&apos;"><u hp="3"><gun r="5"/><gun r="6">t</gun></u><v/></r>)",
        "<r>\xF0\x9F\x98\x80 \xC3\xA9<t v=\"\xF0\x9F\x98\x80\">&lt;x&gt; &amp; \"q\" 'a'</t></r>",
        "<r>hello<a/>world<b>x<c/>y</b>  </r>",
        "<r><t v=\"tab&#9;lf&#10;cr&#13;\">line\r\nnext&#13;\tend</t></r>",
        "<r><t>  spaced  </t><e></e><w> </w></r>",
        "<r \xC3\xA9t\xC3\xA9=\"1\"><\xD0\xB4\xD0\xB0>x</\xD0\xB4\xD0\xB0></r>",
        "<r><x>]]&gt;</x><y a=\"]]>\"/></r>",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        const auto doc = parseText(text);
        const auto back = reread(*doc);
        EXPECT_TRUE(xmltest::sameTree(*back, *doc)) << written(*doc);
        // Writing the copy again gives the same bytes: the form is stable.
        EXPECT_EQ(written(*back), written(*doc));
    }
}

TEST(XMLWriter, IndentationTextOfParentsComesBackAsWhitespace)
{
    // The tabs and line feeds around the children are the root's own text.
    const auto doc = parseText("<r>\n\t\t<a/>\n\t\t<b>keep</b>\n</r>");
    const auto back = reread(*doc);
    EXPECT_TRUE(xmltest::sameTree(*back, *doc, false));
    EXPECT_EQ(child(*back, "b")->value(), u"keep");
    // After the round trip the root's text holds only spaces and line feeds; the tabs of the
    // source are gone.
    EXPECT_EQ(back->value().find_first_not_of(u" \n"), std::u16string::npos);
}

TEST(XMLWriter, CharactersXmlCannotCarryBecomeReplacementCharacters)
{
    cXML doc;
    // A control character, the noncharacter U+FFFE, a lone high surrogate and NUL each come back
    // as U+FFFD.
    doc.getAttributes().emplace("v", std::u16string(u"a\u0001b\uFFFEc") + u'\xD800');
    doc.setValue(std::u16string(u"x\u0000y", 3));
    const auto back = reread(doc);
    EXPECT_EQ(back->getAttribute("v"), u"a\uFFFDb\uFFFDc\uFFFD");
    EXPECT_EQ(back->value(), u"x\uFFFDy");
}

TEST(XMLWriter, InvalidNamesAreWrittenSafely)
{
    cXML doc;
    // "a b" contains a space, and "x=\"1\" y" would add a second attribute y; both are left out
    // with a warning. "1st" and the empty name are written as "_1st" and "_".
    doc.getAttributes().emplace("a b", u"1");
    doc.getAttributes().emplace("a_b", u"2");
    doc.getAttributes().emplace("x=\"1\" y", u"3");
    doc.addChild("1st")->setValue(u"c");
    doc.addChild("");
    doc.addChild("ok")->getAttributes().emplace("z", u"4");

    const xmltest::cDiagnostics log;
    const std::string text = written(doc);
    std::string error;
    const auto back = parseText(text, &error);
    // The written text must parse without error despite the bad names.
    EXPECT_TRUE(error.empty()) << error << "\n" << text;
    EXPECT_TRUE(log.contains("(WW) XML name \"a b\""));
    EXPECT_TRUE(log.contains("left out"));
    EXPECT_EQ(back->getAttribute("a_b"), u"2");
    EXPECT_EQ(back->getAttributes().count("y"), 0u);
    EXPECT_EQ(child(*back, "_1st")->value(), u"c");
    EXPECT_EQ(back->countChildren("_"), 1u);
    EXPECT_EQ(child(*back, "ok")->getAttribute("z"), u"4");
}

class XMLSave : public ::testing::Test
{
  protected:
    // The hook is set through the class rather than an object, so it is cleared after each test to
    // keep later saves from calling a finished test's lambda.
    void TearDown() override { cXML::setDetachHook(nullptr); }
    xmltest::cTempFolder m_folder;
};

TEST_F(XMLSave, SavedDocumentLoadsBackAndReplacesTheOldFile)
{
    const std::string path = m_folder.file("events.xml");
    // A longer existing file shows that the save replaces it completely rather than writing over
    // its start.
    xmltest::writeFile(path, std::string(500, 'x'));
    std::vector<std::string> detached;
    cXML::setDetachHook([&](const std::string& p) { detached.push_back(p); });

    cXML doc;
    cXML* event = doc.addChild("event");
    event->getAttributes().emplace("name", u"win \U0001F600 <&>");
    event->setValue(u"note");
    EXPECT_TRUE(doc.save(path, false));

    // One save passes the target path to the hook twice.
    EXPECT_EQ(detached, (std::vector<std::string>{path, path}));
    EXPECT_EQ(xmltest::readFile(path), written(doc));
    // No ".tmp" file is left beside the target after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const cXML loaded(path);
    EXPECT_TRUE(Engine::getLogText().empty()) << Engine::getLogText();
    EXPECT_TRUE(xmltest::sameTree(loaded, doc));
}

TEST_F(XMLSave, SaveIntoAMissingFolderFailsAndSaysSo)
{
    const xmltest::cDiagnostics log;
    cXML doc;
    // The path needs two folders that do not exist. save returns false and logs an error.
    EXPECT_FALSE(doc.save(m_folder.file("no/such/folder.xml")));
    EXPECT_TRUE(log.contains("(EE) Cannot create file"));
}
