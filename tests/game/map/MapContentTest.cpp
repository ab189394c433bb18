// The shipped battle maps: every placed picture has its description and its
// generated file, each level's castle place lies where its paths end, the
// world keeps the size of the ground, and every map has buildings that pay.
#include "support/ContentFolders.h"
#include "support/xml/XMLTestSupport.h"

#include "Conversions.h"
#include "game/map/MapWithObjects.h"
#include "game/path/SplinePath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using contentTest::generated;
using contentTest::shipped;

} // namespace

TEST(MapContentTest, EveryLevelMapIsWhole)
{
    const Engine::cXML objects((shipped / "game/worlds/objects/objects.xml").string());
    const Engine::cXML awards((shipped / "game/neutral_buildings_operations.xml").string());
    for (const char* level : {"forest_1", "forest_2", "forest_3", "winter_1"}) {
        SCOPED_TRACE(level);
        const std::string base = std::string("game/worlds/") + level;
        const Engine::cXML mapFile((shipped / (base + "_map.xml")).string());
        const cMapWithObjects map(&mapFile, &objects, std::make_unique<cNeutralBuildings>(&awards));

        size_t placed = 0;
        int paying = 0;
        for (const auto& layer : map.getLayers())
            for (const auto& [object, hash] : layer) {
                ++placed;
                paying += map.findClick(hash)->coins ? 1 : 0;
            }
        EXPECT_EQ(placed, mapFile.getChildCount()) << "a picture without a description";
        EXPECT_GE(paying, 2);
        EXPECT_EQ(map.getWidth(), 1024);
        EXPECT_EQ(map.getHeight(), 768);
        EXPECT_FALSE(map.getBuildings().getAwards().empty());

        // Every path ends within reach of the castle's place.
        const Engine::cXML levelFile((shipped / (base + ".xml")).string());
        Engine::tXMLNodeList paths;
        levelFile.getDescendants("path", paths);
        ASSERT_FALSE(paths.empty());
        for (const Engine::cXML* path : paths) {
            Engine::tXMLNodeList points;
            path->getChildren("point", points);
            ASSERT_FALSE(points.empty());
            Engine::cVector2 end;
            fromWString(end, points.back()->getAttribute("pos"));
            EXPECT_LT((end - map.getCastlePosition()).length(), 100.0f);
        }
    }
    // The pictures the descriptions name exist.
    Engine::cXML* group = nullptr;
    for (unsigned g = 0; objects.getChildAt(g, group); ++g) {
        Engine::cXML* object = nullptr;
        for (unsigned o = 0; group->getChildAt(o, object); ++o) {
            std::string texture;
            fromWString(texture, object->getAttribute("texture"));
            EXPECT_TRUE(std::filesystem::exists(generated / texture)) << texture;
        }
    }
}
