// The achievement rules reached from where their happenings take place: a
// tower repaired through the towers manager, spells cast through the magic
// panel, a goblin burnt to death in the battle, tower levels bought in the
// towers shop and spell levels raised in the magic shop. Each moves the
// stored progress of its achievements; a failed action moves nothing.
#include "support/game/BattleTestSupport.h"

#include "game/magic/MagicTestSupport.h"
#include "shop/TowersShopFixture.h"
#include "system/GameStateKeys.h"

#include "AchievementsSystem.h"
#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/AchievementRules.h"
#include "events/AchievementSettings.h"
#include "events/EventDocuments.h"
#include "events/EventStorage.h"
#include "events/Notification.h"
#include "game/level/World.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "game/magic/MagicPanelLogic.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"
#include "game/units/EnemyBase.h"
#include "interfaces/IResourceManager.h"
#include "shop/PageTower.h"
#include "shop/PageTowerSub.h"
#include "shop/TowersShop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Targets 2, 4 and 10 for every group the callers reach: one count is 50, 25
// and 10 percent.
std::string achievementsText()
{
    // Both loops append the same three entries per group, with targets 2, 4 and 10. The names in
    // the second list end in an underscore, so the level digit joins them as Sniper_1 where the
    // first list gives hot_job1.
    std::string text = "<achievements>";
    for (const char* group : {"hot_job", "meteor_usage", "resurection_usage", "freeze_usage",
                              "heal_usage", "goblin_roast"}) {
        const std::string name = group;
        text += "<" + name + "1 key_value='2'/><" + name + "2 key_value='4'/><" + name +
                "3 key_value='10'/>";
    }
    for (const char* group : {"Sniper_", "Firebug_", "upgrade_freeze_", "upgrade_meteor_"}) {
        const std::string name = group;
        text += "<" + name + "1 key_value='2'/><" + name + "2 key_value='4'/><" + name +
                "3 key_value='10'/>";
    }
    return text + "</achievements>";
}

// Reads the stored progress of the three consecutive ids from first, in id order, so one
// comparison checks a whole row against oneCount, untouched or a two-count row such as 100, 50,
// 20.
std::vector<int> progressOf(int first)
{
    return {getAchievementProgress(first), getAchievementProgress(first + 1),
            getAchievementProgress(first + 2)};
}

// Progress after one count, and nothing at all.
const std::vector<int> oneCount = {50, 25, 10};
const std::vector<int> untouched = {0, 0, 0};

// The achievements' settings, progress and events for the test's lifetime.
class cAchievementsOn
{
  public:
    // Clears the event documents and settings before registering every named achievement, so
    // nothing a previous test left behind reaches the system.
    cAchievementsOn()
    {
        clearEventDocuments();
        resetAchievementSettings();
        for (const auto& [id, name] : getAchievementNames())
            system.addAchievement(name);
    }
    // Once the profile exists: every achievement at 0 and with its event, as
    // in the game, so that one can also be completed.
    void start()
    {
        // The world's own start may have read the file before the test wrote it.
        if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
            resources->detach("game/achievements.xml");
        // Cleared a second time because the world's start ran between the constructor and here, so
        // synchronize runs against the emptied state.
        clearEventDocuments();
        resetAchievementSettings();
        system.synchronize();
        // All additions are posted first and then applied together by the single applyChanges call
        // after the loop.
        for (const auto& [id, name] : getAchievementNames())
            store.postChange(new cAchievementEventInfo(id), kEventAdded);
        store.applyChanges(false);
    }
    ~cAchievementsOn()
    {
        clearEventDocuments();
        resetAchievementSettings();
    }
    // Copying is deleted because a copy would hold its own system and storage, and its destructor
    // would clear the shared documents while the original is still in use.
    cAchievementsOn(const cAchievementsOn&) = delete;
    cAchievementsOn& operator=(const cAchievementsOn&) = delete;

    Engine::cAchievementsSystem system;
    cEventStorage store;
};

// One path along y 300 from x 0 to 300, two tower places at 150,200 and 250,200 that build takes
// by index, 300 starting money, 20 lives and a single goblin wave.
std::string levelWithPlaces()
{
    return "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
           "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
           "<b pos='300 300'/></p></pathes>"
           "<tower_places><t pos='150 200'/><t pos='250 200'/></tower_places></background>"
           "<waves>" +
           battletest::waveText(battletest::groupText("goblin", 2)) + "</waves></level>";
}

class AchievementCallersBattleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Every data file is written before battle.start, so the world finds them when it starts;
        // achievements.start deals with the achievements file having been read too early.
        battle.files.writeData("game/worlds/m1.xml", levelWithPlaces());
        battle.files.writeData("game/magic.xml", magictest::magicText(3, "<panel/>"));
        battle.files.writeData("game/achievements.xml", achievementsText());
        battle.files.writeData(
            "common/app_settings.xml",
            "<s normal_game_speed='1' fast_game_speed='2' mission_to_invoke_next_wave='0'"
            " invoke_next_wave_money_coeficient='1' money_finish='1 2 3'"
            " tower_selection_area_radius='60' mission_to_open_meteor='0'"
            " mission_to_open_resurrection='0' mission_to_open_freeze='0'"
            " mission_to_open_repair='0'/>");
        battle.start();
        ASSERT_NE(towers(), nullptr);
        ASSERT_NE(magic(), nullptr);
        // Set after battle.start, so the tests begin with 1000 money for builds and repairs and an
        // unpaused game.
        g_gameState->setGameMoney(1000);
        g_gameState->setPaused(false);
        // Runs last because it needs the profile that battle.start creates.
        achievements.start();
    }
    cTowersManager* towers() { return battle.game->getTowersManager(); }
    cMagicPanelLogic* magic() { return battle.game->getMagicPanelLogic(); }
    // The new tower is taken as the last one in the towers list, which is only the built tower
    // when the request succeeded.
    cTowerBase* build(int type, int placeIndex)
    {
        EXPECT_TRUE(
            towers()->requestBuild(type, battle.game->getWorld()->getPlaceById(placeIndex)));
        return towers()->getTowers().back().get();
    }

    // Declared before battle, so it is constructed first and destroyed after the world, and its
    // clearing happens around the whole battle.
    cAchievementsOn achievements;
    battletest::cBattleWorld battle;
};

TEST_F(AchievementCallersBattleTest, ARepairPaidForAdvancesTheRepairAchievements)
{
    cTowerBase* tower = build(0, 0);
    // Half health leaves something to repair, so only the money decides the first attempt.
    tower->setHealth(tower->getMaxHealth() * 0.5f);
    g_gameState->setGameMoney(0);
    // With no money the repair fails, and neither the counter nor the three achievements from id
    // 83 move.
    EXPECT_FALSE(towers()->repairTower(tower));
    EXPECT_EQ(progressOf(83), untouched) << "no money, no repair, no count";

    g_gameState->setGameMoney(1000);
    ASSERT_TRUE(towers()->repairTower(tower));
    EXPECT_EQ(g_gameState->getInt(repairTowerCountKey, 0), 1);
    // One repair against targets 2, 4 and 10 gives 50, 25 and 10 percent.
    EXPECT_EQ(progressOf(83), oneCount);
    EXPECT_FALSE(towers()->repairTower(tower)) << "nothing left to repair";
    EXPECT_EQ(g_gameState->getInt(repairTowerCountKey, 0), 1);
}

TEST_F(AchievementCallersBattleTest, EverySpellCastThroughThePanelAdvancesItsUsage)
{
    // A tower on the second place is destroyed by a hit far above its health, and one frame of
    // update turns it into the ruin that the resurrection is cast on at 250,200.
    cTowerBase* ruin = build(0, 1);
    ruin->hit(1e6f);
    battle.game->update(1.0f / 60.0f);
    ASSERT_EQ(towers()->getRuins().size(), 1u);

    struct sCase {
        const char* spell;
        std::function<void()> cast;
        const char* counter;
        int first;
    };
    // Repair and freeze are cast by their command alone. Meteor and resurrection also need castAt:
    // the meteor on the path at 150,300 and the resurrection on the ruin's place. Each case names
    // the counter it raises and the first of its three achievement ids.
    const sCase cases[] = {
        {"repair", [&] { magic()->handleCommand("repair"); }, "repair_usage_count", 44},
        {"freeze", [&] { magic()->handleCommand("freeze"); }, "freeze_usage_count", 47},
        {"meteor",
         [&] {
             magic()->handleCommand("meteor");
             EXPECT_TRUE(magic()->castAt({150, 300}));
         },
         "meteor_usage_count", 38},
        {"resurrection",
         [&] {
             magic()->handleCommand("resurrection");
             EXPECT_TRUE(magic()->castAt({250, 200}));
         },
         "resurrection_usage_count", 41},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.spell);
        // Also checked before the cast, so a cast that moved another spell's achievements fails in
        // that spell's case.
        EXPECT_EQ(progressOf(c.first), untouched);
        c.cast();
        EXPECT_EQ(g_gameState->getInt(c.counter, 0), 1);
        EXPECT_EQ(progressOf(c.first), oneCount);
    }
    EXPECT_TRUE(towers()->getRuins().empty()) << "the resurrection was really cast";
}

TEST_F(AchievementCallersBattleTest, OnlyAGoblinBurntToDeathAdvancesTheRoast)
{
    cEnemiesManager* enemies = battle.game->getEnemiesManager();
    struct sCase {
        int unitId;
        int damageKind;
        int counted;
    };
    // Unit 1 burnt and unit 0 killed by a plain hit count nothing; the two fire deaths of unit 0
    // raise the counter to 1 and then 2.
    const sCase cases[] = {{1, cEnemyBase::kFire, 0},
                           {0, cEnemyBase::kHit, 0},
                           {0, cEnemyBase::kFire, 1},
                           {0, cEnemyBase::kFire, 2}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unitId << ", damage " << c.damageKind);
        cEnemyBase* enemy = enemies->spawnEnemy(c.unitId, 0xffffffffu, 0, 0.0f);
        ASSERT_NE(enemy, nullptr);
        // Damage of 1e6 is meant to kill each new enemy in one call, so only the kind of damage
        // decides the count.
        enemy->damage(1e6f, c.damageKind, nullptr);
        EXPECT_EQ(g_gameState->getInt(goblinsByFireKey, 0), c.counted);
    }
    // Two counts against targets 2, 4 and 10 give 100, 50 and 20.
    EXPECT_EQ(progressOf(64), (std::vector<int>{100, 50, 20}));
}

class AchievementCallersShopTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Written through the file manager, which has indexed the data already.
        const std::string text = achievementsText();
        ASSERT_TRUE(Engine::cXML(text.c_str(), text.size()).save("game/achievements.xml"));
        g_gameState->setStars(200);
        // Started after the save, so the detach in start drops any copy of the file that was read
        // earlier.
        achievements.start();
    }

    cAchievementsOn achievements;
    // Declared after achievements, so the shop world is torn down before the documents are
    // cleared.
    towershoptest::cShopWorld world;
};

TEST_F(AchievementCallersShopTest, TowerLevelsBoughtAdvanceTheirTypesAchievements)
{
    std::unique_ptr<Engine::cXML> layout = widgetTest::parseXml(towershoptest::shopText());
    cTowersShop shop(5);
    shop.load(layout.get());
    cPageTower* page = shop.getPage();
    ASSERT_NE(page, nullptr);
    page->refreshInfo();
    EXPECT_EQ(progressOf(17), untouched) << "nothing bought yet";

    // Each buySelected on sub-page 0 adds one level, so the ids from 17 go to 50, 25, 10 and then
    // to 100, 50, 20.
    cPageTowerSub* archers = page->getSubPage(0);
    ASSERT_TRUE(archers->buySelected());
    page->refreshInfo();
    EXPECT_EQ(progressOf(17), oneCount) << "one archer level";
    ASSERT_TRUE(archers->buySelected());
    page->refreshInfo();
    EXPECT_EQ(progressOf(17), (std::vector<int>{100, 50, 20}));
    EXPECT_EQ(progressOf(20), untouched) << "no flame level bought";
}

TEST_F(AchievementCallersShopTest, SpellLevelsRaisedInTheShopAdvanceTheirUpgrades)
{
    // Every spell starts at level 1, which is no upgrade yet.
    for (int spell = 0; spell < 4; ++spell)
        g_gameState->setInt(formatStateKeyInt(kMagicLevel, spell).c_str(), 1);
    // A four-spell description document is loaded so that upgradeMagicLevel and
    // getMagicDescription find each spell.
    const std::string text = magictest::magicText(4);
    const Engine::cXML document(text.c_str(), text.size());
    loadMagicDescriptionsFrom(&document);
    // Spell 2 moves the ids from 50, and spell 0 moves the ids from 59. Each upgrade from level 1
    // counts one, so level 2 gives one count and level 3 gives two.
    const struct {
        int spell;
        int first;
    } cases[] = {{2, 50}, {0, 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spell);
        upgradeMagicLevel(c.spell);
        ASSERT_EQ(getMagicDescription(c.spell)->level, 2);
        EXPECT_EQ(progressOf(c.first), oneCount);
        upgradeMagicLevel(c.spell);
        EXPECT_EQ(progressOf(c.first), (std::vector<int>{100, 50, 20}));
    }
    EXPECT_EQ(progressOf(53), untouched) << "the resurrection was not raised";
    // The descriptions are forgotten so that later tests do not find the ones loaded here.
    forgetMagicDescriptions();
}

} // namespace
