// The repair spell's levels as the shipped game/magic.xml gives them: each
// level's number and "repair_time" (the seconds a tower heals for).
#pragma once

#include "support/BuildPaths.h"

#include "Conversions.h"
#include "xml/XML.h"

#include <filesystem>
#include <vector>

namespace zdtest
{

struct sRepairLevel {
    int number = 0;
    float seconds = 0.0f;
};

// Empty when the file has no repair spell with levels.
inline std::vector<sRepairLevel> shippedRepairLevels()
{
    const Engine::cXML magic(
        (std::filesystem::path(zdtest::sourceDir()) / "data" / "game" / "magic.xml").string());
    std::vector<sRepairLevel> levels;
    Engine::cXML* description = nullptr;
    if (!magic.getChild("description", description))
        return levels;
    Engine::tXMLNodeList spells;
    description->getChildrenWithAttributes("spell", {{"id", u"repair"}}, spells);
    Engine::cXML* list = nullptr;
    if (spells.size() != 1 || !spells.front()->getChild("levels", list))
        return levels;
    Engine::tXMLNodeList entries;
    list->getChildren("level", entries);
    for (const Engine::cXML* entry : entries) {
        sRepairLevel level;
        fromWString(level.number, entry->getAttribute("number"));
        fromWString(level.seconds, entry->getAttribute("repair_time"));
        levels.push_back(level);
    }
    return levels;
}

} // namespace zdtest
