// The events test world; see EventsTestSupport.h.
#include "events/EventsTestSupport.h"

#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"
#include "events/EventDocuments.h"
#include "file/CryptFile.h"
#include "file/RealFile.h"
#include "game/towers/TowersHierarchy.h"
#include "missionselector/MissionList.h"
#include "options/DefectiveProfileDlg.h"
#include "support/file/FileTestSupport.h"
#include "system/GameState.h"

#include "Profile.h"
#include "interfaces/IFileManager.h"

namespace eventsTest
{
namespace
{

// Font attributes shared by the title and message texts of the test pop-ups; they are spliced into
// the notifications layout below.
const char* const font = R"(font="fonts/block.fnt" texture="fonts/block.png" spacewidth="8")";

// Builds one self-closing element named after the achievement, with an 8-by-8 block picture and
// the title "<name> title", then the given attributes; for example, achievement("Duel",
// "key_value=\"3\"") gives <Duel texture="fonts/block.png" rect="0 0 8 8" title="Duel title"
// key_value="3"/>.
std::string achievement(const std::string& name, const std::string& attributes)
{
    return "<" + name + " texture=\"fonts/block.png\" rect=\"0 0 8 8\" title=\"" + name +
           " title\" " + attributes + "/>";
}

} // namespace

std::map<std::string, std::string> defaultData()
{
    std::map<std::string, std::string> data;
    std::string achievements = "<achievements>";
    // A std::map is iterated in key order, so the achievements are written sorted by name rather
    // than in the order listed here. An entry with empty attributes, such as goblin_roast1, still
    // yields a valid element.
    for (const auto& [name, attributes] : std::map<std::string, std::string>{
             {"MoneyCant", R"(key_value="100" amount="50" reward_type="coins" show_progress="1"
                              description="Earn %d coins, %d times")"},
             {"MoneyCant2", R"(key_value="200")"},
             {"MoneyCant3", R"(key_value="300" amount="3" reward_type="stars")"},
             {"TweetyBird", R"(key_value="1")"},
             {"ArchersAgains_1", R"(key_value="1")"},
             {"ArchersAgains_2", R"(key_value="2")"},
             {"ArchersAgains_3", R"(key_value="3")"},
             {"Exercise_1", R"(key_value="1")"},
             {"Exercise_2", R"(key_value="1")"},
             {"Exercise_3", R"(key_value="1")"},
             {"GreatMilitaryLeader", R"(key_value="1")"},
             {"Sniper_1", R"(key_value="2" group_id="sniper" priority="1")"},
             {"Sniper_2", R"(key_value="4" group_id="sniper" priority="2")"},
             {"Sniper_3", R"(key_value="6" group_id="sniper" priority="3")"},
             {"resurection_usage1", R"(key_value="1")"},
             {"resurection_usage2", R"(key_value="2")"},
             {"resurection_usage3", R"(key_value="4")"},
             {"heal_usage1", R"(key_value="1")"},
             {"heal_usage2", R"(key_value="2")"},
             {"heal_usage3", R"(key_value="4")"},
             {"upgrade_freeze_1", R"(key_value="1")"},
             {"upgrade_freeze_2", R"(key_value="2")"},
             {"upgrade_freeze_3", R"(key_value="4")"},
             {"upgrade_resurection_3", R"(key_value="2")"},
             {"upgrade_repair_3", R"(key_value="2")"},
             {"upgrade_meteor_3", R"(key_value="2")"},
             {"great_mage", R"(key_value="1" amount="5" reward_type="stars")"},
             {"goblin_roast1", "" /* no target */},
             {"brothrs_in_arms1", R"(key_value="2")"},
             {"brothrs_in_arms2", R"(key_value="4")"},
             {"brothrs_in_arms3", R"(key_value="10")"},
             {"first_blood", R"(key_value="1" amount="10" reward_type="coins")"},
             {"Duel", R"(key_value="3")"},
             {"Duel1", R"(key_value="2")"},
             {"Duel2", R"(key_value="1")"},
             {"Strateg", R"(key_value="50")"},
             {"Strateg1", R"(key_value="20")"},
             {"Strateg2", R"(key_value="5")"},
             {"HuricaneOfDeath", R"(key_value="10")"},
             {"HuricaneOfDeath1", R"(key_value="20")"},
             {"HuricaneOfDeath2", R"(key_value="40")"},
             {"SlimyTrail", R"(key_value="10")"},
             {"IceGoAvay", R"(key_value="10")"},
             {"IceCrumbs", R"(key_value="10")"},
         })
        achievements += achievement(name, attributes);
    data["game/achievements.xml"] = achievements + "</achievements>";

    std::string defaults = R"(<events><free_money><o name="tellafriend"/><o name="subscribe"/>
        <o name="sponsorpay"/><o name="rateme"/><o name="moreourgames"/></free_money>
        <achievements><a name="NoSuchAchievement"/><a name="Messenger"/>)";
    // One <a> per name returned by getAchievementNames, written after the two fixed entries, so
    // the default events list every name the achievements system is given in startState.
    for (const auto& [id, name] : getAchievementNames())
        defaults += "<a name=\"" + name + "\"/>";
    data["game/default_events.xml"] = defaults + R"(</achievements>
        <share_with_friends hours="2" reward="7"><o name="subscribe" reward="10"/>
        <o name="tellafriend" reward="30"/></share_with_friends></events>)";

    data["bank/free_page.xml"] = R"(<page><free_actions>
        <tellafriend amount="5" coldown="24" reward_type="stars"/>
        <subscribe amount="20" coldown="0" reward_type="coins"/>
        <sponsorpay amount="7" coldown="1" reward_type="Stars"/>
        </free_actions></page>)";

    // Only the coins item has its own pop_up (300 wide). The "MoneyCant" item overrides only
    // menu_notifications, and the remaining items take their views from <default>. Tests edit the
    // speed string "0,600" here, so it must stay as written.
    data["common/notifications.xml"] =
        std::string(R"(<n idle_time="1" speed="0,600" start="0,-100" target="0,20">
        <background texture="fonts/block.png"/>
        <items>
          <i name="NOTIFICATION_RECIEVE_X_COINS"><pop_up width="300">
            <image texture="fonts/block.png"/><title )") +
        font + R"( string="Coins"/><message )" + font +
        R"( string="You got %d coins"/></pop_up></i>
          <i name="NOTIFICATION_RECIEVE_X_STARS"/>
          <i name="MoneyCant"><menu_notifications kind="own"/></i>
          <default><pop_up><image texture="fonts/block.png"/><title )" +
        font + R"(/><message )" + font + R"(/></pop_up>
            <menu_notifications kind="default"/></default>
        </items></n>)";

    // Read back through getEventDocument in startState and passed to loadMissionList.
    data["game/briefing/mission_descriptions.xml"] = R"(<d><missions>
        <m1 level_type="dangerousForest"/><m2 level_type="dangerousForest"/>
        <m3 level_type="winter_world"/></missions></d>)";
    return data;
}

// m_data begins as the default data; setData replaces entries before start() writes them.
cEventsWorld::cEventsWorld() : m_data(defaultData())
{
    // The world's manual clock becomes the platform clock for its lifetime; the destructor unsets
    // it after the state is gone.
    Engine::platform::setClock(&clock);
    constants.strings["game/profiles"] = "Profiles";
}

cEventsWorld::~cEventsWorld()
{
    // Teardown runs in reverse: the player state and store go first, then the event documents and
    // achievement settings are cleared, and the clock is removed last.
    stopState();
    clearEventDocuments();
    resetAchievementSettings();
    Engine::platform::setClock(nullptr);
}

void cEventsWorld::start()
{
    // The files are added before widgets.start(). Calling setData after start() changes nothing
    // that is read.
    for (const auto& [name, text] : m_data)
        widgets.addFile(name, text);
    widgets.start();
    // Cleared after the managers start and before startState, so the state loads its event
    // documents and settings from the files just added.
    clearEventDocuments();
    resetAchievementSettings();
    startState();
}

void cEventsWorld::restart()
{
    // Unlike start(), no data files are re-added. Only the state is rebuilt, so the store and
    // profile saved on disk are what loadProfile reads back.
    stopState();
    widgets.start();
    clearEventDocuments();
    resetAchievementSettings();
    startState();
}

void cEventsWorld::startState()
{
    // The mission list, the achievements system (with every name) and the store exist before the
    // game state is created and its profile loaded, which per the comment below also loads the
    // store.
    const Engine::cXML& descriptions = getEventDocument("game/briefing/mission_descriptions.xml");
    loadMissionList(&descriptions);
    achievements = std::make_unique<Engine::cAchievementsSystem>();
    for (const auto& [id, name] : getAchievementNames())
        achievements->addAchievement(name);
    store = std::make_unique<cEventStorage>();
    g_gameState = new cGameState();
    // Loading the profile loads the store; the first frame writes it.
    g_gameState->loadProfile();
    // One store update; storeFile() can then find the written file right after start().
    frames(1);
}

void cEventsWorld::stopState()
{
    // g_gameState is a raw global owned by this world. It is deleted before the store is reset.
    // The profile instance and its values go too, so the next startState builds them from disk.
    delete g_gameState;
    g_gameState = nullptr;
    delete Engine::cProfile::instance();
    Engine::cProfile::clearValues();
    store.reset();
    achievements.reset();
    closeDefectiveProfileDlg();
    releaseTowersHierarchy();
    // Undoes the loadMissionList(&descriptions) of startState.
    loadMissionList(nullptr);
}

std::string cEventsWorld::storePath() const
{
    const std::string& data = widgets.dataFolder();
    // Drops the trailing "data/" of the data folder. For example, "/tmp/w/data/" gives the root
    // "/tmp/w/" and the path "/tmp/w/Home/Saves/<store file name>".
    const std::string root = data.substr(0, data.size() - std::string("data/").size());
    return root + "Home/Saves/" + getEventStorageFileName();
}

namespace
{

std::string decipheredFile(const std::string& path)
{
    if (!fileTest::fileExists(path))
        return "<none>";
    Engine::cCryptFile file(std::make_unique<Engine::cRealFile>(path, Engine::fileAccessRead,
                                                                Engine::fileOpenExisting));
    return fileTest::readAll(file);
}

} // namespace

std::string cEventsWorld::storeFile() const
{
    return decipheredFile(storePath());
}

std::string cEventsWorld::profileFile() const
{
    const std::string& data = widgets.dataFolder();
    const std::string root = data.substr(0, data.size() - std::string("data/").size());
    // Needs a live profile instance, so it is only valid between start() and teardown; the root is
    // derived as in storePath.
    return decipheredFile(root + "Home/Saves/" + Engine::cProfile::instance()->getFilePath());
}

void cEventsWorld::frames(int count, float dt)
{
    // Each frame is one store update with the same dt; a count of zero or less runs none. The
    // store must exist, that is, after start().
    for (int i = 0; i < count; ++i)
        store->update(dt);
}

} // namespace eventsTest
