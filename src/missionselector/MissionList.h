// The missions the game knows, from game/briefing/mission_descriptions.xml
// (child "missions", one element per mission with its "level_type"), and the
// first mission of a new profile. Mission and world names build file paths,
// so a name read from a profile or a save is checked here before use.
#pragma once

#include "missionselector/WorldTypes.h"

#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

// The app setting "first_mission_name", read on the first call and returned
// unchanged by every later one; empty without the setting, and for a name
// that is not plain (logged).
const std::string& getFirstMissionName();
// Every mission of the descriptions, in document order.
const std::vector<std::string>& getAllMissionNames();
// A plain name: 1 to 64 characters of A-Z, a-z, 0-9 and "_".
bool isPlainName(const std::string& name);
// A plain name that the descriptions list (any plain name while the game has
// no descriptions).
bool isKnownMission(const std::string& name);
// The level type the descriptions give a mission; empty when unknown.
std::string getMissionLevelType(const std::string& mission);

// Replaces the known missions with those of a descriptions document (null:
// read the data file again on next use), and forgets the first mission name.
void loadMissionList(const Engine::cXML* descriptions);
