// Attribute lookups by name: the node's own lookup, by literal and by string,
// on small and large nodes, and the one-pass gathering of several names.
#include "support/xml/XMLTestSupport.h"

#include "xml/XMLAttributeSlots.h"

#include <array>
#include <string>
#include <string_view>

using xmltest::parseText;

namespace
{

// A node with names that are prefixes of each other and more attributes than
// a short walk covers, so that both ways of finding a name are taken.
std::string manyAttributes(int count)
{
    std::string text = R"(<n align="a" align_vertical="av" size="s" sprite_size="ss" )";
    for (int i = 0; i < count; ++i)
        text += "k" + std::to_string(i) + "=\"" + std::to_string(i) + "\" ";
    return text + "/>";
}

} // namespace

TEST(XMLAttributeLookup, FindsEveryNameAndNoPrefixOnSmallAndLargeNodes)
{
    for (const int extra : {0, 3, 40}) {
        const auto doc = parseText(manyAttributes(extra));
        const struct {
            const char* name;
            std::u16string expected;
        } cases[] = {{"align", u"a"},
                     {"align_vertical", u"av"},
                     {"size", u"s"},
                     {"sprite_size", u"ss"},
                     {"alig", u""},
                     {"sprite", u""},
                     {"", u""},
                     {"k0", extra > 0 ? u"0" : u""},
                     {"k2", extra > 2 ? u"2" : u""},
                     {"k39", extra > 39 ? u"39" : u""}};
        for (const auto& c : cases) {
            EXPECT_EQ(doc->getAttribute(c.name), c.expected) << c.name << " of " << extra;
            EXPECT_EQ(doc->getAttribute(std::string(c.name)), c.expected)
                << c.name << " of " << extra;
        }
    }
}

TEST(XMLAttributeLookup, SlotsGatherPresentNamesAndLeaveTheOthersEmpty)
{
    constexpr std::array<std::string_view, 5> names = {"size", "align", "missing", "sprite_size",
                                                       "align_vertical"};
    for (const int extra : {0, 40}) {
        const auto doc = parseText(manyAttributes(extra));
        const Engine::cXMLAttributeSlots slots(*doc, names);
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(slots[i], doc->getAttribute(std::string(names[i])))
                << names[i] << " of " << extra;
        EXPECT_EQ(slots[1], u"a");
        EXPECT_TRUE(slots[2].empty());
        EXPECT_EQ(slots[4], u"av");
    }
}
