// The binary document form: well-formed documents, and damaged ones that must give
// an empty document and an error instead of a crash or a huge allocation.
#include "support/xml/XMLTestSupport.h"

#include "xml/XMLBinaryReader.h"

using Engine::cXML;
using xmltest::cBinaryBuilder;
using xmltest::child;

// The builder writes the form byte, then for each node: an attribute count with name and value
// pairs, a child count with a name and a node for each child, and last the node's text. The first
// document is one attribute, no children and an empty text.
TEST(XMLBinaryReader, ReadsAttributesChildrenAndTexts)
{
    cBinaryBuilder data;
    data.form().u32(1).name("k").units(u"v");
    data.u32(0).u32(0);
    cXML simple;
    std::string error;
    ASSERT_TRUE(simple.load(data.bytes(), error)) << error;
    EXPECT_EQ(simple.getAttribute("k"), u"v");
    EXPECT_EQ(simple.getChildCount(), 0u);

    cBinaryBuilder tree;
    // Two attributes share the name a. The expectations below show that the first is kept and the
    // second dropped, so the count is 1.
    tree.form().u32(2).name("a").units(u"1").name("a").units(u"second");
    // Three children: i, b, i. The two named i must come back in the order they were written.
    tree.u32(3);
    tree.name("i").u32(0).u32(0).units(u"one");
    tree.name("b").u32(1).name("n").units(u"\U0001F600").u32(0).units(u"");
    tree.name("i").u32(0).u32(0).units(u"two");
    tree.units(u"root text");
    cXML doc;
    ASSERT_TRUE(doc.load(tree.bytes(), error)) << error;
    EXPECT_EQ(doc.getAttribute("a"), u"1");
    EXPECT_EQ(doc.getAttributeCount(), 1u);
    EXPECT_EQ(child(doc, "i", 0)->value(), u"one");
    EXPECT_EQ(child(doc, "i", 1)->value(), u"two");
    EXPECT_EQ(child(doc, "b")->getAttribute("n"), u"\U0001F600");
    EXPECT_EQ(doc.value(), u"root text");
}

// The entities are decoded by the parser before the tree is encoded, so the binary form carries
// the plain characters. sameTree checks every attribute, child and text.
TEST(XMLBinaryReader, EncodedParsedDocumentReadsBackTheSame)
{
    const auto parsed = xmltest::parseText(
        R"(<r a="&lt;1&gt;"><u hp="3"><gun r="5"/><gun r="6">t</gun></u><v/>text</r>)");
    cXML doc;
    std::string error;
    ASSERT_TRUE(doc.load(xmltest::encodeDocument(*parsed), error)) << error;
    EXPECT_TRUE(xmltest::sameTree(doc, *parsed));
}

TEST(XMLBinaryReader, DamagedDocumentsAreEmptyWithAnError)
{
    struct sCase {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const uint32_t huge = 0xFFFFFFFFu;
    // In "truncated child" the child stops before its text length, yet the expected message names
    // the child count. So the count is weighed against the bytes left before any child is read.
    // "value over the unit bound" fails on the length alone, with no units after it.
    const std::vector<sCase> cases = {
        {"form byte only", cBinaryBuilder().form().bytes(), "ends inside a attribute count"},
        {"huge attribute count", cBinaryBuilder().form().u32(huge).bytes(),
         "attribute count 4294967295 exceeds"},
        {"huge child count", cBinaryBuilder().form().u32(0).u32(0x10000000).u32(0).bytes(),
         "child count 268435456 exceeds"},
        {"name past the end", cBinaryBuilder().form().u32(1).u32(1000).bytes() + "abcdefgh",
         "name length 1000 exceeds"},
        {"value past the end",
         cBinaryBuilder().form().u32(1).name("k").u32(3).bytes() + std::string("\0a", 2),
         "attribute value length 3 exceeds"},
        {"value over the unit bound", cBinaryBuilder().form().u32(0).u32(0).u32(65537).bytes(),
         "value of 65537 units exceeds 65536"},
        {"truncated child",
         cBinaryBuilder().form().u32(0).u32(1).name("c").bytes() + std::string(8, '\0'),
         "child count 1 exceeds the data"},
        {"missing text length", cBinaryBuilder().form().u32(0).u32(0).bytes(),
         "ends inside a value length"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cXML doc;
        // A stale attribute set before loading must be gone afterwards. A failed load therefore
        // leaves an empty document, not earlier or partly read content.
        doc.getAttributes().emplace("old", u"x");
        std::string error;
        EXPECT_FALSE(doc.load(c.bytes, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(doc.getAttributeCount(), 0u);
        EXPECT_EQ(doc.getChildCount(), 0u);
    }
}

TEST(XMLBinaryReader, ValueOfExactlyTheUnitBoundIsAccepted)
{
    // One value of exactly kMaxValueUnits units loads whole, while the case above with one unit
    // more is refused.
    const std::u16string longest(Engine::cXMLBinaryReader::kMaxValueUnits, u'x');
    cXML doc;
    std::string error;
    EXPECT_TRUE(doc.load(cBinaryBuilder().form().u32(0).u32(0).units(longest).bytes(), error));
    EXPECT_EQ(doc.value().size(), longest.size());
}

TEST(XMLBinaryReader, DeepNestingIsRefused)
{
    cBinaryBuilder data;
    data.form();
    // Each of the 300 levels is an empty attribute list, then one child named n. The innermost
    // node is three zeros, then 300 zero text lengths close the enclosing nodes. Reading must stop
    // at 256 and keep no partial children.
    const int depth = 300;
    for (int i = 0; i < depth; ++i)
        data.u32(0).u32(1).name("n");
    data.u32(0).u32(0).u32(0);
    for (int i = 0; i < depth; ++i)
        data.u32(0);
    cXML doc;
    std::string error;
    EXPECT_FALSE(doc.load(data.bytes(), error));
    EXPECT_NE(error.find("nested deeper than 256"), std::string::npos) << error;
    EXPECT_EQ(doc.getChildCount(), 0u);
}

TEST(XMLBinaryReader, FileLoadPutsTheErrorInTheLastErrorText)
{
    const xmltest::cTempFolder folder;
    const std::string path = folder.file("bad.bin.xml");
    // An attribute count of 7 with nothing after it makes the file damaged. The constructor from a
    // path has no error out-parameter, so the text goes to the log with the file name appended.
    xmltest::writeFile(path, cBinaryBuilder().form().u32(7).bytes());
    const cXML doc(path);
    EXPECT_NE(Engine::getLogText().find("binary XML"), std::string::npos);
    EXPECT_NE(Engine::getLogText().find(", filename: " + path), std::string::npos);
}
