// Guns and projectiles inside the battle scene: a tower built on the level's
// place shoots the enemies of the first wave dead through the bullets
// manager, so does the castle's own tower (with the look its upgrades buy),
// the enemies' shots at the castle fly as projectiles and land, and a restart
// clears the projectiles in flight.
#include "support/game/BattleTestSupport.h"

#include "game/bullets/BulletsBattle.h"
#include "game/bullets/BulletsManager.h"
#include "game/castle/Castle.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/level/World.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"

#include <gtest/gtest.h>

namespace
{

std::string towersWithGuns()
{
    std::string text = towerstest::towersFileText();
    const std::string end = "</archer>";
    text.replace(text.find(end), end.size(),
                 "<guns><gun bullet_name='arrow' rotation_speed='720'/></guns>" + end);
    // The castle tower's first look has no gun; the look of one bought
    // upgrade has one.
    const std::string castleEnd = "</tower_on_base>";
    text.replace(text.find(castleEnd), castleEnd.size(),
                 "<level_1><platform texture='towers/t.png' rect='0 0 8 8'/>"
                 "<guns><gun bullet_name='arrow' rotation_speed='720'/></guns></level_1>" +
                     castleEnd);
    return text;
}

// The test hierarchy with a castle tower that reaches the whole path.
std::string hierarchyWithAFarReachingCastleTower()
{
    std::string text = towerstest::hierarchyText();
    const std::string range = "attack_radius='100 110 120'";
    const size_t at = text.find(range, text.find("tower_name='castle'"));
    text.replace(at, range.size(), "attack_radius='500 500 500'");
    return text;
}

class GameShotsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        battle.files.writeData("game/towers.xml", towersWithGuns());
        battle.files.writeData("game/towers_hierarchy.xml", hierarchyWithAFarReachingCastleTower());
        battle.files.writeData("game/castle.xml",
                               "<c><description><t upgrade_type='tower_on_base_bonus'><levels>"
                               "<l number='1' price='1' skill_property='0'/></levels></t>"
                               "</description></c>");
        // The place 40 below the path, well inside an archer's range.
        std::string level =
            battletest::levelText(battletest::waveText(battletest::groupText("goblin", 2)));
        const std::string place = "pos='150 200'";
        level.replace(level.find(place), place.size(), "pos='150 260'");
        battle.files.writeData("game/worlds/m1.xml", level);
        battle.files.writeData("game/bullets.xml", "<bullets><arrow speed='600' power='50'/>"
                                                   "<stone speed='200' power='1'/></bullets>");
        battle.start();
        ASSERT_NE(battle.game->getBulletsManager(), nullptr);
        battle.game->setPaused(false);
    }
    cBulletsManager& bullets() { return *battle.game->getBulletsManager(); }

    battletest::cBattleWorld battle;
};

TEST_F(GameShotsTest, ATowerShootsTheWaveDead)
{
    cTowersManager* towers = battle.game->getTowersManager();
    ASSERT_NE(towers, nullptr);
    ASSERT_TRUE(towers->requestBuild(0, battle.game->getWorld()->getPlaceById(0)));
    ASSERT_EQ(towers->getTowers().size(), 1u);
    const size_t enemyShots = bullets().getCreatedCount();
    battle.game->startWave(0, false);
    int killed = 0;
    const bool done = battle.runUntil([&] {
        killed = 0;
        for (const auto& enemy : battle.game->getEnemiesManager()->getEnemies())
            killed += enemy->isAlive() ? 0 : 1;
        return killed >= 1;
    });
    EXPECT_TRUE(done) << "shots " << bullets().getCreatedCount() << ", killed " << killed;
    EXPECT_GT(bullets().getCreatedCount(), enemyShots);
    EXPECT_GT(towers->getTowers().front()->getExperience(), 0.0f) << "the hits count for it";
}

TEST_F(GameShotsTest, TheCastleTowerTakesTheLookOfItsUpgradesAndShootsTheWave)
{
    cCastle* castle = battle.game->getWorld()->getCastle();
    ASSERT_NE(castle, nullptr);
    cTowerBase* tower = castle->getTower();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->getType(), cTowerBase::kCastleType);
    EXPECT_EQ(tower->getNode(), getTowersHierarchy()->getRootNode(cTowerBase::kCastleType));
    EXPECT_EQ(tower->getPlace(), nullptr);
    EXPECT_EQ(tower->getPosition(), castle->getPosition());
    EXPECT_TRUE(tower->getGuns().empty()) << "the first look has no gun";
    EXPECT_TRUE(battle.game->getTowersManager()->getTowers().empty())
        << "the castle keeps its tower apart from the field's";

    // One castle-tower upgrade bought: the next battle's castle has the look
    // with a gun, and it shoots the wave dead without a tower on the field.
    g_gameState->setInt("castle_upgrade_4_level", 1);
    loadCastleUpgrades();
    battle.restartBattle();
    battle.game->setPaused(false);
    castle = battle.game->getWorld()->getCastle();
    ASSERT_NE(castle->getTower(), nullptr);
    ASSERT_EQ(castle->getTower()->getGuns().size(), 1u);
    const size_t before = bullets().getCreatedCount();
    battle.game->startWave(0, false);
    const bool killed = battle.runUntil([&] {
        for (const auto& enemy : battle.game->getEnemiesManager()->getEnemies())
            if (!enemy->isAlive())
                return true;
        return false;
    });
    // No tower stands on the field: only the castle's can have shot it.
    EXPECT_TRUE(killed) << "shots " << bullets().getCreatedCount() - before;
}

TEST_F(GameShotsTest, TheCastleTowerLooksForTargetsAroundItsRangeCentre)
{
    cTowerBase* tower = battle.game->getWorld()->getCastle()->getTower();
    ASSERT_NE(tower, nullptr);
    battle.game->startWave(0, false);
    ASSERT_TRUE(battle.runUntil([&] {
        const auto& live = battle.game->getEnemiesManager()->getEnemies();
        return !live.empty() && live.front()->getProgress() > 20.0f;
    }));
    const Engine::cVector2 enemy =
        battle.game->getEnemiesManager()->getEnemies().front()->getPosition();
    iBulletsBattle* shots = getBulletsBattle();
    ASSERT_NE(shots, nullptr);
    struct sCase {
        Engine::cVector2 rangeCentre;
        bool found;
    };
    // The range reaches 500 (350 upwards and downwards) plus the enemy's radius.
    const sCase cases[] = {{tower->getPosition(), true},
                           {enemy + Engine::cVector2(0.0f, 1000.0f), false},
                           {enemy + Engine::cVector2(0.0f, 300.0f), true},
                           {enemy + Engine::cVector2(-600.0f, 0.0f), false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rangeCentre.x << " " << c.rangeCentre.y);
        tower->setRangeOffset(c.rangeCentre - tower->getPosition());
        EXPECT_EQ(shots->findTargetForGun(tower, {}, false) != nullptr, c.found);
    }
}

TEST_F(GameShotsTest, EnemyShotsAtTheCastleFlyAndARestartClearsThem)
{
    cCastle* castle = battle.game->getWorld()->getCastle();
    ASSERT_NE(castle, nullptr);
    const float health = castle->getHealth();
    battle.game->startWave(0, false);
    ASSERT_TRUE(battle.runUntil([&] { return bullets().getCount() > 0; }))
        << "the goblins shoot at the castle";
    EXPECT_FLOAT_EQ(castle->getHealth(), health) << "a shot in flight has not landed";
    ASSERT_TRUE(battle.runUntil([&] { return castle->getHealth() < health; }));
    ASSERT_TRUE(battle.runUntil([&] { return bullets().getCount() > 0; }));
    battle.game->initMission();
    EXPECT_EQ(bullets().getCount(), 0u);
}

} // namespace
