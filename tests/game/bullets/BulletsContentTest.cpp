// The shipped game/bullets.xml against the files that name its projectiles:
// every gun of game/towers.xml and every unit's shot of game/units.xml has a
// description, every kind a tower shoots is a known one, every picture
// cell lies inside the sheet the art generator wrote, and every tower's shot
// has a sound.
#include "support/ContentFolders.h"
#include "support/graphics/PngSize.h"
#include "support/xml/XMLTestSupport.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using contentTest::generated;
using contentTest::shipped;

std::string attribute(const Engine::cXML& element, const char* name)
{
    return wideToUtf8(element.getAttribute(name));
}

// Every element below `element` (itself included) that has the attribute.
void collect(const Engine::cXML& element, const char* name, std::set<std::string>& out)
{
    if (!element.getAttribute(name).empty())
        out.insert(attribute(element, name));
    for (auto it = element.childrenBegin(); it != element.children().end(); ++it)
        collect(*it->second, name, out);
}

} // namespace

TEST(BulletsContentTest, EveryNamedProjectileIsDescribed)
{
    const Engine::cXML bullets((shipped / "game/bullets.xml").string());
    const Engine::cXML towers((shipped / "game/towers.xml").string());
    const Engine::cXML units((shipped / "game/units.xml").string());
    std::set<std::string> named;
    collect(towers, "bullet_name", named);
    const size_t fromTowers = named.size();
    collect(units, "bullet_name", named);
    EXPECT_GE(fromTowers, 8u);
    EXPECT_GT(named.size(), fromTowers);
    for (const std::string& name : named) {
        const Engine::cXML* description = nullptr;
        EXPECT_TRUE(bullets.getChild(name, description)) << name;
    }

    const std::set<std::string> kinds = {"",          "shotgun",    "piercing",
                                         "lightning", "acid_smoke", "selfdirecting_bullet"};
    std::set<std::string> used;
    for (auto it = bullets.childrenBegin(); it != bullets.children().end(); ++it) {
        const std::string type = attribute(*it->second, "type");
        EXPECT_TRUE(kinds.count(type)) << it->first << ": " << type;
        used.insert(type);
    }
    EXPECT_EQ(used, kinds) << "every kind is shipped";
}

TEST(BulletsContentTest, PicturesLieInsideTheSheet)
{
    const auto [width, height] = zdtest::pngSize(generated / "bullets/bullets.png");
    ASSERT_GT(width, 0u) << "the art generator wrote bullets/bullets.png";
    const Engine::cXML bullets((shipped / "game/bullets.xml").string());
    int cells = 0;
    std::function<void(const Engine::cXML&)> visit = [&](const Engine::cXML& element) {
        if (!element.getAttribute("rect").empty()) {
            EXPECT_EQ(attribute(element, "texture"), "bullets/bullets.png");
            std::istringstream rect(attribute(element, "rect"));
            uint32_t x = 0, y = 0, w = 0, h = 0;
            rect >> x >> y >> w >> h;
            int frames = 1;
            if (!element.getAttribute("frames").empty())
                fromWString(frames, element.getAttribute("frames"));
            EXPECT_LE(x + w * uint32_t(frames), width);
            EXPECT_LE(y + h, height);
            ++cells;
        }
        for (auto it = element.childrenBegin(); it != element.children().end(); ++it)
            visit(*it->second);
    };
    visit(bullets);
    EXPECT_GT(cells, 10);
}

// Every shot a tower fires is heard: its projectile (and each world's variant
// of it) names a sound, at the shot or at the hit, and every name it gives is
// one of the sound table's, whose file the sound generator wrote.
TEST(BulletsContentTest, EveryTowerShotHasASound)
{
    const Engine::cXML bullets((shipped / "game/bullets.xml").string());
    const Engine::cXML towers((shipped / "game/towers.xml").string());
    const Engine::cXML table((shipped / "sounds/soundmanager.xml").string());
    std::map<std::string, std::string> files;
    const Engine::cXML* sounds = nullptr;
    ASSERT_TRUE(table.getChild("sounds", sounds));
    for (auto it = sounds->childrenBegin(); it != sounds->children().end(); ++it)
        files[attribute(*it->second, "name")] = attribute(*it->second, "soundfile");

    std::set<std::string> fired;
    collect(towers, "bullet_name", fired);
    ASSERT_GE(fired.size(), 8u);
    int heard = 0;
    for (auto it = bullets.childrenBegin(); it != bullets.children().end(); ++it) {
        const std::string& name = it->first;
        const bool fromTower =
            std::any_of(fired.begin(), fired.end(), [&](const std::string& shot) {
                return name == shot || name.rfind(shot + "_", 0) == 0;
            });
        if (!fromTower)
            continue;
        SCOPED_TRACE(name);
        const Engine::cXML* sound = nullptr;
        ASSERT_TRUE(it->second->getChild("sound", sound)) << "a silent shot";
        std::vector<std::string> names;
        for (const char* key : {"name", "name_fast", "name_end"})
            if (const std::string value = attribute(*sound, key); !value.empty())
                names.push_back(value);
        EXPECT_FALSE(names.empty()) << "a sound element without a name";
        for (const std::string& played : names) {
            const auto file = files.find(played);
            ASSERT_NE(file, files.end()) << played << " is not in the sound table";
            EXPECT_TRUE(std::filesystem::exists(generated / file->second))
                << file->second << " was not generated";
        }
        ++heard;
    }
    EXPECT_GE(heard, int(fired.size()));
}
