// The names a player reads for the things of the game, in English and
// Russian: the achievements (game/achievements.xml), the castle upgrades and
// the spells (the icons of castle/castle_page.xml and castle/magic_page.xml)
// and the towers with their upgrade branches (shop/tower_shop.xml). Two
// different things never share one shown name, so that an achievement called
// like an upgrade cannot be taken for it.
#include "support/ui/GoldenPictureScreens.h"

#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{

// What a thing is called in the data: its kind and its own name, and the key
// (or English text) that the string table turns into the shown name.
struct sNamedThing {
    std::string thing;
    std::string key;
};

// Every element below `element` (itself included) that has the attribute,
// as "<kind> <element name>" with the attribute's value.
void collectNamed(const Engine::cXML& element, const std::string& elementName,
                  const char* attribute, const std::string& kind, std::vector<sNamedThing>& out)
{
    const std::u16string value = element.getAttribute(attribute);
    if (!value.empty()) {
        const std::u16string tag = element.getAttribute("tag");
        out.push_back(
            {kind + " " + (tag.empty() ? elementName : wideToUtf8(tag)), wideToUtf8(value)});
    }
    for (auto it = element.childrenBegin(); it != element.children().end(); ++it)
        collectNamed(*it->second, it->first, attribute, kind, out);
}

std::vector<sNamedThing> namedThings()
{
    std::vector<sNamedThing> things;
    collectNamed(*zdtest::gui::shippedXml("game/achievements.xml"), "achievements", "title",
                 "achievement", things);
    collectNamed(*zdtest::gui::shippedXml("castle/castle_page.xml"), "castle_page", "name",
                 "castle upgrade", things);
    collectNamed(*zdtest::gui::shippedXml("castle/magic_page.xml"), "magic_page", "name", "spell",
                 things);
    collectNamed(*zdtest::gui::shippedXml("shop/tower_shop.xml"), "tower_shop", "title", "tower",
                 things);
    return things;
}

} // namespace

TEST(DisplayNamesContent, NoTwoThingsShareAShownName)
{
    const std::vector<sNamedThing> things = namedThings();
    std::map<std::string, size_t> kinds;
    for (const sNamedThing& named : things)
        ++kinds[named.thing.substr(0, named.thing.rfind(' '))];
    // Every kind is read: a file that moved would leave the check empty.
    EXPECT_GE(kinds["achievement"], 40u);
    EXPECT_EQ(kinds["castle upgrade"], 6u);
    EXPECT_EQ(kinds["spell"], 4u);
    EXPECT_EQ(kinds["tower"], 12u);

    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        std::map<std::string, std::set<std::string>> thingsByName;
        for (const sNamedThing& named : things)
            thingsByName[zdtest::gui::shownText(named.key, russian)].insert(named.thing);
        for (const auto& [name, named] : thingsByName) {
            std::string all;
            for (const std::string& thing : named)
                all += thing + "; ";
            EXPECT_EQ(named.size(), 1u) << "\"" << name << "\" names " << all;
        }
    }
}
