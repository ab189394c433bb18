// The shipped battle maps: every placed picture has its description and its
// generated file, each level's castle place lies where its paths end, the
// world keeps the size of the ground, and every map has buildings that pay.
// Each level has a field of its own: its own ground picture, paths no other
// level has, drawn as roads on its ground and not on another level's, and
// the placed pictures stand off the roads.
#include "support/ContentFolders.h"
#include "support/xml/XMLTestSupport.h"

#include "Conversions.h"
#include "game/map/MapWithObjects.h"
#include "game/path/SplinePath.h"
#include "graphics/ImageDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

using contentTest::generated;
using contentTest::shipped;

const char* const kMapLevels[] = {"forest_1", "forest_2", "forest_3",
                                  "winter_1", "winter_2", "winter_3"};

// A level's paths as the game samples them, from its level file.
std::vector<cSplinePath> levelRoutes(const std::string& level)
{
    const Engine::cXML levelFile((shipped / ("game/worlds/" + level + ".xml")).string());
    Engine::tXMLNodeList paths;
    levelFile.getDescendants("path", paths);
    std::vector<cSplinePath> routes;
    for (const Engine::cXML* path : paths) {
        Engine::tXMLNodeList points;
        path->getChildren("point", points);
        cSplinePath route;
        for (const Engine::cXML* point : points) {
            Engine::cVector2 at;
            fromWString(at, point->getAttribute("pos"));
            route.addBasePoint(at);
        }
        route.build();
        routes.push_back(std::move(route));
    }
    return routes;
}

struct sGround {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
    const uint8_t* at(int x, int y) const { return &bgra[(size_t(y) * width + size_t(x)) * 4]; }
};

sGround readGround(const std::string& level)
{
    std::ifstream in(generated / ("game/worlds/backgrounds/" + level + ".png"), std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
    sGround ground;
    if (!png.empty())
        Engine::decodePngFamily(png.data(), png.size(), ground.width, ground.height, ground.bgra);
    return ground;
}

// The share of a route's samples inside the picture that fall on the road:
// the road's colour is the castle clearing's, where every road ends.
float shareOnRoad(const sGround& ground, const cSplinePath& route, Engine::cVector2 castle)
{
    const uint8_t* road = ground.at(int(castle.x), int(castle.y));
    int inside = 0;
    int onRoad = 0;
    for (const Engine::cVector2& sample : route.getSamples()) {
        const int x = int(sample.x);
        const int y = int(sample.y);
        if (x < 0 || y < 0 || x >= int(ground.width) || y >= int(ground.height))
            continue;
        ++inside;
        const uint8_t* pixel = ground.at(x, y);
        int difference = 0;
        for (int c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(int(pixel[c]) - int(road[c])));
        onRoad += difference <= 10 ? 1 : 0;
    }
    return inside > 0 ? float(onRoad) / float(inside) : 0.0f;
}

} // namespace

TEST(MapContentTest, EveryLevelMapIsWhole)
{
    const Engine::cXML objects((shipped / "game/worlds/objects/objects.xml").string());
    const Engine::cXML awards((shipped / "game/neutral_buildings_operations.xml").string());
    for (const char* level : kMapLevels) {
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
    // The pictures the descriptions name exist, as files of their own or as
    // pieces of a shared page named in the texture list.
    std::ifstream listFile(generated / "textures.xml");
    const std::string textureList{std::istreambuf_iterator<char>(listFile),
                                  std::istreambuf_iterator<char>()};
    Engine::cXML* group = nullptr;
    for (unsigned g = 0; objects.getChildAt(g, group); ++g) {
        Engine::cXML* object = nullptr;
        for (unsigned o = 0; group->getChildAt(o, object); ++o) {
            std::string texture;
            fromWString(texture, object->getAttribute("texture"));
            EXPECT_TRUE(std::filesystem::exists(generated / texture) ||
                        textureList.find("name=\"" + texture + "\"") != std::string::npos)
                << texture;
        }
    }
}

TEST(MapContentTest, EachLevelPlaysOnAFieldOfItsOwn)
{
    const Engine::cXML objects((shipped / "game/worlds/objects/objects.xml").string());
    std::map<std::string, std::vector<cSplinePath>> routes;
    std::map<std::string, sGround> grounds;
    std::map<std::string, Engine::cVector2> castles;
    for (const char* level : kMapLevels) {
        SCOPED_TRACE(level);
        const std::string base = std::string("game/worlds/") + level;
        const Engine::cXML mapFile((shipped / (base + "_map.xml")).string());
        const cMapWithObjects map(&mapFile, &objects, nullptr);
        castles[level] = map.getCastlePosition();
        routes[level] = levelRoutes(level);
        grounds[level] = readGround(level);
        ASSERT_EQ(grounds[level].width, 1024u) << "no ground picture of its own";

        // The first picture is the level's own ground.
        Engine::cXML* ground = nullptr;
        ASSERT_TRUE(mapFile.getChildAt(0, ground));
        EXPECT_EQ(ground->getAttribute("File"), toWString(std::string(level) + ".png"));

        // Trees, rocks and buildings stand off the roads (30 units from the
        // middle of a road, whose half width is 25).
        Engine::cXML* placed = nullptr;
        for (unsigned i = 2; mapFile.getChildAt(i, placed); ++i) {
            std::string file;
            fromWString(file, placed->getAttribute("File"));
            const std::string name = file.substr(0, file.find('.'));
            Engine::tXMLNodeList descriptions;
            objects.getDescendants(name, descriptions);
            ASSERT_EQ(descriptions.size(), 1u) << file;
            Engine::cRect size;
            fromWString(size, descriptions.front()->getAttribute("rect"));
            std::string rect;
            fromWString(rect, placed->getAttribute("Rect"));
            const float left = std::stof(rect.substr(rect.find("X=") + 2));
            const float top = std::stof(rect.substr(rect.find("Y=") + 2));
            for (const cSplinePath& route : routes[level])
                for (const Engine::cVector2& at : route.getSamples()) {
                    const float dx = std::max({left - at.x, 0.0f, at.x - (left + size.maxX)});
                    const float dy = std::max({top - at.y, 0.0f, at.y - (top + size.maxY)});
                    ASSERT_GT(dx * dx + dy * dy, 30.0f * 30.0f) << file << " at " << rect;
                }
        }
    }
    for (const auto& [level, paths] : routes) {
        SCOPED_TRACE(level);
        for (const cSplinePath& route : paths) {
            // Its road is drawn on its own ground ...
            EXPECT_GE(shareOnRoad(grounds[level], route, castles[level]), 0.97f);
            for (const auto& [other, otherPaths] : routes) {
                if (other == level)
                    continue;
                // ... and no other level has it, nor a road along it.
                for (const cSplinePath& otherRoute : otherPaths)
                    EXPECT_NE(route.getBasePoints(), otherRoute.getBasePoints()) << other;
                EXPECT_LT(shareOnRoad(grounds[other], route, castles[other]), 0.8f) << other;
            }
        }
    }
}
