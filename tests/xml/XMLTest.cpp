// The node's read interface: children, attributes, typed getters and iteration.
#include "support/xml/XMLTestSupport.h"

#include "TextConversions.h"

using Engine::cXML;
using xmltest::child;
using xmltest::parseText;

TEST(XMLNode, RootAttributesBecomeTheDocumentsOwn)
{
    // The attributes of the root element land on the returned document itself, which has no
    // children here.
    const auto doc = parseText(R"(<r x="1"/>)");
    EXPECT_EQ(doc->getAttributeCount(), 1u);
    EXPECT_EQ(doc->getAttribute("x"), u"1");
    EXPECT_EQ(doc->getChildCount(), 0u);
    EXPECT_TRUE(doc->value().empty());
    EXPECT_EQ(doc->getType(), Engine::RESOURCE_XML);
}

TEST(XMLNode, ChildrenKeepDocumentOrderWithinANameAndSortByName)
{
    const auto doc = parseText("<r><i>1</i><b/><i>2</i></r>");

    Engine::tXMLNodeList items;
    // getChildren returns how many it found and lists them in document order.
    EXPECT_EQ(doc->getChildren("i", items), 2);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->value(), u"1");
    EXPECT_EQ(items[1]->value(), u"2");

    // Children iterate sorted by name, so "b" comes before both "i" elements even though it sits
    // between them in the text.
    auto cursor = doc->childrenBegin();
    EXPECT_EQ(cursor->first, "b");
    EXPECT_EQ((++cursor)->second->value(), u"1");

    cXML* at = nullptr;
    std::string name;
    // The index runs over the sorted children: b at 0, then the two i at 1 and 2. So index 2 is
    // the second i, and index 3 is past the end and returns false.
    ASSERT_TRUE(doc->getChildAt(2, at, &name));
    EXPECT_EQ(name, "i");
    EXPECT_EQ(at, items[1]);
    EXPECT_FALSE(doc->getChildAt(3, at));
    EXPECT_EQ(doc->countChildren("i"), 2u);
    EXPECT_EQ(doc->getNumChildren(), 3u);
}

TEST(XMLNode, NamesOrderByteByByteWithPrefixesFirst)
{
    // Names compare as raw bytes. "B" (0x42) sorts before "a" (0x61), "a" comes before "ab" as its
    // prefix, and the two-byte UTF-8 name starting with 0xC3 comes after every ASCII name.
    const auto doc = parseText(R"(<r ab="1" a="2" B="3" )"
                               "\xC3\xA9"
                               R"(="4"><zz/><z/><Z/></r>)");
    std::vector<std::string> attributes;
    for (auto it = doc->attributesBegin(); it != doc->getAttributes().end(); ++it)
        attributes.push_back(it->first);
    EXPECT_EQ(attributes, (std::vector<std::string>{"B", "a", "ab", "\xC3\xA9"}));
    std::vector<std::string> children;
    auto cursor = doc->childrenBegin();
    for (unsigned i = 0; i < doc->getChildCount(); ++i, ++cursor)
        children.push_back(cursor->first);
    EXPECT_EQ(children, (std::vector<std::string>{"Z", "z", "zz"}));
    EXPECT_EQ(doc->attributeAt(1)->first, "a");
    // With four attributes, position 4 is one past the last and yields the end iterator.
    EXPECT_EQ(doc->attributeAt(4), doc->getAttributes().end());
}

TEST(XMLNode, MissingThingsLeaveOutputsAlone)
{
    const auto doc = parseText("<r><a/></r>");
    cXML* none = nullptr;
    EXPECT_FALSE(parseText("<r/>")->getChildAt(0, none));
    EXPECT_EQ(none, nullptr);

    int number = 7;
    std::u16string wide = u"keep";
    std::string narrow = "keep";
    EXPECT_FALSE(doc->getInt("missing", number));
    EXPECT_FALSE(doc->getWString("missing", wide));
    EXPECT_FALSE(doc->getString("missing", narrow));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(wide, u"keep");
    EXPECT_EQ(narrow, "keep");

    // For missing attributes, both the const char* and the std::string overloads return a
    // reference to the same shared empty string.
    const std::u16string& first = doc->getAttribute("nope");
    const std::u16string& second = doc->getAttribute(std::string("other"));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&first, &second);

    Engine::tXMLNodeList list;
    EXPECT_EQ(doc->getChildren("missing", list), 0);
    EXPECT_TRUE(list.empty());
}

TEST(XMLNode, ValueGettersReadTheElementText)
{
    struct sCase {
        const char* text;
        int asInt;
        bool asBool;
        float asFloat;
        uint32_t asULong;
        int64_t asInt64;
        bool checkULong = true;
    };
    // In these cases "3.5e1x" reads as 3 for the integer getters but 35 as a float. "0x1F" is 0 as
    // an int but 31 as unsigned. "99999999999" gives 0 as an int while int64 and float keep it. In
    // every case asBool matches asInt being nonzero.
    const sCase cases[] = {
        {"  42 ", 42, true, 42.0f, 42, 42},
        {"", 0, false, 0.0f, 0, 0},
        {"3.5e1x", 3, true, 35.0f, 3, 3},
        {"-7", -7, true, -7.0f, 0, -7, false},
        {"0x1F", 0, false, 0.0f, 31, 0},
        {"word", 0, false, 0.0f, 0, 0},
        {"99999999999", 0, false, 1e11f, 0, 99999999999LL},
        {"2", 2, true, 2.0f, 2, 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto doc = parseText(std::string("<r>") + c.text + "</r>");
        EXPECT_EQ(doc->getValueInt(), c.asInt);
        EXPECT_EQ(doc->getValueLong(), c.asInt);
        EXPECT_EQ(doc->getValueBool(), c.asBool);
        EXPECT_FLOAT_EQ(doc->getValueFloat(), c.asFloat);
        // The unsigned getter is not checked for the negative text "-7".
        if (c.checkULong) {
            EXPECT_EQ(doc->getValueULong(), c.asULong);
        }
        EXPECT_EQ(doc->getValueInt64(), c.asInt64);
    }
}

TEST(XMLNode, ColourTextIsAlwaysAARRGGBB)
{
    // Six digits are still read as AARRGGBB with leading zeros, so alpha comes out 0 while red
    // 0xFF gives 1.
    const auto red = parseText("<r>FF0000</r>")->getValueColor();
    EXPECT_NEAR(red.r, 1.0f, 1e-6f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.b, 0.0f);
    EXPECT_EQ(red.a, 0.0f);
    // Leading space is accepted, and alpha 0x80 gives 128/255.
    const auto half = parseText("<r> 80FF0000</r>")->getValueColor();
    EXPECT_NEAR(half.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(half.r, 1.0f, 1e-6f);
    // A '#' prefix, like the nine-digit text below, is rejected and leaves every channel at 0.
    const auto bad = parseText("<r>#FF0000</r>")->getValueColor();
    EXPECT_EQ(bad.r + bad.g + bad.b + bad.a, 0.0f);
    const auto tooLong = parseText("<r>1FFFFFFFF</r>")->getValueColor();
    EXPECT_EQ(tooLong.r + tooLong.a, 0.0f);
}

TEST(XMLNode, TypedChildGettersReadTheFirstChildOfTheName)
{
    // Only the first of the two speed children is read. pos gives x and y separated by a comma,
    // and tint FF00FF00 gives a=1, r=0, g=1.
    const auto doc = parseText(
        "<r><speed>10</speed><speed>20</speed><pos>3,4.5</pos><on>1</on><tint>FF00FF00</tint>"
        "<big>-12345678901</big><ratio>0.25</ratio><name>caf\xC3\xA9</name></r>");
    int speed = 0;
    EXPECT_TRUE(doc->getInt("speed", speed));
    EXPECT_EQ(speed, 10);
    Engine::cVector2 pos{9.0f, 9.0f};
    EXPECT_TRUE(doc->getVector2("pos", pos));
    EXPECT_FLOAT_EQ(pos.x, 3.0f);
    EXPECT_FLOAT_EQ(pos.y, 4.5f);
    bool on = false;
    EXPECT_TRUE(doc->getBool("on", on));
    EXPECT_TRUE(on);
    Engine::cColor tint;
    EXPECT_TRUE(doc->getColor("tint", tint));
    EXPECT_NEAR(tint.a, 1.0f, 1e-6f);
    EXPECT_NEAR(tint.g, 1.0f, 1e-6f);
    EXPECT_EQ(tint.r, 0.0f);
    int64_t big = 0;
    EXPECT_TRUE(doc->getInt64("big", big));
    EXPECT_EQ(big, -12345678901LL);
    double ratio = 0.0;
    EXPECT_TRUE(doc->getDouble("ratio", ratio));
    EXPECT_DOUBLE_EQ(ratio, 0.25);
    std::string name;
    std::u16string wideName;
    // getString returns the UTF-8 bytes; getWString returns the UTF-16 decoding of the same text.
    EXPECT_TRUE(doc->getString("name", name));
    EXPECT_TRUE(doc->getWString("name", wideName));
    EXPECT_EQ(name, "caf\xC3\xA9");
    EXPECT_EQ(wideName, u"caf\u00E9");
}

TEST(XMLNode, TextBetweenChildrenJoinsInOrder)
{
    // The text before and after the child q is joined into one value for p.
    const auto doc = parseText("<r><p>x<q/>y</p></r>");
    EXPECT_EQ(child(*doc, "p")->value(), u"xy");
    EXPECT_EQ(child(*doc, "p")->getValueString(), "xy");
}

TEST(XMLNode, DescendantsComeChildrenFirstThenDepthFirst)
{
    // n id=1 is a direct child, so it comes first. Ids 2 and 3 are found below m and m/k, in that
    // order.
    const auto doc = parseText(R"(<r><n id="1"/><m><n id="2"/><k><n id="3"/></k></m></r>)");
    Engine::tXMLNodeList found;
    EXPECT_EQ(doc->getDescendants("n", found), 3);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->getAttribute("id"), u"1");
    EXPECT_EQ(found[1]->getAttribute("id"), u"2");
    EXPECT_EQ(found[2]->getAttribute("id"), u"3");
}

TEST(XMLNode, ChildrenWithAttributesMatchEveryFilterEntry)
{
    const auto doc = parseText(R"(<r><t k="1"/><t k="2" j="a"/><t/><t k="2" j="b"/></r>)");
    Engine::tXMLNodeList out;
    // Every pair in the filter must match. The return here is 0 even though two nodes match,
    // unlike getChildren, which returns its count.
    EXPECT_EQ(doc->getChildrenWithAttributes("t", {{"k", u"2"}}, out), 0);
    EXPECT_EQ(out.size(), 2u);
    out.clear();
    doc->getChildrenWithAttributes("t", {{"k", u"2"}, {"j", u"b"}}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->getAttribute("j"), u"b");
    out.clear();
    // An empty filter keeps every child of the name, including the bare t.
    doc->getChildrenWithAttributes("t", {}, out);
    EXPECT_EQ(out.size(), 4u);
}

TEST(XMLNode, AddedChildrenGoAfterTheirNamesakes)
{
    cXML doc;
    // A new child goes after existing children of the same name. Even with "a" added between them,
    // the two "e" keep insertion order at indices 0 and 1.
    doc.addChild("e")->getAttributes()["n"] = u"1";
    doc.addChild("a");
    doc.addChild("e")->getAttributes()["n"] = u"2";
    EXPECT_EQ(child(doc, "e", 0)->getAttribute("n"), u"1");
    EXPECT_EQ(child(doc, "e", 1)->getAttribute("n"), u"2");
}

TEST(XMLNode, ReleaseCountsItsHolders)
{
    cXML doc;
    // A new node starts with one holder and addRef makes two. The first release returns false; the
    // second reaches zero and returns true.
    doc.addRef();
    EXPECT_FALSE(doc.release());
    EXPECT_TRUE(doc.isUsed());
    EXPECT_TRUE(doc.release());
    EXPECT_FALSE(doc.isUsed());
}

TEST(XMLNode, MissingFileGivesAnEmptyDocumentWithoutThrowing)
{
    const xmltest::cTempFolder folder;
    // A missing file neither throws nor fills the document, and the document's name becomes the
    // path given.
    const cXML doc(folder.file("absent.xml"));
    EXPECT_EQ(doc.getChildCount(), 0u);
    EXPECT_EQ(doc.getAttributeCount(), 0u);
    EXPECT_EQ(doc.getName(), folder.file("absent.xml"));
}

TEST(XMLNode, FileLoadReportsTheParseErrorWithTheFileName)
{
    const xmltest::cTempFolder folder;
    const std::string path = folder.file("broken.xml");
    xmltest::writeFile(path, "<r><a x=\"1\"/><b></r>");
    // The log text is set beforehand so the checks show that the load overwrote it.
    Engine::getLogText() = "stale";
    const cXML doc(path);
    // The message starts with the parse error and names the file. The part parsed before the
    // error, child a, is kept.
    EXPECT_EQ(Engine::getLogText().rfind("mismatched tag", 0), 0u) << Engine::getLogText();
    EXPECT_NE(Engine::getLogText().find(", filename: " + path), std::string::npos);
    EXPECT_EQ(child(doc, "a")->getAttribute("x"), u"1");

    xmltest::writeFile(path, "<r/>");
    // A clean load leaves the log text empty, clearing the earlier error.
    const cXML good(path);
    EXPECT_TRUE(Engine::getLogText().empty());
}
