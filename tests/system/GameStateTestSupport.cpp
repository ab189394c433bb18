// The player-state test world; see GameStateTestSupport.h.
#include "system/GameStateTestSupport.h"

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

} // namespace

cGameStateWorld::cGameStateWorld()
{
    Engine::cXML descriptions(missions, std::strlen(missions));
    loadMissionList(&descriptions);
    g_gameState = new cGameState();
}

cGameStateWorld::~cGameStateWorld()
{
    delete g_gameState;
    g_gameState = nullptr;
    closeProfile();
    closeDefectiveProfileDlg();
    releaseTowersHierarchy();
    loadMissionList(nullptr);
}

void cGameStateWorld::restartState()
{
    delete g_gameState;
    g_gameState = nullptr;
    closeProfile();
    g_gameState = new cGameState();
}

void cGameStateWorld::closeProfile()
{
    delete Engine::cProfile::instance();
}

} // namespace gameStateTest
