// The player-state test world; see GameStateTestSupport.h.
#include "system/GameStateTestSupport.h"

#include "common/AppSettings.h"
#include "game/towers/TowersHierarchy.h"
#include "missionselector/MissionList.h"
#include "options/DefectiveProfileDlg.h"
#include "xml/XML.h"

#include <cstring>

namespace gameStateTest
{
namespace
{

const char* const missions = "<descriptions><missions>"
                             "<m1 level_type=\"dangerousForest\"/>"
                             "<m2 level_type=\"dangerousForest\"/>"
                             "<m3 level_type=\"winter_world\"/>"
                             "</missions></descriptions>";
const char* const kFirstMissionSetting = "first_mission_name";

} // namespace

cGameStateWorld::cGameStateWorld()
{
    // Keeps any earlier value of the setting, so the destructor can restore it or, when there was
    // none, erase it.
    if (const auto found = appSettingsMap.find(kFirstMissionSetting); found != appSettingsMap.end())
        m_firstMissionSetting = found->second;
    // Sets m1, the first mission of the list below, as the first mission, whatever the settings
    // held before.
    appSettingsMap.insert_or_assign(kFirstMissionSetting, std::u16string(u"m1"));
    Engine::cXML descriptions(missions, std::strlen(missions));
    loadMissionList(&descriptions);
    // The player state is built only after the mission list is loaded.
    g_gameState = new cGameState();
}

// Tears down in about the reverse order of the constructor and leaves the app settings as they
// were before it ran.
cGameStateWorld::~cGameStateWorld()
{
    delete g_gameState;
    g_gameState = nullptr;
    closeProfile();
    closeDefectiveProfileDlg();
    releaseTowersHierarchy();
    loadMissionList(nullptr);
    // Puts back the value saved in the constructor, or erases a setting that the constructor
    // added.
    if (m_firstMissionSetting)
        appSettingsMap.insert_or_assign(kFirstMissionSetting, *m_firstMissionSetting);
    else
        appSettingsMap.erase(kFirstMissionSetting);
}

void cGameStateWorld::restartState()
{
    delete g_gameState;
    g_gameState = nullptr;
    closeProfile();
    // A fresh player state, built after the old profile object is deleted.
    g_gameState = new cGameState();
}

void cGameStateWorld::closeProfile()
{
    delete Engine::cProfile::instance();
}

} // namespace gameStateTest
