// A game world for the world-map tests: the menu test world with the world
// map's shipped layouts, a profile, and a small campaign of its own: seven
// missions on the main chain in packs of three (4 and 5 stars to finish, the
// third pack 9), a side mission after m2, a mission whose predecessor is
// missing and one that waits for helping friends, over two worlds.
#pragma once

#include "support/BuildPaths.h"
#include "support/menu/MenuTestSupport.h"

#include "Profile.h"
#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "common/gfxRenderer.h"
#include "missionselector/MissionList.h"
#include "missionselector/MissionSelector.h"
#include "missionselector/WorldTypes.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <cstring>
#include <string>

namespace zdtest::missions
{

inline constexpr const char* kCampaign = R"(<d><missions>
  <m1 level_type="dangerousForest" on_map_position="100,200" name="t1" number="1"/>
  <m2 previous="m1" level_type="dangerousForest" on_map_position="200,200"/>
  <m3 previous="m2" level_type="dangerousForest" on_map_position="300,200"/>
  <m3x previous="m2" level_type="dangerousForest" bonus_mission="1"/>
  <m4 previous="m3" level_type="winter_world"/>
  <m5 previous="m4" level_type="winter_world"/>
  <m6 previous="m5" level_type="winter_world"/>
  <m7 previous="m6" level_type="winter_world"/>
  <lonely previous="nowhere" level_type="winter_world"/>
  <x_helped previous="m1" level_type="dangerousForest" invited_friends_to_open="2"/>
</missions></d>)";

class cMissionWorld
{
  public:
    cMissionWorld()
    {
        for (const char* path :
             {"missionselector/selectionmanager.xml", "missionselector/world_types.xml",
              "missionselector/finish_game_dialog.xml",
              "missionselector/lack_stars_to_new_level_dlg.xml",
              "missionselector/replace_saved_game_confirmation.xml",
              "missionselector/mission_locked_dialog.xml", "game/briefing/briefing_dialog.xml",
              "game/briefing/mission_descriptions.xml", "game/mission_locks.xml",
              "game/game_guide/game_guid.xml", "mainmenu/credits.xml", "game/worlds/forest_1.xml",
              "game/worlds/forest_2.xml", "game/worlds/forest_3.xml", "game/worlds/winter_1.xml",
              "game/worlds/winter_2.xml", "game/worlds/winter_3.xml"})
            menu.world.writeData(
                path, fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path));
    }
    ~cMissionWorld()
    {
        g_screenWidth = m_savedScreenWidth;
        loadMissionList(nullptr);
        clearWorldTypes();
        appSettingsMap.clear();
    }

    // The shipped campaign, or the small one of this file.
    void start(bool shippedCampaign)
    {
        loadMissionList(nullptr);
        clearWorldTypes();
        appSettingsMap.clear();
        menu.start();
        // The map's pages are one 960-pixel screen wide.
        g_screenWidth = 960;
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
        selector = getMissionSelector();
        if (!shippedCampaign)
            useCampaign(kCampaign);
    }

    void useCampaign(const char* text)
    {
        Engine::cXML document(text, std::strlen(text));
        loadMissionList(&document);
        loadAppSettings();
        appSettingsMap["first_mission_name"] = u"m1";
        appSettingsMap["number_of_missions_in_pack"] = u"3";
        appSettingsMap["stars_to_finish_pack_of_missions"] = u"4 5";
        appSettingsMap["coins_for_open_gate"] = u"100";
        loadMissionList(&document);
        selector->loadMissions(&document);
    }

    // The star gates wait for the player state's flag, which nothing in the
    // game sets.
    static void setGates(bool on) { g_gameState->setAdsEnabled(on); }
    static void setState(const std::string& mission, int state)
    {
        g_gameState->setInt(missionStateKey(mission).c_str(), state);
    }
    static int state(const std::string& mission)
    {
        return g_gameState->getInt(missionStateKey(mission).c_str(), 1);
    }

    zdtest::menu::cMenuWorld menu;
    cMissionSelector* selector = nullptr;

  private:
    int32_t m_savedScreenWidth = g_screenWidth;
};

} // namespace zdtest::missions
