// The shipped lesson area against the shipped missions: the upgrade and the
// repair lessons start only on a tower high enough on the fitted field
// ("repair_and_upgrade_height_coef" of the screen's height), so every mission
// needs a place in that band from which an archer reaches a path (to gain
// its experience on the enemies there, and to be shot at by those that shoot
// towers), or a new player never meets the lessons there.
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

float distanceToSegment(cVector2 p, cVector2 a, cVector2 b)
{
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

TEST(TowerLessonAreaContent, EveryMissionHasAPlaceWhereTheTowerLessonsCanStart)
{
    const auto settings = loadLessonData("common/app_settings.xml");
    ASSERT_EQ(settings->attributes.count("repair_and_upgrade_height_coef"), 1u);
    const float share = std::stof(settings->attributes.at("repair_and_upgrade_height_coef"));
    const auto hierarchy = loadLessonData("game/towers_hierarchy.xml");
    const float reach =
        numbers(hierarchy->child("towers")->children.front()->attributes.at("attack_radius"))
            .front();
    const auto objects = loadLessonData("game/worlds/objects/objects.xml");
    const auto descriptions = loadLessonData("game/briefing/mission_descriptions.xml");

    const int32_t width = g_screenWidth, height = g_screenHeight;
    g_screenWidth = 960;
    g_screenHeight = 640;
    for (const auto& mission : descriptions->child("missions")->children) {
        SCOPED_TRACE(mission->name);
        const auto level = loadLessonData("game/worlds/" + mission->name + ".xml");
        const XmlNode* background = level->child("background");
        ASSERT_NE(background, nullptr);
        // The field fitted as the battle starts, and as each lesson shows it.
        const cVector2 size = mapSize(mission->name, *objects);
        ASSERT_GT(size.x, 0.0f);
        cBattleCamera camera;
        camera.setMapSize(size);
        camera.computeMinScale();
        cVector2 offset = point(*background, "screen_offset");
        const float minScale = camera.getMinScale();
        offset.x -= std::max(0.0f, offset.x + 960.0f / minScale - size.x);
        offset.y -= std::max(0.0f, offset.y + 640.0f / minScale - size.y);
        camera.setScreenOffset(offset);
        camera.fit();

        std::vector<std::pair<cVector2, cVector2>> segments;
        for (const auto& path : background->child("pathes")->children)
            for (size_t i = 1; i < path->children.size(); ++i)
                segments.emplace_back(point(*path->children[i - 1], "pos"),
                                      point(*path->children[i], "pos"));
        int places = 0;
        for (const auto& place : background->child("tower_places")->children) {
            const cVector2 at = point(*place, "pos");
            float nearest = 1e9f;
            for (const auto& [a, b] : segments)
                nearest = std::min(nearest, distanceToSegment(at, a, b));
            if (camera.worldToScreen(at).y <= share * 640.0f && nearest <= reach)
                ++places;
        }
        EXPECT_GE(places, 1) << "no place in the lessons' band reaches a path";
    }
    g_screenWidth = width;
    g_screenHeight = height;
}

} // namespace
