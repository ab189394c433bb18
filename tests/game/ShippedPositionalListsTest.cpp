// Lists of the shipped data that the game reads by position: the XML layer
// hands children out in the order of their names, not as a file writes them,
// so each such list names its children so that name order is the order meant
// (u00 .. u17, o00 .. o99), and a child's place says what it is.
#include "support/BuildPaths.h"

#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

Engine::cXML* shippedPositionalDocument(const std::string& path)
{
    std::ifstream in(std::string(zdtest::sourceDir()) + "/data/" + path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return new Engine::cXML(text.data(), text.size());
}

std::string twoDigits(unsigned n)
{
    return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
}

} // namespace

// The markers take icon i for unit id i and icon 9 + i for its boss.
TEST(ShippedPositionalLists, EachMarkerIconSitsAtItsUnitsPlace)
{
    const std::unique_ptr<Engine::cXML> document(
        shippedPositionalDocument("game/main_wave_marker.xml"));
    for (const char* list : {"icons", "flying_icons", "entry_icons"}) {
        SCOPED_TRACE(list);
        Engine::cXML* icons = nullptr;
        ASSERT_TRUE(document->getChild(list, icons));
        ASSERT_EQ(icons->getChildCount(), 18u);
        for (unsigned i = 0; i < 18; ++i) {
            Engine::cXML* icon = nullptr;
            std::string name;
            ASSERT_TRUE(icons->getChildAt(i, icon, &name));
            EXPECT_EQ(name, "u" + twoDigits(i));
            const std::string picture =
                "game/marker_" + std::to_string(i % 9) + (i >= 9 ? "_boss" : "") + ".png";
            EXPECT_EQ(wideToUtf8(icon->getAttribute("texture")), picture) << "icon " << i;
        }
    }
}

// A map's pictures are drawn and clicked in the order of their children: the
// ground first. Numbered names keep the order in which the file lists them.
TEST(ShippedPositionalLists, EveryMapListsItsPicturesGroundFirstInNumberedOrder)
{
    for (const char* mission :
         {"forest_1", "forest_2", "forest_3", "winter_1", "winter_2", "winter_3"}) {
        SCOPED_TRACE(mission);
        const std::unique_ptr<Engine::cXML> map(
            shippedPositionalDocument(std::string("game/worlds/") + mission + "_map.xml"));
        ASSERT_GT(map->getChildCount(), 1u);
        ASSERT_LE(map->getChildCount(), 100u);
        for (unsigned i = 0; i < map->getChildCount(); ++i) {
            Engine::cXML* picture = nullptr;
            std::string name;
            ASSERT_TRUE(map->getChildAt(i, picture, &name));
            EXPECT_EQ(name, "o" + twoDigits(i));
        }
        Engine::cXML* ground = nullptr;
        ASSERT_TRUE(map->getChildAt(0, ground));
        EXPECT_EQ(wideToUtf8(ground->getAttribute("File")), std::string(mission) + ".png");
    }
}
