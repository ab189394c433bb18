// The mission list, read once from the descriptions through the resource
// manager; see MissionList.h.
#include "missionselector/MissionList.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/AppSettings.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <map>
#include <optional>

namespace
{

const char* const descriptionsPath = "game/briefing/mission_descriptions.xml";

// names keeps document order, and levelTypes also serves as the set of names already taken.
struct sMissionList {
    std::vector<std::string> names;
    std::map<std::string, std::string> levelTypes;
};

// These stay empty until first used. Once set, even to an empty list, a value is reused until
// loadMissionList replaces or resets it.
std::optional<sMissionList> missionList;
std::optional<std::string> firstMission;

sMissionList readList(const Engine::cXML* descriptions)
{
    sMissionList list;
    Engine::cXML* missions = nullptr;
    if (descriptions == nullptr || !descriptions->getChild("missions", missions))
        return list;
    std::string name;
    Engine::cXML* mission = nullptr;
    // Children are visited by index until getChildAt fails, and name receives each child's element
    // name.
    for (unsigned i = 0; missions->getChildAt(i, mission, &name); ++i) {
        if (!isPlainName(name)) {
            Engine::debugPrintString("(WW) Mission descriptions: name refused: '" + name + "'");
            continue;
        }
        // A repeated name keeps its first entry and level type.
        if (list.levelTypes.count(name) != 0)
            continue;
        list.names.push_back(name);
        list.levelTypes[name] = wideToUtf8(mission->getAttribute("level_type"));
    }
    return list;
}

const sMissionList& getList()
{
    if (!missionList) {
        Engine::iResourceManager* resources = Engine::iResourceManager::instance();
        Engine::cXML* document =
            resources != nullptr ? resources->getXML(descriptionsPath) : nullptr;
        // A missing resource manager or document still caches an empty list, and isKnownMission
        // then accepts every plain name.
        missionList = readList(document);
        if (document != nullptr)
            Engine::releaseXml(document);
    }
    return *missionList;
}

} // namespace

void loadMissionList(const Engine::cXML* descriptions)
{
    if (descriptions != nullptr)
        missionList = readList(descriptions);
    else
        missionList.reset();
    // The first mission name is forgotten too, so the next getFirstMissionName reads the app
    // setting again.
    firstMission.reset();
}

const std::vector<std::string>& getAllMissionNames()
{
    return getList().names;
}

const std::string& getFirstMissionName()
{
    if (!firstMission) {
        std::string name = getAppSettingString("first_mission_name");
        // The name builds file paths (the mission's level and saves): one that
        // could reach outside the data folder is refused.
        if (!name.empty() && !isPlainName(name)) {
            Engine::debugPrintString("(WW) App setting first_mission_name refused: '" + name +
                                     "' is no plain mission name");
            name.clear();
        }
        firstMission = name;
    }
    return *firstMission;
}

bool isPlainName(const std::string& name)
{
    // The name must be 1 to 64 ASCII letters, digits or "_". Names such as "a/../b" or "x.xml"
    // fail at their first other character.
    if (name.empty() || name.size() > 64)
        return false;
    for (const char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

bool isKnownMission(const std::string& name)
{
    if (!isPlainName(name))
        return false;
    const sMissionList& list = getList();
    // An empty list means the descriptions gave nothing, and then every plain name counts as
    // known.
    return list.names.empty() || list.levelTypes.count(name) != 0;
}

std::string getMissionLevelType(const std::string& mission)
{
    const sMissionList& list = getList();
    const auto found = list.levelTypes.find(mission);
    // find leaves the map unchanged. An unknown mission, or one without "level_type", gives an
    // empty string.
    return found != list.levelTypes.end() ? found->second : std::string();
}
