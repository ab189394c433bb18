// Parsing XML text: errors, text conversion at the Expat border, the copy/remove
// merge directives within a document and across files, and the limits that keep
// hostile documents from exhausting memory or the stack.
#include "support/xml/XMLTestSupport.h"

#include "TextConversions.h"

#include <map>

using Engine::cXML;
using Engine::tXMLNodeList;
using Engine::utf8ToWide;
using xmltest::child;
using xmltest::parseText;

namespace
{

// Makes depth opening tags followed by depth closing tags of one name, so the result is well
// formed at any depth.
std::string nested(const std::string& name, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<" + name + ">";
    for (int i = 0; i < depth; ++i)
        text += "</" + name + ">";
    return text;
}

} // namespace

TEST(XMLParser, EmptyTextIsAnEmptyDocumentAndNoError)
{
    cXML doc;
    // The stale text must be cleared: a successful parse leaves the error empty, and empty input
    // is not an error for parse or load.
    std::string error = "stale";
    EXPECT_TRUE(doc.parse("", 0, error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(doc.getChildCount(), 0u);
    EXPECT_TRUE(doc.load(std::string_view(), error));
}

TEST(XMLParser, MalformedTextKeepsWhatWasBuiltAndNamesThePlace)
{
    std::string error;
    // Parsing stops at the mismatched </a>, but the attribute and the b and c elements already
    // built stay in the document.
    const auto doc = parseText("<a x=\"1\"><b><c/></a>", &error);
    EXPECT_EQ(error, "mismatched tag line 1 char 18");
    EXPECT_EQ(doc->getAttribute("x"), u"1");
    ASSERT_NE(child(*doc, "b"), nullptr);
    EXPECT_NE(child(*child(*doc, "b"), "c"), nullptr);

    // The unquoted attribute value on the third line must be reported with that line, while the
    // column is left unchecked.
    parseText("<a>\n\n  <b x=1/></a>", &error);
    EXPECT_EQ(error.rfind("not well-formed (invalid token) line 3 char", 0), 0u) << error;
}

TEST(XMLParser, TextTurnsIntoUtf16WithSurrogatePairsAndDecodedEntities)
{
    const std::u16string expected = u"a<>&\"'\U0001F600\u00E9\u20AC";
    const std::string utf8 =
        "<r v=\"a&lt;&gt;&amp;&quot;&apos;\xF0\x9F\x98\x80\xC3\xA9\xE2\x82\xAC\">"
        "<t>a&lt;&gt;&amp;\"'&#x1F600;&#233;\xE2\x82\xAC</t></r>";
    const auto doc = parseText(utf8);
    EXPECT_EQ(doc->getAttribute("v"), expected);
    EXPECT_EQ(child(*doc, "t")->value(), expected);
    // Six ASCII characters, U+1F600 as a surrogate pair of two units, U+00E9 and U+20AC give 10
    // units. Entities and numeric references are decoded in both attribute and text.
    EXPECT_EQ(child(*doc, "t")->value().size(), 10u);

    // The same document as UTF-16LE with a byte-order mark.
    const std::u16string wide = u"<r v=\"a&lt;&gt;&amp;&quot;&apos;\U0001F600\u00E9\u20AC\"/>";
    std::string bytes = "\xFF\xFE";
    // Each unit is written low byte first after the FF FE mark, so the parser must detect UTF-16LE
    // from the mark and decode to the same attribute.
    for (const char16_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    const auto fromUtf16 = parseText(bytes);
    EXPECT_EQ(fromUtf16->getAttribute("v"), expected);
}

TEST(XMLParser, NonAsciiNamesStayUtf8)
{
    const auto doc = parseText("<r \xC3\xA9t\xC3\xA9=\"1\"><\xD0\xB4\xD0\xB0/></r>");
    // Element and attribute names are not converted to UTF-16, so lookups use the same UTF-8 bytes
    // as the source.
    EXPECT_EQ(doc->getAttribute("\xC3\xA9t\xC3\xA9"), u"1");
    EXPECT_EQ(doc->countChildren("\xD0\xB4\xD0\xB0"), 1u);
}

TEST(XMLParser, WhitespaceBetweenChildrenStaysInTheParentsText)
{
    const auto doc = parseText("<r>\n  <a/>\n</r>");
    // The text before and after the child is joined into the parent's value: "\n  " plus "\n".
    EXPECT_EQ(doc->value(), u"\n  \n");
}

// Children of equal name keep document order however the names interleave, in
// a parent with more names than the parse remembers positions for, and when
// the text is parsed into a document that already holds children.
TEST(XMLParser, ChildrenOfEqualNameKeepDocumentOrderAcrossInterleavedNames)
{
    constexpr int kNames = 40;
    constexpr int kRounds = 3;
    std::string text = "<r>";
    for (int round = 0; round < kRounds; ++round) {
        for (int n = 0; n < kNames; ++n) {
            // Since 7 and 40 share no factor, (n * 7) % 40 visits every name once per round in a
            // scrambled order. For example n = 1, 2, 6 give names n7, n14, n2.
            const std::string name = "n" + std::to_string((n * 7) % kNames);
            text += "<" + name + " i=\"" + std::to_string(round) + "\"><k i=\"" +
                    std::to_string(round) + "\"/><j/><k i=\"" + std::to_string(round + 10) +
                    "\"/></" + name + ">";
        }
    }
    text += "</r>";
    for (const bool twice : {false, true}) {
        auto doc = parseText(text);
        if (twice) {
            std::string error;
            // Parsing into a document that already holds children appends to them. Each name then
            // has six elements, whose rounds run 0, 1, 2, 0, 1, 2.
            ASSERT_TRUE(doc->parse(text.data(), text.size(), error)) << error;
        }
        const int rounds = twice ? 2 * kRounds : kRounds;
        ASSERT_EQ(doc->getChildCount(), unsigned(kNames * rounds));
        std::string previous;
        for (const auto& [name, node] : doc->children()) {
            // children() yields names in non-decreasing string order, so "n10" comes before "n2".
            // Elements of one name are found through getChildren below.
            EXPECT_LE(previous, name);
            previous = name;
        }
        for (int n = 0; n < kNames; ++n) {
            tXMLNodeList list;
            ASSERT_EQ(doc->getChildren("n" + std::to_string(n), list), rounds);
            for (int i = 0; i < rounds; ++i) {
                const std::u16string round = utf8ToWide(std::to_string(i % kRounds));
                EXPECT_EQ(list[size_t(i)]->getAttribute("i"), round) << "n" << n << " #" << i;
                tXMLNodeList ks;
                ASSERT_EQ(list[size_t(i)]->getChildren("k", ks), 2);
                EXPECT_EQ(ks[0]->getAttribute("i"), round);
                // The k elements inside each element must also keep their order: round, then round
                // + 10.
                EXPECT_EQ(ks[1]->getAttribute("i"), utf8ToWide(std::to_string(i % kRounds + 10)));
            }
        }
    }
}

TEST(XMLParser, CopyPathsSplitAtEitherSlashAndSkipEmptyPieces)
{
    // In the raw string, "\t" is a backslash and a t, so both paths split into the pieces t and b.
    // Backslash and slash both separate, and empty pieces from doubled or edge slashes are
    // skipped.
    const auto doc =
        parseText(R"(<r><t><b v="1"><c/></b></t><a copy="\t//b/"/><d copy="t\b"/></r>)");
    for (const char* name : {"a", "d"}) {
        const cXML* node = child(*doc, name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(node->isMerged()) << name;
        EXPECT_EQ(node->getAttribute("v"), u"1") << name;
        EXPECT_NE(child(*node, "c"), nullptr) << name;
    }
}

TEST(XMLParser, CopyTakesAnEarlierElementAndOwnAttributesWin)
{
    const auto doc = parseText(R"(<r><b x="0" y="2"><c k="1"/></b><a x="1" copy="b"/></r>)");
    const cXML* a = child(*doc, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isMerged());
    EXPECT_EQ(a->getAttribute("x"), u"1");
    EXPECT_EQ(a->getAttribute("y"), u"2");
    // The copy directive itself is consumed, not kept as an attribute. The copied child is a new
    // object, and the source b is not marked merged.
    EXPECT_EQ(a->getAttributes().count("copy"), 0u);
    ASSERT_NE(child(*a, "c"), nullptr);
    EXPECT_EQ(child(*a, "c")->getAttribute("k"), u"1");
    EXPECT_NE(child(*a, "c"), child(*child(*doc, "b"), "c"));
    EXPECT_FALSE(child(*doc, "b")->isMerged());
}

TEST(XMLParser, CopyOfAMissingOrLaterElementTakesNothingAndSaysWhy)
{
    const xmltest::cDiagnostics log;
    const auto doc =
        parseText(R"(<r><a copy="/later//deep/" x="1"/><later><deep v="2"/></later></r>)");
    const cXML* a = child(*doc, "a");
    EXPECT_FALSE(a->isMerged());
    EXPECT_EQ(a->getAttributeCount(), 1u);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Invalid copy_path: later", "Invalid copy_path: deep"}));
}

TEST(XMLParser, RemoveUnderAPlainParentIsAnOrdinaryElement)
{
    // Outside a copy the remove directive has nothing to match against. It is dropped as an
    // attribute, and the element is kept with its other attribute.
    const auto doc = parseText(R"(<r><g remove="1" r="5"/></r>)");
    const cXML* g = child(*doc, "g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getAttributeCount(), 1u);
    EXPECT_EQ(g->getAttribute("r"), u"5");
}

TEST(XMLParser, MergeMatchesChildrenByRunPosition)
{
    const std::string base = R"(<base hp="10"><gun r="5"/><gun r="6"/><x/></base>)";
    struct sCase {
        const char* body;
        std::vector<std::u16string> guns;
        unsigned xs;
    };
    const sCase cases[] = {
        // An override of the first gun; the second is inherited.
        {R"(<gun r="7"/>)", {u"7", u"6"}, 1},
        // Two runs of one gun each: both have position 0 and meet the first gun.
        {R"(<gun r="8"/><x/><gun r="9"/>)", {u"9", u"6"}, 1},
        // One run of two: the second reaches the second gun, a third is new.
        {R"(<gun r="1"/><gun r="2"/><gun r="3"/>)", {u"1", u"2", u"3"}, 1},
        // remove drops every inherited gun, whatever its value; the next gun is new.
        {R"(<gun remove="0"/><gun r="4"/>)", {u"4"}, 1},
        // remove without a match skips the element and all inside it.
        {R"(<y remove=""><gun r="1"/></y>)", {u"5", u"6"}, 1},
        {R"(<x remove="1"/>)", {u"5", u"6"}, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.body);
        // Each case puts the body under an element u that copies base and sets its own hp. Base
        // must keep its two guns afterwards.
        const auto doc =
            parseText("<r>" + base + R"(<u copy="base" hp="20">)" + c.body + "</u></r>");
        const cXML* u = child(*doc, "u");
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->getAttribute("hp"), u"20");
        Engine::tXMLNodeList guns;
        u->getChildren("gun", guns);
        std::vector<std::u16string> values;
        for (const cXML* gun : guns)
            values.push_back(gun->getAttribute("r"));
        EXPECT_EQ(values, c.guns);
        EXPECT_EQ(u->countChildren("x"), c.xs);
        EXPECT_EQ(u->countChildren("y"), 0u);
        EXPECT_EQ(child(*doc, "base")->countChildren("gun"), 2u);
    }
}

TEST(XMLParser, CopyIntoOrOutOfItsOwnSubtreeIsSafe)
{
    // The source is the target's parent, which already holds the target.
    const auto up = parseText(R"(<r><a k="1"><b/><c copy="a"/></a></r>)");
    // The copy is made while c is already a child of a. c receives a's attribute and children,
    // including one c, without copying itself endlessly.
    const cXML* c = child(*child(*up, "a"), "c");
    EXPECT_EQ(c->getAttribute("k"), u"1");
    EXPECT_EQ(c->countChildren("b"), 1u);
    EXPECT_EQ(c->countChildren("c"), 1u);

    // The source lies inside the target, which drops its children to take it.
    const auto down =
        parseText(R"(<r><a><x><y k="1"><z/></y></x></a><b copy="a"><x copy="b/x/y"/></b></r>)");
    // b first copies a, so b/x/y exists when x asks for it. x gives up its own child y and takes
    // y's attribute and z, so no y is left.
    const cXML* x = child(*child(*down, "b"), "x");
    EXPECT_EQ(x->getAttribute("k"), u"1");
    EXPECT_EQ(x->countChildren("z"), 1u);
    EXPECT_EQ(x->countChildren("y"), 0u);

    // The whole document into one of its elements.
    const auto whole = parseText(R"(<r v="1"><a copy=""/></r>)");
    EXPECT_EQ(child(*whole, "a")->getAttribute("v"), u"1");
}

TEST(XMLParser, CopiesThatWouldExplodeAreRefused)
{
    // Each level holds two copies of the one before: 2^40 elements if allowed.
    std::string text = "<r><l0><leaf/></l0>";
    // Each level l1..l40 holds two copies of the one before, so allowing every copy would need
    // 2^40 elements. Some copy is refused with a log line, and the root still holds its 41 direct
    // children.
    for (int i = 1; i <= 40; ++i) {
        const std::string prev = "l" + std::to_string(i - 1);
        text += "<l" + std::to_string(i) + "><p copy=\"" + prev + "\"/><q copy=\"" + prev +
                "\"/></l" + std::to_string(i) + ">";
    }
    text += "</r>";
    const xmltest::cDiagnostics log;
    const auto doc = parseText(text);
    EXPECT_TRUE(log.contains("(EE) XML copy \"l"));
    EXPECT_EQ(doc->getChildCount(), 41u);
}

TEST(XMLParser, NestingIsBounded)
{
    std::string error;
    parseText(nested("e", 200), &error);
    EXPECT_TRUE(error.empty()) << error;
    // 200 levels parse cleanly. 100000 levels must fail with the 256 bound message, so the depth
    // check fires before the stack is exhausted.
    parseText(nested("e", 100000), &error);
    EXPECT_EQ(error.rfind("elements nested deeper than 256", 0), 0u) << error;
}

TEST(XMLParser, EntityExpansionBombIsRefused)
{
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY l0 \"lollollollollol\">";
    // Each of nine levels repeats the level before ten times, so l9 would expand to 15 × 10^9
    // characters. Expat's amplification limit must refuse it, and the value stays under 64 MiB.
    for (int i = 1; i <= 9; ++i) {
        text += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            text += "&l" + std::to_string(i - 1) + ";";
        text += "\">";
    }
    text += "]><r a=\"&l9;\">&l9;</r>";
    std::string error;
    const auto doc = parseText(text, &error);
    EXPECT_NE(error.find("amplification"), std::string::npos) << error;
    EXPECT_LT(doc->value().size(), 64u * 1024u * 1024u);
}

TEST(XMLParser, ExternalEntitiesAreNeverFetched)
{
    const xmltest::cTempFolder folder;
    xmltest::writeFile(folder.file("secret.txt"), "secret");
    const std::string text =
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + folder.file("secret.txt") + "\">]><r>&e;</r>";
    std::string error;
    const auto doc = parseText(text, &error);
    // The entity points at a real readable file, and its text must not appear in the value whether
    // or not an error is reported.
    EXPECT_EQ(doc->value().find(u"secret"), std::u16string::npos);
}

TEST(XMLParser, InternalEntitiesStillWork)
{
    const auto doc = parseText("<!DOCTYPE r [<!ENTITY n \"ten\">]><r a=\"&n;\">&n;</r>");
    EXPECT_EQ(doc->getAttribute("a"), u"ten");
    EXPECT_EQ(doc->value(), u"ten");
}

// Cross-file copies go through a resolver that caches documents by name, as the
// resource manager does: a document enters the cache only once it is complete.
class XMLCrossFileCopy : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The resolver is set on cXML itself, not on one document, and is reset in TearDown so
        // later tests parse without it. A document is added to the cache only after its
        // constructor, and so its own parse, has finished.
        cXML::setDocumentResolver([this](const std::string& file) -> cXML* {
            m_requests.push_back(file);
            const auto found = m_cache.find(file);
            if (found != m_cache.end())
                return found->second.get();
            auto doc = std::make_unique<cXML>(file);
            return m_cache.emplace(file, std::move(doc)).first->second.get();
        });
    }
    void TearDown() override { cXML::setDocumentResolver(nullptr); }

    std::string put(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder.file(name);
        xmltest::writeFile(path, text);
        return path;
    }

    xmltest::cTempFolder m_folder;
    std::map<std::string, std::unique_ptr<cXML>> m_cache;
    std::vector<std::string> m_requests;
};

TEST_F(XMLCrossFileCopy, WholeBaseDocumentMergesWithTheElement)
{
    const std::string base = put("base.xml", R"(<u hp="10"><gun r="5"/><gun r="6"/></u>)");
    // The text after the bar is the path within the file. An empty path takes the whole base
    // document, and its children merge by run position as in the same-file case: gun 7 overrides
    // the first gun.
    const auto doc = parseText(R"(<r><u copy=")" + base + R"(|" hp="20"><gun r="7"/></u></r>)");
    const cXML* u = child(*doc, "u");
    EXPECT_EQ(u->getAttribute("hp"), u"20");
    ASSERT_EQ(u->countChildren("gun"), 2u);
    EXPECT_EQ(child(*u, "gun", 0)->getAttribute("r"), u"7");
    EXPECT_EQ(child(*u, "gun", 1)->getAttribute("r"), u"6");
    EXPECT_EQ(m_requests, std::vector<std::string>{base});
    // The base document stays cached and untouched.
    EXPECT_EQ(child(*m_cache.at(base), "gun")->getAttribute("r"), u"5");
}

TEST_F(XMLCrossFileCopy, PathSegmentsIgnoreEmptyPieces)
{
    const std::string file = put("file.xml", R"(<r><a><b v="ab"/></a></r>)");
    // The piece after the bar is split like a same-file path, so "/a//b/" reaches a then b.
    const auto doc = parseText(R"(<r><t copy=")" + file + R"(|/a//b/"/></r>)");
    EXPECT_EQ(child(*doc, "t")->getAttribute("v"), u"ab");
}

TEST_F(XMLCrossFileCopy, CycleThroughAnotherFileIsRefused)
{
    const std::string a = m_folder.file("a.xml");
    const std::string b = put("b.xml", R"(<r><y copy=")" + a + R"(|k" w="1"/></r>)");
    put("a.xml", R"(<r><k v="a"/><x copy=")" + b + R"(|y"/></r>)");

    const xmltest::cDiagnostics log;
    // a is loaded directly and is not yet cached while it parses. b's copy asks for a again, and
    // that request is refused and logged. y keeps only its own w, and x inherits w without v.
    const cXML* doc = m_cache.emplace(a, std::make_unique<cXML>(a)).first->second.get();
    EXPECT_TRUE(log.contains("(EE) XML copy from " + a + " refused"));
    const cXML* x = child(*doc, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->getAttribute("w"), u"1");
    EXPECT_EQ(x->getAttributes().count("v"), 0u);
}

TEST_F(XMLCrossFileCopy, DocumentCopyingFromItselfByNameIsRefused)
{
    const std::string self = m_folder.file("self.xml");
    put("self.xml", R"(<r><k v="1"/><x copy=")" + self + R"(|k"/></r>)");
    const xmltest::cDiagnostics log;
    const cXML doc(self);
    EXPECT_TRUE(log.contains("refused"));
    // A copy naming the file being parsed is refused before the resolver is called, so no request
    // is recorded.
    EXPECT_TRUE(m_requests.empty());
    EXPECT_EQ(child(doc, "x")->getAttributeCount(), 0u);
}

TEST_F(XMLCrossFileCopy, LongChainsOfFilesStopAtTheNestingBound)
{
    const int files = 40;
    for (int i = 0; i < files; ++i) {
        const std::string next = m_folder.file("f" + std::to_string(i + 1) + ".xml");
        put("f" + std::to_string(i) + ".xml",
            R"(<r><v n=")" + std::to_string(i) + R"("/><w copy=")" + next + R"(|v"/></r>)");
    }
    const xmltest::cDiagnostics log;
    const cXML doc(m_folder.file("f0.xml"));
    EXPECT_TRUE(log.contains("levels deep"));
    EXPECT_EQ(child(doc, "w")->getAttribute("n"), u"1");
    EXPECT_LT(m_requests.size(), 20u);
}

TEST_F(XMLCrossFileCopy, ResolverFailuresSkipTheCopy)
{
    // An exception from the resolver is caught and its text logged. The copy is skipped and the
    // element keeps its own attribute.
    cXML::setDocumentResolver([](const std::string&) -> cXML* { throw "Wrong resource type."; });
    {
        const xmltest::cDiagnostics log;
        const auto doc = parseText(R"(<r><x copy="t.png|a" k="1"/></r>)");
        EXPECT_TRUE(log.contains("Wrong resource type."));
        EXPECT_EQ(child(*doc, "x")->getAttributeCount(), 1u);
    }
    // With no resolver, a cross-file copy is skipped with a warning rather than an error.
    cXML::setDocumentResolver(nullptr);
    const xmltest::cDiagnostics log;
    const auto doc = parseText(R"(<r><x copy="other.xml|a" k="1"/></r>)");
    EXPECT_TRUE(log.contains("(WW) XML copy from other.xml skipped"));
    EXPECT_EQ(child(*doc, "x")->getAttribute("k"), u"1");
}
