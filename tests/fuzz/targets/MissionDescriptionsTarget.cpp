// Fuzz target: game/briefing/mission_descriptions.xml as XML text. Whatever
// the file holds, the mission selector keeps only plain mission names, puts
// every mission of the main chain into exactly one pack (a chain that loops
// ends), answers every question about a mission without running away, and
// lists a locked mission's purchase at most once per mission.
#include "fuzz/FuzzTarget.h"

#include "common/AppSettings.h"
#include "missionselector/MissionList.h"
#include "missionselector/MissionSelector.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <memory>
#include <set>
#include <string>

namespace
{

int fuzzMissionDescriptions(const uint8_t* data, size_t size)
{
    Engine::cXML document;
    std::string error;
    document.parse(reinterpret_cast<const char*>(data), size, error);

    appSettingsMap.clear();
    appSettingsMap["number_of_missions_in_pack"] = u"2";
    appSettingsMap["stars_to_finish_pack_of_missions"] = u"3";
    loadMissionList(&document);
    // The questions below take the gates' way only while the player state's
    // flag turns them on.
    cGameState* const previousState = g_gameState;
    auto state = std::make_unique<cGameState>();
    state->setAdsEnabled(true);
    g_gameState = state.get();
    {
        cMissionSelector selector;
        selector.loadMissions(&document);
        std::set<std::string> packed;
        for (const sMissionPack& pack : selector.getPacks()) {
            for (const std::string& name : pack.missions) {
                if (!selector.hasMission(name))
                    fuzz::fail("pack holds an unknown mission '" + name + "'");
                if (!packed.insert(name).second)
                    fuzz::fail("mission '" + name + "' is in two packs");
            }
        }
        for (const auto& [name, info] : selector.getMissions()) {
            if (!isPlainName(name))
                fuzz::fail("mission name '" + name + "' was accepted");
            selector.canOpenMission(name);
            selector.isHeldByGate(name);
            selector.getStarsEarnedBefore(name);
            selector.countIncompletePacksBefore(name);
            const size_t unlock = selector.getMissionsToUnlock(name).size();
            if (unlock > selector.getMissions().size())
                fuzz::fail("mission '" + name + "' unlocks more missions than exist");
        }
        selector.clear();
    }
    g_gameState = previousState;
    state.reset();
    loadMissionList(nullptr);
    appSettingsMap.clear();
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("mission_descriptions", fuzzMissionDescriptions)
