// Guns and projectiles inside the battle scene: a tower built on the level's
// place shoots the enemies of the first wave dead through the bullets
// manager, the enemies' shots at the castle fly as projectiles and land, and
// a restart clears the projectiles in flight.
#include "support/game/BattleTestSupport.h"

#include "game/bullets/BulletsManager.h"
#include "game/castle/Castle.h"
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
    return text;
}

class GameShotsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        battle.files.writeData("game/towers.xml", towersWithGuns());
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
