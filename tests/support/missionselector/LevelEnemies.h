// What a shipped mission sends, read straight from its level file's waves,
// and what a briefing says it shows: both as unit name to count, so that a
// test compares the screen with the data and not with a copy of it.
#pragma once

#include "support/BuildPaths.h"

#include "TextConversions.h"
#include "xml/XML.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace zdtest::missions
{

using tEnemyCounts = std::map<std::string, int>;

// The six missions of the shipped campaign.
inline constexpr const char* kShippedMissions[] = {"forest_1", "forest_2", "forest_3",
                                                   "winter_1", "winter_2", "winter_3"};

// Every group of every wave of data/game/worlds/<mission>.xml, added up by
// "enemy_id" (a group without "count" sends none).
inline tEnemyCounts enemiesOfLevel(const std::string& mission)
{
    tEnemyCounts counts;
    // Read here, not through the file manager a test may have set up.
    std::ifstream in(std::string(zdtest::sourceDir()) + "/data/game/worlds/" + mission + ".xml",
                     std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Engine::cXML level(text.data(), text.size());
    const Engine::cXML* waves = nullptr;
    if (!level.getChild("waves", waves) || waves == nullptr)
        return counts;
    for (const auto& [waveName, wave] : waves->children()) {
        const Engine::cXML* enemies = nullptr;
        if (!wave->getChild("enemies", enemies) || enemies == nullptr)
            continue;
        for (const auto& [groupName, group] : enemies->children()) {
            const int count = std::stoi("0" + wideToUtf8(group->getAttribute("count")));
            if (count > 0)
                counts[wideToUtf8(group->getAttribute("enemy_id"))] += count;
        }
    }
    return counts;
}

// "goblin:24 archer:10" as the briefing traces its row.
inline tEnemyCounts parseBriefingEnemies(const std::string& text)
{
    tEnemyCounts counts;
    std::istringstream in(text);
    for (std::string item; in >> item;) {
        const size_t colon = item.rfind(':');
        if (colon == std::string::npos)
            counts["(no count) " + item] = 0;
        else
            counts[item.substr(0, colon)] += std::stoi("0" + item.substr(colon + 1));
    }
    return counts;
}

} // namespace zdtest::missions
