// The world types table (see WorldTypes.h).
#include "missionselector/WorldTypes.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "events/AchievementNames.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "xml/XML.h"

namespace
{

// A function-local static, so the table is built on first use whatever the order of static
// initialisation. It stays empty until loadWorldTypes fills it, and the pointers that lookups
// return into it last only until the next load or clear.
std::vector<sWorldType>& table()
{
    static std::vector<sWorldType> worlds;
    return worlds;
}

// The first whitespace-delimited word of the attribute; empty when absent.
std::string word(const Engine::cXML* element, const char* name)
{
    // Example: an attribute of "  gold castle" gives begin 2 and end 7, so the result is "gold".
    // An absent or all-blank attribute gives the empty string.
    std::string text = Engine::wideToUtf8(element->getAttribute(name));
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find_first_of(" \t\r\n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The fallback stands when the attribute is absent or empty; otherwise fromWString parses the text
// into value.
int integer(const Engine::cXML* element, const char* name, int fallback)
{
    int value = fallback;
    const std::u16string& text = element->getAttribute(name);
    if (!text.empty())
        Engine::fromWString(value, text);
    return value;
}

int achievement(const Engine::cXML* achievements, const char* name)
{
    const std::string achievementName = word(achievements, name);
    // An absent or blank attribute gives noAchievement rather than asking getAchievementId about
    // an empty name.
    return achievementName.empty() ? noAchievement : getAchievementId(achievementName);
}

sWorldType readWorldType(const Engine::cXML* element)
{
    sWorldType world;
    world.name = word(element, "name");
    world.castle = word(element, "castle");
    world.cell = word(element, "cell");
    world.effectsPostfix = word(element, "effects_postfix");
    world.deadTowerType = word(element, "dead_tower_type");
    world.flag = word(element, "flag");
    // Worlds without an index keep -1, so a lookup by -1 matches the first of them.
    world.index = integer(element, "index", -1);
    world.castleIsTorch = integer(element, "castle_is_torch", 0) != 0;
    Engine::cXML* achievements = nullptr;
    // Without an achievements child the three slots keep the defaults from sWorldType.
    if (element->getChild("achievements", achievements) && achievements != nullptr) {
        world.achievements[0] = achievement(achievements, "bronse");
        world.achievements[1] = achievement(achievements, "silver");
        world.achievements[2] = achievement(achievements, "gold");
    }
    return world;
}

const std::vector<sWorldType>& loadedTable()
{
    // Every lookup goes through here, so getWorldTypes and both finds read the file on demand.
    if (table().empty())
        loadWorldTypes();
    return table();
}

} // namespace

void loadWorldTypes()
{
    std::vector<sWorldType>& worlds = table();
    // Cleared before reading, so a failed read leaves an empty table rather than the worlds of an
    // older read.
    worlds.clear();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(worldTypesPath) : nullptr;
    if (document == nullptr)
        return;
    Engine::cXML* element = nullptr;
    // A false getChildAt ends the loop; a null child is skipped without stopping it, so the
    // children after it are still read.
    for (unsigned i = 0; document->getChildAt(i, element); ++i) {
        if (element != nullptr)
            worlds.push_back(readWorldType(element));
    }
    Engine::releaseXml(document);
    if (worlds.empty())
        Engine::debugPrint("(EE) %s lists no world.", worldTypesPath);
}

void clearWorldTypes()
{
    table().clear();
}

const std::vector<sWorldType>& getWorldTypes()
{
    return loadedTable();
}

const sWorldType* findWorldType(const std::string& name)
{
    for (const sWorldType& world : loadedTable()) {
        if (world.name == name)
            return &world;
    }
    Engine::debugPrint("(EE) No world type \"%s\" in %s.", name.c_str(), worldTypesPath);
    return nullptr;
}

const sWorldType* findWorldTypeByIndex(int index)
{
    for (const sWorldType& world : loadedTable()) {
        if (world.index == index)
            return &world;
    }
    Engine::debugPrint("(EE) No world type with index %d in %s.", index, worldTypesPath);
    return nullptr;
}

namespace
{

// The current mission's world in the table (null when it has none); name
// gets the world's name.
const sWorldType* currentWorld(std::string& name)
{
    if (g_gameState != nullptr) {
        // The mission's level type comes first; the world name kept in the player state is used
        // only when the mission gives none. Without a player state the name stays empty and
        // findWorldType logs an error.
        name = getMissionLevelType(g_gameState->getMissionName());
        if (name.empty())
            name = g_gameState->getWorldName();
    }
    return findWorldType(name);
}

} // namespace

sWorldType getCurrentWorldType()
{
    std::string name;
    if (const sWorldType* world = currentWorld(name))
        return *world;
    // The record is returned by value, so callers never hold a pointer into the table.
    sWorldType unknown;
    unknown.name = name;
    return unknown;
}

std::string getCurrentEffectsPostfix()
{
    // Checked first, so that a state with neither a mission nor a world answers empty without the
    // error that findWorldType would log for an empty name.
    if (g_gameState == nullptr ||
        (g_gameState->getMissionName().empty() && g_gameState->getWorldName().empty()))
        return {};
    // Asked at every effect's spawn: the postfix alone, not a copy of the
    // whole world.
    std::string name;
    const sWorldType* world = currentWorld(name);
    return world != nullptr ? world->effectsPostfix : std::string();
}
