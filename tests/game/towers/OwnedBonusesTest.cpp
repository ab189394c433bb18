// The castle upgrades the player bought and the skills of a placed commander
// reach the towers of a battle.
#include "support/game/BattleTestSupport.h"

#include "game/castle/Castle.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/commanders/Commander.h"
#include "game/level/World.h"
#include "game/towers/BattleBonusReaders.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

// Each of the four tower upgrades with one level of a distinct value.
const char* const kOwnedUpgrades =
    "<c><description>"
    "<t upgrade_type='experience_bonus'><levels><l number='1' price='1' skill_property='0.5'/>"
    "</levels></t>"
    "<t upgrade_type='reduce_damage'><levels><l number='1' price='1' skill_property='1'/>"
    "</levels></t>"
    "<t upgrade_type='tower_on_base_bonus'><levels><l number='1' price='1' skill_property='2'/>"
    "</levels></t>"
    "<t upgrade_type='tower_on_field_bonus'><levels><l number='1' price='1' "
    "skill_property='0.25'/></levels></t>"
    "</description></c>";

// Each test starts with one level of each tower upgrade described, and a tower built at place 0
// whose range and health are kept as the values with nothing bought.
class OwnedBonusesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The upgrade table is written before the battle starts; loadCastleUpgrades runs after
        // start and reads it.
        battle.files.writeData("game/castle.xml", kOwnedUpgrades);
        battle.start();
        loadCastleUpgrades();
        cTowersManager* towers = battle.game->getTowersManager();
        // Building at place 0 must succeed; the first tower in the manager's list is the one
        // compared.
        ASSERT_TRUE(towers->requestBuild(0, battle.game->getWorld()->getPlaceById(0)));
        tower = towers->getTowers().front().get();
        baseRange = tower->getRange();
        baseHealth = tower->getMaxHealth();
        ASSERT_GT(baseRange, 0.0f);
        ASSERT_GT(baseHealth, 0.0f);
    }
    void TearDown() override
    {
        // Both global bonus readers are cleared so that none set during these tests remains for
        // the next.
        setCastleUpgradeReader(nullptr);
        setCommanderBonusReader(nullptr);
    }

    // The next mission with that upgrade bought at level 1, and a tower built.
    cTowerBase* missionWith(int upgrade)
    {
        // For upgrade 5 the key is "castle_upgrade_5_level". The level is stored first, then the
        // battle is restarted so the new mission reads it.
        const std::string key = "castle_upgrade_" + std::to_string(upgrade) + "_level";
        g_gameState->setInt(key.c_str(), 1);
        battle.restartBattle();
        cTowersManager* towers = battle.game->getTowersManager();
        if (!towers->requestBuild(0, battle.game->getWorld()->getPlaceById(0)))
            return nullptr;
        return towers->getTowers().front().get();
    }

    battletest::cBattleWorld battle;
    cTowerBase* tower = nullptr;
    float baseRange = 0.0f;
    float baseHealth = 0.0f;
};

TEST_F(OwnedBonusesTest, ABoughtFieldUpgradeStrengthensTheNextMissionsTowers)
{
    cTowerBase* strong = missionWith(kTowerOnFieldBonus);
    ASSERT_NE(strong, nullptr);
    // A field bonus of 0.25 scales range and health by 1 + 0.25.
    EXPECT_FLOAT_EQ(strong->getRange(), baseRange * 1.25f);
    EXPECT_FLOAT_EQ(strong->getMaxHealth(), baseHealth * 1.25f);
}

TEST_F(OwnedBonusesTest, TheCastleTowersUpgradeLeavesTheFieldAlone)
{
    cTowerBase* field = missionWith(kTowerOnBaseBonus);
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(field->getRange(), baseRange);
    const cTowerBase* castleTower = battle.game->getWorld()->getCastle()->getTower();
    ASSERT_NE(castleTower, nullptr);
    // A base bonus of 2 triples the castle tower's damage: 10 × (1 + 2) = 30. The field tower's
    // range stays as it was.
    EXPECT_FLOAT_EQ(applyTowerBonuses(10.0f, kBonusDamage, castleTower), 30.0f);
}

TEST_F(OwnedBonusesTest, ExperienceAndProtectionUpgradesReachTheTowers)
{
    cTowerBase* plain = missionWith(kExperienceBonus);
    ASSERT_NE(plain, nullptr);
    // An experience bonus of 0.5 turns 2 gained into 3, that is 2 × (1 + 0.5).
    plain->addExperience(2.0f);
    EXPECT_FLOAT_EQ(plain->getExperience(), 3.0f) << "below the first threshold";

    cTowerBase* protectedTower = missionWith(kReduceDamage);
    ASSERT_NE(protectedTower, nullptr);
    const float before = protectedTower->getHealth();
    protectedTower->hit(10.0f);
    EXPECT_FLOAT_EQ(before - protectedTower->getHealth(), 5.0f) << "damage / (1 + 1)";
}

TEST_F(OwnedBonusesTest, APurchaseMidBattleWaitsForTheNextMission)
{
    // The level is stored without restartBattle, so the tower already built is not touched.
    g_gameState->setInt("castle_upgrade_5_level", 1);
    EXPECT_FLOAT_EQ(tower->getRange(), baseRange) << "the battle keeps the values it began with";
}

TEST(CommanderSkillBonus, ThePlacedCommandersSkillsScaleItsTower)
{
    // The archer entries hold one value per skill, and each value is expected back unchanged in
    // the bonus.
    const char* const skills =
        "<s experience='0 100'><archer>"
        "<damage value='0.5'/><radius value='0.1'/>"
        "<attack_speed value='0.2'/><health value='1'/><repair value='0.05'/>"
        "</archer></s>";
    Engine::cXML document(skills, std::strlen(skills));
    Commanders::loadSkillTable(&document);
    Commanders::cCommander commander{sSocialUser{}};
    commander.setSpecialization(Commanders::kArcher);

    const sCommanderBonus bonus = commanderSkillBonus(commander);
    EXPECT_FLOAT_EQ(bonus.damage, 0.5f);
    EXPECT_FLOAT_EQ(bonus.range, 0.1f);
    EXPECT_FLOAT_EQ(bonus.attackSpeed, 0.2f);
    EXPECT_FLOAT_EQ(bonus.health, 1.0f);
    EXPECT_FLOAT_EQ(bonus.repair, 0.05f);

    // A commander given no specialisation gets all five bonuses at zero, checked through their
    // sum.
    Commanders::cCommander untrained{sSocialUser{}};
    const sCommanderBonus none = commanderSkillBonus(untrained);
    EXPECT_EQ(none.damage + none.range + none.attackSpeed + none.health + none.repair, 0.0f);
    Commanders::loadSkillTable(nullptr);
}

} // namespace
