// The special projectile kinds: the rail shot's line test (behind, at a right
// angle, no direction) and its damage split; the cone's fire damage and
// experience share; the lightning's jumps, charges and end; the homing
// projectile's new target and its single impact; the acid cloud.
#include "support/game/BulletTestSupport.h"

#include "game/bullets/BulletKinds.h"
#include "game/units/EnemyBase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bullettest;
using enemytest::kCarrier;
using enemytest::kFlyer;
using enemytest::kWalker;

namespace
{

// The rail's range is its line's half-width and piercing its share on enemies past the first. The
// chain's charges are per level (3, then 1). Acid's cloud_time lists only two levels.
const std::string kKindBullets =
    "<bullets>"
    "<rail type='piercing' speed='600 600 600' power='10 10 10' range='2 2 2'"
    " piercing='0.5 0.5 0.5'/>"
    "<rail_percent type='piercing' speed='600' power='10' range='2' piercing='0.5'"
    " percent_damage='1'/>"
    "<flame type='shotgun' speed='600' power='10' shoot_angle='30' is_flame='1'/>"
    "<chain type='lightning' power='10' charges='3 1 1' max_distance='100'"
    " optimal_distance='50' time_to_next_target='0.5' end_time='1'/>"
    "<homing type='selfdirecting_bullet' speed='120' power='10 10 10'/>"
    "<homing_splash type='selfdirecting_bullet' speed='120' power='10' range='30'/>"
    "<acid type='acid_smoke' speed='300' power='0' cloud_time='1 2' weakness_hit_coef='0.5'"
    " weakness_time='3' cloud_radius='40'/>"
    "</bullets>";

class BulletKindsTest : public ::testing::Test
{
  protected:
    BulletKindsTest()
    {
        // The rail shot flies this radius in full, as checked by getRemainingDistance.
        node.values.attackRadius = 200.0f;
        // Each shot made through shoot names this tower as shooter whenever creation succeeds.
        tower = battle.addTower({0, 0}, &node);
    }
    cBulletBase* shoot(const std::string& name, cEnemyBase* target, Engine::cVector2 aim,
                       unsigned level = 0)
    {
        cBulletBase* bullet = battle.bullets->createTowerBullet(
            name, 0, 0, aim.x, aim.y, cShotBattle::asPointer(&node), level, target);
        if (bullet != nullptr)
            bullet->setShooter(cShotBattle::asPointer(tower));
        return bullet;
    }

    cShotBattle battle{kKindBullets};
    sFakeNode node;
    sFakeTower* tower = nullptr;
};

TEST_F(BulletKindsTest, RailShotHitsAlongItsLine)
{
    struct sCase {
        const char* name;
        Engine::cVector2 at;
        float expectedHealth;
    };
    // Aim along +x; width 2 plus the walker's radius 10 on either side.
    const sCase cases[] = {
        {"on the line: piercing 0.5", {50, 0}, 95.0f},
        {"further on the line: piercing 0.5", {150, 5}, 95.0f},
        {"at a right angle, close, the nearest: full", {0, 11.5f}, 90.0f},
        {"at a right angle, too far", {0, 12.5f}, 100.0f},
        {"behind the tower", {-50, 0}, 100.0f},
        {"off the line", {100, 40}, 100.0f},
    };
    std::vector<cEnemyBase*> enemies;
    // Each enemy walks at speed 1 along y; that is too slow to leave its band during the single
    // step that hits.
    for (const auto& c : cases)
        enemies.push_back(battle.placeEnemy(kWalker, c.at, {0, 1}));
    cBulletBase* rail = shoot("rail", nullptr, {100, 0});
    ASSERT_NE(rail, nullptr);
    // The remaining distance equals the node's attackRadius of 200, whatever the aim point's
    // distance.
    EXPECT_FLOAT_EQ(rail->getRemainingDistance(), 200.0f) << "flies the tower's full range";
    rail->update(1.0f / 60.0f);
    // The hit happens once; the shot then flies on until its range is used up.
    const int steps = runUntilEmpty(*battle.bullets);
    // 200 units at 600 a second take 1/3 s, which is 20 steps of 1/60 s. One was spent above, so
    // about 19 remain.
    EXPECT_NEAR(steps, 19, 1);
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FLOAT_EQ(enemies[i]->getHealth(), cases[i].expectedHealth);
    }
}

TEST_F(BulletKindsTest, RailShotRangeBonusPercentAndNoDirection)
{
    // The range bonus stretches the flight to 1.5 × 200 = 300, putting the carrier at 280 on the
    // line.
    tower->rangeBonus = 1.5f;
    cEnemyBase* far = battle.placeEnemy(kCarrier, {280, 0});
    cEnemyBase* boss = battle.placeEnemy(kCarrier, {100, 0});
    sWaveFactors factors;
    factors.boss = 1;
    boss->applyWaveFactors(factors);
    node.hits = std::vector<float>(9, 0.1f);
    cBulletBase* rail = shoot("rail_percent", nullptr, {100, 0});
    EXPECT_FLOAT_EQ(rail->getRemainingDistance(), 300.0f);
    rail->update(1.0f / 60.0f);
    // 0.1 x 200, halved for the nearest (a boss); the other gets x 0.5.
    EXPECT_FLOAT_EQ(boss->getHealth(), 190.0f);
    EXPECT_FLOAT_EQ(far->getHealth(), 190.0f);

    // Aimed at its own start: no line, nothing hit, nothing undefined.
    battle.bullets->clear();
    cEnemyBase* bystander = battle.placeEnemy(kWalker, {5, 0});
    // Aiming at the shot's own start gives a line of zero length.
    cBulletBase* pointless = shoot("rail", nullptr, {0, 0});
    ASSERT_NE(pointless, nullptr);
    pointless->update(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(pointless->getPosition().x));
    EXPECT_TRUE(std::isfinite(pointless->getPosition().y));
    runUntilEmpty(*battle.bullets);
    // The walker 5 away from the start stays whole.
    EXPECT_FLOAT_EQ(bystander->getHealth(), 100.0f);
}

TEST_F(BulletKindsTest, FlameConeBurnsAndSharesExperience)
{
    cEnemyBase* ahead = battle.placeEnemy(kWalker, {100, 10});
    cEnemyBase* aside = battle.placeEnemy(kWalker, {0, 100});
    cEnemyBase* second = battle.placeEnemy(kCarrier, {120, -10});
    // A zero coefficient for carriers makes the flame skip the carrier inside its cone.
    node.hits[kCarrier] = 0.0f;
    // Leaving the walker 5 health lets the flame's power 10 kill it, so the kill is counted as
    // burnt.
    ahead->damage(95.0f, cEnemyBase::kHit, nullptr);
    shoot("flame", ahead, {100, 0});
    battle.bullets->update(1.0f / 60.0f);
    EXPECT_FALSE(ahead->isAlive());
    EXPECT_EQ(battle.enemyBattle.goblinsBurnt, 1) << "flame damage counts as fire";
    // The walker at a right angle lies outside the 30 degree cone.
    EXPECT_FLOAT_EQ(aside->getHealth(), 100.0f);
    EXPECT_FLOAT_EQ(second->getHealth(), 200.0f) << "coefficient 0 is skipped";
    // Two enemies in the cone: half a share each, then whole again.
    EXPECT_EQ(tower->experienceFactors, (std::vector<float>{0.5f, 1.0f}));

    // An empty cone leaves the share alone.
    tower->experienceFactors.clear();
    // Aimed backwards, the cone holds nobody; only the reset of the share to 1 is recorded.
    shoot("flame", nullptr, {-100, 0});
    battle.bullets->update(1.0f / 60.0f);
    EXPECT_EQ(tower->experienceFactors, (std::vector<float>{1.0f}));
}

TEST_F(BulletKindsTest, LightningJumpsTowardsItsOptimalDistance)
{
    cEnemyBase* first = battle.placeEnemy(kWalker, {100, 0});
    // From the first target: 45 away (miss 5), 70 away (miss 20), 20 away (miss 30).
    cEnemyBase* best = battle.placeEnemy(kWalker, {145, 0});
    cEnemyBase* worse = battle.placeEnemy(kWalker, {170, 0});
    cEnemyBase* closest = battle.placeEnemy(kWalker, {80, 0});
    auto* chain = dynamic_cast<cBulletLightning*>(shoot("chain", first, first->getPosition()));
    ASSERT_NE(chain, nullptr);
    // The first strike happens in the first update. Level 0 has 3 charges, so 2 remain.
    EXPECT_FALSE(chain->update(0.1f));
    EXPECT_FLOAT_EQ(first->getHealth(), 90.0f);
    EXPECT_EQ(chain->getChargesLeft(), 2);
    EXPECT_FALSE(chain->update(0.3f));
    EXPECT_FLOAT_EQ(best->getHealth(), 100.0f) << "the next jump waits for its interval";
    // After 0.55 s in all the 0.5 s interval has passed. The walker whose distance of 45 misses
    // the optimal 50 by only 5 is struck.
    EXPECT_FALSE(chain->update(0.15f));
    EXPECT_FLOAT_EQ(best->getHealth(), 90.0f);
    // From `best`: `closest` is 65 away (miss 15), `worse` 25 (miss 25); the
    // first target is not struck twice.
    EXPECT_FALSE(chain->update(0.5f));
    // The third strike spends the last charge, leaving the enemy at 170 untouched.
    EXPECT_EQ(chain->getChargesLeft(), 0);
    EXPECT_EQ(chain->getHitList(), (std::vector<cEnemyBase*>{first, best, closest}));
    EXPECT_FLOAT_EQ(first->getHealth(), 90.0f);
    EXPECT_FLOAT_EQ(closest->getHealth(), 90.0f);
    EXPECT_FLOAT_EQ(worse->getHealth(), 100.0f);
    EXPECT_EQ(chain->getChainPoints().size(), 4u);
    // Only the first strike gave experience.
    EXPECT_EQ(tower->experienceFactors, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    // Charges spent: it lingers for its end time (1 s, half of it spent above).
    EXPECT_FALSE(chain->update(0.4f));
    // The remaining 0.5 s of end time runs out within these 0.6 s, so update reports the chain
    // finished.
    EXPECT_TRUE(chain->update(0.2f));
}

TEST_F(BulletKindsTest, LightningEndsWithoutCandidatesOrManager)
{
    cEnemyBase* lonely = battle.placeEnemy(kWalker, {100, 0});
    auto* chain = dynamic_cast<cBulletLightning*>(shoot("chain", lonely, lonely->getPosition()));
    chain->update(0.1f);
    // By the next jump no other enemy stands within 100, so the remaining charges are dropped at
    // once.
    chain->update(0.5f);
    EXPECT_EQ(chain->getChargesLeft(), 0) << "no enemy qualifies: the chain ends";
    EXPECT_EQ(chain->getHitList().size(), 1u);

    // One charge at level 1: the first target only.
    cEnemyBase* other = battle.placeEnemy(kWalker, {150, 0});
    auto* single =
        dynamic_cast<cBulletLightning*>(shoot("chain", lonely, lonely->getPosition(), 1));
    single->update(0.1f);
    EXPECT_EQ(single->getChargesLeft(), 0);
    EXPECT_FLOAT_EQ(other->getHealth(), 100.0f);

    // When the enemies are not reachable, the chain finishes in its first update.
    battle.enemiesReachable = false;
    auto* orphan = dynamic_cast<cBulletLightning*>(shoot("chain", other, other->getPosition()));
    EXPECT_TRUE(orphan->update(0.1f));
}

TEST_F(BulletKindsTest, HomingTurnsToTheNearestAllowedEnemy)
{
    cEnemyBase* target = battle.placeEnemy(kWalker, {200, 0});
    // After 0.1 s the shot is near (12, 0), so the flyer at (50, 0) is nearer than this walker.
    // The flyer is passed over because its coefficient is 0.
    cEnemyBase* nearest = battle.placeEnemy(kWalker, {60, 40});
    cEnemyBase* forbidden = battle.placeEnemy(kFlyer, {50, 0});
    cEnemyBase* farther = battle.placeEnemy(kCarrier, {-50, 100});
    node.hits[kFlyer] = 0.0f;
    shoot("homing", target, target->getPosition());
    battle.bullets->update(0.1f);
    target->killNow();
    runUntilEmpty(*battle.bullets);
    EXPECT_FLOAT_EQ(nearest->getHealth(), 90.0f);
    // The flyer's unchanged 30 shows it was never struck.
    EXPECT_FLOAT_EQ(forbidden->getHealth(), 30.0f);
    EXPECT_FLOAT_EQ(farther->getHealth(), 200.0f);
}

TEST_F(BulletKindsTest, HomingWithoutTargetOrShooterLandsAndHitsOnce)
{
    cEnemyBase* target = battle.placeEnemy(kWalker, {200, 0});
    cEnemyBase* nearby = battle.placeEnemy(kCarrier, {20, 0});
    // The shot flies toward the target 200 away, and the carrier at 20 lies within the splash
    // range of 30 of where it stops.
    cBulletBase* bullet = shoot("homing_splash", target, target->getPosition());
    bullet->update(0.1f);
    const Engine::cVector2 stop = bullet->getPosition();
    target->killNow();
    // With the target dead and the shooter gone from the manager, no new enemy can be chosen.
    tower->inManager = false;
    EXPECT_TRUE(bullet->update(1.0f / 60.0f)) << "nothing to follow: it lands where it is";
    EXPECT_NEAR(bullet->getPosition().x, stop.x, 1e-3f);
    // The splash power of 10 came off the carrier's 200 in that landing.
    EXPECT_FLOAT_EQ(nearby->getHealth(), 190.0f) << "the splash came once";
    // The next manager update removes the landed shot without a second splash.
    battle.bullets->update(1.0f / 60.0f);
    EXPECT_EQ(battle.bullets->getCount(), 0u);
    EXPECT_FLOAT_EQ(nearby->getHealth(), 190.0f);
}

TEST_F(BulletKindsTest, AcidCloudWeakensForItsTime)
{
    cEnemyBase* target = battle.placeEnemy(kWalker, {90, 0});
    cEnemyBase* inside = battle.placeEnemy(kCarrier, {110, 0});
    cEnemyBase* outside = battle.placeEnemy(kCarrier, {250, 0});
    // Level 2 reads cloud_time "1 2": the last value stands in.
    auto* acid = dynamic_cast<cBulletWeakness*>(shoot("acid", target, target->getPosition(), 2));
    ASSERT_NE(acid, nullptr);
    EXPECT_FLOAT_EQ(acid->getCloudTime(), 2.0f);
    int steps = 0;
    // Each flight step reports false until landing; the loop is capped at 100 steps.
    while (!acid->hasLanded() && steps++ < 100)
        EXPECT_FALSE(acid->update(1.0f / 60.0f));
    ASSERT_TRUE(acid->hasLanded());
    EXPECT_FALSE(acid->update(0.5f));
    // The weakness coefficient 0.5 makes the multiplier 1.5 within the 40-unit cloud. The carrier
    // at 250 lies outside it.
    EXPECT_FLOAT_EQ(inside->getWeaknessMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(target->getWeaknessMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(outside->getWeaknessMultiplier(), 1.0f);
    // 0.5 + 1.0 = 1.5 s is still under the cloud time of 2. The next 0.6 s passes it.
    EXPECT_FALSE(acid->update(1.0f));
    EXPECT_TRUE(acid->update(0.6f)) << "the cloud lasts its time";
}

} // namespace
