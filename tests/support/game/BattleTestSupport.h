// A small battle for the battle scene's tests: a data folder with one unit of
// every unit id (3 a troop carrier of id 0), a level "m1" with one straight
// path and three short waves, a level "m2" whose one wave holds every unit, the battle controls,
// and a player state over a real profile store in a temporary per-user folder, so the battle save
// lands on disk where the game puts it. Textures and sounds are stand-ins that only record their
// life.
#pragma once

#include "support/game/TowersTestSupport.h"
#include "support/logic/ProfileTestSupport.h"
#include "support/resource/ResourceTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "game/BattleCamera.h"
#include "game/Game.h"
#include "game/level/World.h"
#include "game/units/EnemiesManager.h"
#include "game/units/UnitsCatalogue.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace battletest
{

inline const std::string kAnimations =
    "<base><idle><d rect='0 0 8 8' frames='2' fps='10'/></idle>"
    "<attack><d rect='0 0 8 8' frames='2' fps='10' mode='1'/></attack>"
    "<death><d rect='0 0 8 8' frames='3' fps='10' mode='1'/></death></base>";

// One unit per id 0 to 8: kinds 0 soldier, 1 technics, 2 air; each hits the
// castle for 10 every second once it has walked its path (the shot lands half
// a second into each attack).
// The unit of each id, 0 to 8.
inline const char* const kUnitNames[] = {"goblin", "orc",   "ogre", "wagon", "catapult",
                                         "troll",  "drake", "bat",  "boss"};

inline std::string unitsText()
{
    const int kinds[] = {0, 1, 0, 1, 1, 0, 2, 2, 0};
    std::string text = "<units>";
    for (int id = 0; id < 9; ++id) {
        text += std::string("<") + kUnitNames[id] + " internal_id='" + std::to_string(id) +
                "' kind='" + std::to_string(kinds[id]) +
                "' speed='60' health='20' money='5' scores='1 2 3 4 5' length_attack='0'"
                " attack_time='1' damage_to_base='10' self_radius='10' path_deviation='0'>" +
                kAnimations + "<cannon bullet_name='stone' pre_shoot='0.5'/>";
        if (id == 3)
            text += "<troop_carrier count='2' contain_id='goblin' delta_time='0.5'/>";
        text += std::string("</") + kUnitNames[id] + ">";
    }
    return text + "</units>";
}

// One group of `count` enemies of that unit, one every 0.5 s.
inline std::string groupText(const std::string& unit, int count)
{
    return "<g enemy_id='" + unit +
           "' color='ffffffff' path_id='0' boss='0' start_time='0' count='" +
           std::to_string(count) +
           "' delta_time='0.5' factor_money='1' factor_speed_move='1' factor_speed_attack='1'"
           " factor_score='1' factor_hit_power='1' factor_health='1' factor_perk='1'/>";
}

inline std::string waveText(const std::string& groups)
{
    return "<wave><enemies>" + groups + "</enemies></wave>";
}

// A level with one path of 4 base points across the field and the waves given.
inline std::string levelText(const std::string& waves)
{
    return "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
           "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
           "<b pos='300 300'/></p></pathes>"
           "<tower_places><t pos='150 200'/></tower_places></background>"
           "<waves>" +
           waves + "</waves></level>";
}

class cBattleWorld
{
  public:
    cBattleWorld()
    {
        files.writeData(
            "common/app_settings.xml",
            "<s normal_game_speed='1' fast_game_speed='2' mission_to_invoke_next_wave='0'"
            " invoke_next_wave_money_coeficient='1' money_finish='1 2 3'/>");
        files.writeData("game/units.xml", unitsText());
        files.writeData("game/worlds/m1.xml", levelText(waveText(groupText("goblin", 2)) +
                                                        waveText(groupText("drake", 1)) +
                                                        waveText(groupText("boss", 1))));
        std::string everyUnit;
        for (const char* unit : kUnitNames)
            everyUnit += groupText(unit, 1);
        files.writeData("game/worlds/m2.xml", levelText(waveText(everyUnit)));
        files.writeData("game/game.xml", gameText());
        files.writeData("game/towers_hierarchy.xml", towerstest::hierarchyText());
        files.writeData("game/towers.xml", towerstest::towersFileText());
        files.writeData("game/confirmation_exit.xml",
                        "<c><btnleft><button><out texture='ui/a.png' rect='0 0 8 8'"
                        " position='100 100'/></button></btnleft></c>");
        constants.strings["game/profiles"] = "profiles";
    }
    ~cBattleWorld() { stop(); }
    // Called once the services stand, before the battle scene is made: a test
    // puts its own resource loaders in here.
    std::function<void(Engine::cResourceManager&)> onServices;
    cBattleWorld(const cBattleWorld&) = delete;
    cBattleWorld& operator=(const cBattleWorld&) = delete;

    // Services, player state, camera and a battle scene prepared on mission m1.
    void start()
    {
        files.start();
        if (onServices)
            onServices(*files.resources);
        appSettingsMap.clear();
        const char* const missions = "<d><missions><m1 level_type='forest'/>"
                                     "<m2 level_type='forest'/></missions></d>";
        Engine::cXML descriptions(missions, std::strlen(missions));
        loadMissionList(&descriptions);
        // A hierarchy or units another test read from its own files are not
        // this battle's.
        getUnitsCatalogueObject().clear();
        releaseTowersHierarchy();
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
        g_gameState->setMissionName("m1");
        battleCameraHolder = std::make_unique<cBattleCamera>();
        game = std::make_unique<cGame>();
        game->prepare();
    }
    // The battle scene made again and prepared, as entering a battle anew.
    void restartBattle()
    {
        game.reset();
        game = std::make_unique<cGame>();
        game->prepare();
    }
    // The program ends: the battle unloads, the profile saves.
    void stop()
    {
        game.reset();
        battleCameraHolder.reset();
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        getUnitsCatalogueObject().clear();
        releaseTowersHierarchy();
        loadMissionList(nullptr);
        appSettingsMap.clear();
        files.stop();
    }
    // Runs frames of dt until the condition holds; false after `frames`.
    template <typename tCondition> bool runUntil(tCondition condition, int frames = 6000)
    {
        for (int i = 0; i < frames; ++i) {
            if (condition())
                return true;
            game->update(1.0f / 60.0f);
        }
        return condition();
    }
    // Runs the field until its wave has spawned, kills every enemy on it and
    // plays one frame, as a player who cleared the field; false when the wave
    // never finished spawning.
    bool clearTheField()
    {
        cWorld& world = *game->getWorld();
        if (!runUntil([&] { return world.noWaveSpawning(); }))
            return false;
        for (const auto& enemy : game->getEnemiesManager()->getEnemies()) {
            if (enemy->isAlive())
                enemy->damage(1e6f, cEnemyBase::kPlain, nullptr);
        }
        game->update(1.0f / 60.0f);
        return true;
    }
    // Debug lines reach the trace only.
    int debugLinesWith(const std::string& text) const
    {
        return static_cast<int>(trace.count("debug", text));
    }

    static std::string gameText()
    {
        return "<game><zoom zoom_in_factor='1.5'/>"
               "<btnplay><button><out texture='ui/a.png' rect='0 0 8 8' position='0 0'/>"
               "</button></btnplay>"
               "<btnpause><button><out texture='ui/a.png' rect='0 0 8 8' position='10 0'/>"
               "</button></btnpause>"
               "<btnspeedup><button><out texture='ui/a.png' rect='0 0 8 8' position='20 0'/>"
               "</button></btnspeedup>"
               "<invoke_wave><button><out texture='ui/a.png' rect='0 0 8 8' position='30 0'/>"
               "</button></invoke_wave>"
               "<progress position='40 0' size='100 8'><progress position='0 0' size='100 8'>"
               "<image tag='progress' texture='ui/a.png' rect='0 0 100 8'/></progress>"
               "</progress></game>";
    }

    widgetTest::cTrace trace;
    resTest::cResourceWorld files;
    profileTest::cConstantsStub constants;
    std::unique_ptr<cGame> game;
};

} // namespace battletest
