// The shipped lesson area against the shipped missions: the upgrade and the
// repair lessons start only on a tower high enough on the fitted field
// ("repair_and_upgrade_height_coef" of the screen's height), so every mission
// needs a place in that band from which an archer reaches a path (to gain
// its experience on the enemies there), or a new player never meets the
// upgrade lesson there. The repair lesson needs more: the enemies that shoot
// towers (those with a "shoot_period") hurt the towers within their reach of
// the paths they walk in the mission's waves, and the lesson is to come at
// the first of those that is badly hurt, wherever the player built it: in
// the first mission that has such enemies or, for a player whose towers
// stood it out there, in any later one. So every place within that reach, in
// every mission, lies in the band.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include "common/gfxRenderer.h"
#include "game/BattleCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace contenttest;
using Engine::cVector2;

const std::filesystem::path kLessonData = std::filesystem::path(zdtest::sourceDir()) / "data";

std::unique_ptr<XmlNode> loadLessonData(const std::string& name)
{
    return parseXml(readBytes(kLessonData / name));
}

std::vector<float> numbers(const std::string& text)
{
    std::vector<float> out;
    std::istringstream in(text);
    for (float value; in >> value;)
        out.push_back(value);
    return out;
}

cVector2 point(const XmlNode& node, const char* attribute)
{
    const auto it = node.attributes.find(attribute);
    const std::vector<float> xy = numbers(it != node.attributes.end() ? it->second : "");
    return xy.size() == 2 ? cVector2(xy[0], xy[1]) : cVector2(0.0f, 0.0f);
}

// The distance from p to the segment ab with y stretched by yScale: the
// enemies' range is an ellipse whose vertical half-axis is 0.7 of its radius.
float distanceToSegment(cVector2 p, cVector2 a, cVector2 b, float yScale = 1.0f)
{
    p.y *= yScale;
    a.y *= yScale;
    b.y *= yScale;
    const cVector2 ab = b - a;
    const float length = ab.x * ab.x + ab.y * ab.y;
    float t = length > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const cVector2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The map's size: its background picture as the map draws it ("Rect" W and H).
cVector2 mapSize(const std::string& mission, const XmlNode& objects)
{
    const auto map = loadLessonData("game/worlds/" + mission + "_map.xml");
    for (const auto& object : map->children) {
        const std::string file =
            object->attributes.count("File") ? object->attributes.at("File") : std::string();
        const std::string stem = file.substr(0, file.find('.'));
        const XmlNode* kind = nullptr;
        for (const auto& group : objects.children)
            if (const XmlNode* found = group->child(stem))
                kind = found;
        if (kind == nullptr || kind->attributes.count("type") == 0 ||
            kind->attributes.at("type") != "background")
            continue;
        const std::string rect = object->attributes.at("Rect");
        const auto value = [&](const char* key) {
            const size_t at = rect.find(key);
            return at == std::string::npos ? 0.0f : std::stof(rect.substr(at + 2));
        };
        return {value("W="), value("H=")};
    }
    return {0.0f, 0.0f};
}

// The shipped lessons' band, the missions and what every one of them needs:
// the field fitted as the battle starts (and as each lesson shows it) on the
// 960 x 640 screen of the start.
class TowerLessonAreaContent : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const auto settings = loadLessonData("common/app_settings.xml");
        ASSERT_EQ(settings->attributes.count("repair_and_upgrade_height_coef"), 1u);
        share = std::stof(settings->attributes.at("repair_and_upgrade_height_coef"));
        objects = loadLessonData("game/worlds/objects/objects.xml");
        units = loadLessonData("game/units.xml");
        descriptions = loadLessonData("game/briefing/mission_descriptions.xml");
        ASSERT_NE(descriptions->child("missions"), nullptr);
        width = g_screenWidth;
        height = g_screenHeight;
        g_screenWidth = 960;
        g_screenHeight = 640;
    }
    void TearDown() override
    {
        g_screenWidth = width;
        g_screenHeight = height;
    }

    // The mission's field as the battle fits it on the screen.
    ::testing::AssertionResult fit(const std::string& mission, const XmlNode& background,
                                   cBattleCamera& camera) const
    {
        const cVector2 size = mapSize(mission, *objects);
        if (!(size.x > 0.0f))
            return ::testing::AssertionFailure() << "no map size";
        camera.setMapSize(size);
        camera.computeMinScale();
        cVector2 offset = point(background, "screen_offset");
        const float minScale = camera.getMinScale();
        offset.x -= std::max(0.0f, offset.x + 960.0f / minScale - size.x);
        offset.y -= std::max(0.0f, offset.y + 640.0f / minScale - size.y);
        camera.setScreenOffset(offset);
        camera.fit();
        return ::testing::AssertionSuccess();
    }

    bool inBand(const cBattleCamera& camera, cVector2 at) const
    {
        return camera.worldToScreen(at).y <= share * 640.0f;
    }

    float share = 0.0f;
    std::unique_ptr<XmlNode> objects, units, descriptions;
    int32_t width = 0, height = 0;
};

// The segments of the level's paths; only those with these ids when given.
std::vector<std::pair<cVector2, cVector2>> pathSegments(const XmlNode& background,
                                                        const std::vector<std::string>& ids = {})
{
    std::vector<std::pair<cVector2, cVector2>> segments;
    for (const auto& path : background.child("pathes")->children) {
        const auto id = path->attributes.find("id");
        if (!ids.empty() && (id == path->attributes.end() ||
                             std::find(ids.begin(), ids.end(), id->second) == ids.end()))
            continue;
        for (size_t i = 1; i < path->children.size(); ++i)
            segments.emplace_back(point(*path->children[i - 1], "pos"),
                                  point(*path->children[i], "pos"));
    }
    return segments;
}

TEST_F(TowerLessonAreaContent, EveryMissionHasAPlaceWhereTheTowerLessonsCanStart)
{
    const auto hierarchy = loadLessonData("game/towers_hierarchy.xml");
    const float reach =
        numbers(hierarchy->child("towers")->children.front()->attributes.at("attack_radius"))
            .front();
    for (const auto& mission : descriptions->child("missions")->children) {
        SCOPED_TRACE(mission->name);
        const auto level = loadLessonData("game/worlds/" + mission->name + ".xml");
        const XmlNode* background = level->child("background");
        ASSERT_NE(background, nullptr);
        cBattleCamera camera;
        ASSERT_TRUE(fit(mission->name, *background, camera));
        const auto segments = pathSegments(*background);
        int places = 0;
        for (const auto& place : background->child("tower_places")->children) {
            const cVector2 at = point(*place, "pos");
            float nearest = 1e9f;
            for (const auto& [a, b] : segments)
                nearest = std::min(nearest, distanceToSegment(at, a, b));
            if (inBand(camera, at) && nearest <= reach)
                ++places;
        }
        EXPECT_GE(places, 1) << "no place in the lessons' band reaches a path";
    }
}

// The places that an enemy shooting towers reaches from where it walks (its
// group's path in the mission's waves, its cannon's "attack_radius" as an
// ellipse 0.7 as high as wide) all lie in the band, in every mission.
TEST_F(TowerLessonAreaContent, EveryPlaceThatEnemiesShootLetsTheRepairLessonStart)
{
    int shootingMissions = 0;
    for (const auto& mission : descriptions->child("missions")->children) {
        SCOPED_TRACE(mission->name);
        const auto level = loadLessonData("game/worlds/" + mission->name + ".xml");
        const XmlNode* background = level->child("background");
        const XmlNode* waves = level->child("waves");
        ASSERT_NE(background, nullptr);
        ASSERT_NE(waves, nullptr);
        cBattleCamera camera;
        ASSERT_TRUE(fit(mission->name, *background, camera));

        // Each shooting unit's reach on the paths its groups walk.
        std::vector<std::pair<float, std::vector<std::pair<cVector2, cVector2>>>> shooters;
        for (const auto& wave : waves->children) {
            const XmlNode* enemies = wave->child("enemies");
            if (enemies == nullptr)
                continue;
            for (const auto& group : enemies->children) {
                const XmlNode* unit = units->child(group->attributes.at("enemy_id"));
                ASSERT_NE(unit, nullptr) << group->attributes.at("enemy_id");
                const XmlNode* cannon = unit->child("cannon");
                if (unit->attributes.count("shoot_period") == 0 || cannon == nullptr)
                    continue;
                shooters.emplace_back(std::stof(cannon->attributes.at("attack_radius")),
                                      pathSegments(*background, {group->attributes.at("path_id")}));
                ASSERT_FALSE(shooters.back().second.empty()) << group->name;
            }
        }
        if (shooters.empty())
            continue;
        ++shootingMissions;
        int reached = 0;
        for (const auto& place : background->child("tower_places")->children) {
            const cVector2 at = point(*place, "pos");
            bool shot = false;
            for (const auto& [radius, segments] : shooters)
                for (const auto& [a, b] : segments)
                    shot = shot || distanceToSegment(at, a, b, 1.0f / 0.7f) <= radius;
            if (!shot)
                continue;
            ++reached;
            EXPECT_TRUE(inBand(camera, at))
                << place->name << " is shot at but stands at screen y "
                << camera.worldToScreen(at).y << ", below the band's " << share * 640.0f;
        }
        EXPECT_GE(reached, 1) << "the enemies that shoot towers reach no place";
    }
    EXPECT_GE(shootingMissions, 1) << "no mission has enemies that shoot towers";
}

} // namespace
