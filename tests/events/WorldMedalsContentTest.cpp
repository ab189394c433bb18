// The shipped medals of the worlds, as a player meets them: the bronze, silver
// and gold achievements that missionselector/world_types.xml gives a world
// name that world as the world map titles it, in English and in Russian, and
// ask, in this order, for every mission won, for two stars or more and for
// three stars; an achievement whose texts name a world is one of its medals.
// A world's map title is the title standing on the map page of its missions.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include "events/AchievementNames.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace contenttest;

const std::filesystem::path medalsData = std::filesystem::path(zdtest::sourceDir()) / "data";

std::unique_ptr<XmlNode> loadMedalData(const std::string& name)
{
    return parseXml(readBytes(medalsData / name));
}

// The string table of a language: text key to translation.
std::map<std::string, std::string> medalStringTable(const std::string& name)
{
    std::map<std::string, std::string> table;
    const auto root = loadMedalData(name);
    for (const auto& entry : root->children) {
        const XmlNode* key = entry->child("text");
        const XmlNode* translation = entry->child("translation");
        if (key != nullptr && translation != nullptr)
            table[key->text] = translation->text;
    }
    return table;
}

// The x of a "x y" or "x,y" position on the map.
float mapX(const std::string& position)
{
    return std::stof(position);
}

struct sWorldMedals {
    std::string type;
    std::string english;
    std::string russian;
    std::array<std::string, 3> medals;
};

// Every world type with its map title in both languages and its three medals.
std::vector<sWorldMedals> shippedWorldMedals()
{
    const std::map<std::string, std::string> english = medalStringTable("sys/strings.xml");
    const std::map<std::string, std::string> russian = medalStringTable("lang/ru/sys/strings.xml");
    const auto map = loadMedalData("missionselector/selectionmanager.xml");
    const XmlNode* background = map->child("background");
    const float pageWidth = std::stof(background->child("page")->attributes.at("page_width"));
    std::map<int, std::string> titleOfPage;
    for (const auto& element : background->child("world_map_back")->children)
        if (element->name == "text") {
            const int page = int(mapX(element->attributes.at("position")) / pageWidth);
            EXPECT_EQ(titleOfPage.count(page), 0u) << "two titles on page " << page;
            titleOfPage[page] = element->attributes.at("string");
        }
    const auto missions = loadMedalData("game/briefing/mission_descriptions.xml");
    std::map<std::string, std::set<int>> pagesOfWorld;
    for (const auto& mission : missions->child("missions")->children)
        pagesOfWorld[mission->attributes.at("level_type")].insert(
            int(mapX(mission->attributes.at("on_map_position")) / pageWidth));

    std::vector<sWorldMedals> worlds;
    const auto types = loadMedalData("missionselector/world_types.xml");
    for (const auto& world : types->children) {
        sWorldMedals medals;
        medals.type = world->attributes.at("name");
        const std::set<int>& pages = pagesOfWorld[medals.type];
        EXPECT_EQ(pages.size(), 1u) << medals.type << ": its missions stand on one map page";
        const std::string key = pages.empty() ? "" : titleOfPage[*pages.begin()];
        EXPECT_EQ(english.count(key) + russian.count(key), 2u) << medals.type << ": " << key;
        medals.english = english.count(key) != 0 ? english.at(key) : "<no title>";
        medals.russian = russian.count(key) != 0 ? russian.at(key) : "<no title>";
        const XmlNode* achievements = world->child("achievements");
        if (achievements != nullptr) {
            const char* const kinds[] = {"bronse", "silver", "gold"};
            for (size_t medal = 0; medal < 3; ++medal)
                if (achievements->attributes.count(kinds[medal]) != 0)
                    medals.medals[medal] = achievements->attributes.at(kinds[medal]);
        }
        worlds.push_back(medals);
    }
    return worlds;
}

TEST(WorldMedalsContent, EachWorldsMedalsNameItsMapTitleAndAskForMoreInTurn)
{
    const std::vector<sWorldMedals> worlds = shippedWorldMedals();
    ASSERT_FALSE(worlds.empty());
    const std::map<std::string, std::string> russian = medalStringTable("lang/ru/sys/strings.xml");
    std::map<std::string, const XmlNode*> settings;
    const auto achievements = loadMedalData("game/achievements.xml");
    for (const auto& element : achievements->children)
        settings[element->name] = element.get();
    std::set<std::string> known;
    for (const auto& [id, name] : getAchievementNames())
        known.insert(name);

    // Bronze, silver, gold: each asks more than the one before, worded short
    // enough to be read in the achievements' rows.
    const std::array<std::pair<std::string, std::string>, 3> english = {{
        {"Win every mission of the ", "."},
        {"Win all ", " missions with 2+ stars."},
        {"Win all ", " missions with 3 stars."},
    }};
    const std::array<std::pair<std::string, std::string>, 3> russianWords = {{
        {"Пройдите все миссии «", "»."},
        {"Пройдите «", "» на 2+ звезды."},
        {"Пройдите «", "» на три звезды."},
    }};
    std::set<std::string> medalsOfAllWorlds;
    for (const sWorldMedals& world : worlds) {
        for (size_t medal = 0; medal < 3; ++medal) {
            const std::string& name = world.medals[medal];
            SCOPED_TRACE(world.type + " medal " + std::to_string(medal) + ": " + name);
            EXPECT_EQ(known.count(name), 1u) << "the game knows no such achievement";
            EXPECT_TRUE(medalsOfAllWorlds.insert(name).second) << "a medal of two worlds";
            if (settings.count(name) == 0) {
                ADD_FAILURE() << "not described in game/achievements.xml";
                continue;
            }
            const std::string& description = settings.at(name)->attributes.at("description");
            EXPECT_EQ(description, english[medal].first + world.english + english[medal].second);
            // Compared as text, so that a failure prints the Cyrillic readably.
            const std::string shown =
                russian.count(description) != 0 ? russian.at(description) : "<none>";
            const std::string wanted =
                russianWords[medal].first + world.russian + russianWords[medal].second;
            EXPECT_TRUE(shown == wanted) << "Russian: " << shown << "\nwanted:  " << wanted;
        }
    }

    // No other achievement speaks of a world: it could never be won there.
    for (const auto& element : achievements->children) {
        std::string texts;
        for (const char* text : {"title", "description"}) {
            const std::string& englishText = element->attributes.at(text);
            texts += englishText + "\n";
            if (russian.count(englishText) != 0)
                texts += russian.at(englishText) + "\n";
        }
        for (const sWorldMedals& world : worlds) {
            const bool namesWorld = texts.find(world.english) != std::string::npos ||
                                    texts.find(world.russian) != std::string::npos;
            const bool ofWorld = world.medals[0] == element->name ||
                                 world.medals[1] == element->name ||
                                 world.medals[2] == element->name;
            EXPECT_TRUE(!namesWorld || ofWorld)
                << element->name << " names " << world.english << " but is none of its medals";
        }
    }
}

} // namespace
