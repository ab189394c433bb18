// The enemies manager: the queue and the painter's order, ellipse and cone
// queries at their edges, a gun's target choice (weights, urgency, remaining
// path, shared targets), the freeze spell's tint and factors, killing all,
// and the name labels of removed enemies.
#include "support/AllocationCounter.h"
#include "support/game/EnemyCrowd.h"
#include "support/game/EnemyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace enemytest;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

class EnemiesManagerTest : public ::testing::Test
{
  protected:
    // An enemy standing at `at` (it is placed at the start of a path of its own).
    cEnemyBase* placeAt(int unitId, Engine::cVector2 at, Engine::cVector2 direction = {1, 0})
    {
        const int id = nextPath++;
        battle.addPath(id, at, direction);
        return manager.spawnEnemy(unitId, 0xFF112233, id, 0.0f);
    }

    cUnitsFixture units;
    cRecordingBattle battle;
    cEnemiesManager manager{&battle};
    int nextPath = 1;
    tEnemyList found;
};

const std::vector<float> kAll(9, 1.0f);

} // namespace

TEST_F(EnemiesManagerTest, QueuedJoinOnUpdateSortedByYFlyersLast)
{
    cEnemyBase* low = placeAt(kWalker, {0, 300});
    cEnemyBase* flyerHigh = placeAt(kFlyer, {0, 10});
    cEnemyBase* high = placeAt(kCarrier, {0, 100});
    cEnemyBase* flyerLow = placeAt(kFlyer, {0, 500});
    EXPECT_TRUE(manager.getEnemies().empty());
    EXPECT_EQ(manager.getQueued().size(), 4u);
    manager.update(0.0f);
    EXPECT_TRUE(manager.getQueued().empty());
    std::vector<cEnemyBase*> order;
    for (const auto& enemy : manager.getEnemies())
        order.push_back(enemy.get());
    EXPECT_EQ(order, (std::vector<cEnemyBase*>{high, low, flyerHigh, flyerLow}));
}

TEST_F(EnemiesManagerTest, EllipseEdges)
{
    // Walker radius 10: R = 90 + 10 = 100 across, 70 up and down.
    struct sCase {
        Engine::cVector2 at;
        bool inside;
    };
    const sCase cases[] = {{{100, 0}, true},       {{100.1f, 0}, false}, {{-100, 0}, true},
                           {{0, 70}, true},        {{0, 70.1f}, false},  {{0, -70}, true},
                           {{70.7f, 49.4f}, true}, {{71, 50}, false}};
    for (const auto& c : cases)
        placeAt(kWalker, Engine::cVector2(1000, 1000) + c.at);
    manager.update(0.0f);
    manager.damageInArea(1000, 1000, 90, kAll, found);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        const bool listed = std::any_of(found.begin(), found.end(), [&](const cEnemyBase* e) {
            return e->getPosition() == Engine::cVector2(1000, 1000) + c.at;
        });
        EXPECT_EQ(listed, c.inside);
    }
}

TEST_F(EnemiesManagerTest, AreasFindEveryEnemyWhereverTheirBandBeginsAndEnds)
{
    // A column of walkers 10 apart, a step or two aside, and flyers among
    // them: the band of y a search scans begins and ends at every place of
    // the four it tests at a time, in both runs (ground and flyers).
    for (int k = 0; k < 14; ++k)
        placeAt(kWalker, {float(k % 3) * 7.0f, 10.0f * float(k)});
    for (int k = 0; k < 7; ++k)
        placeAt(kFlyer, {float(k % 2) * 9.0f, 5.0f + 20.0f * float(k)});
    manager.update(0.0f);
    const auto inside = [](const cEnemyBase& enemy, Engine::cVector2 centre, float radius) {
        const float r = radius + enemy.getRadius();
        const Engine::cVector2 d = enemy.getPosition() - centre;
        return (d.x / r) * (d.x / r) + (d.y / (0.7f * r)) * (d.y / (0.7f * r)) <= 1.0f;
    };
    size_t listed = 0;
    for (float y = -30.0f; y <= 170.0f; y += 2.5f)
        for (const float radius : {-8.0f, -3.0f, 5.0f, 20.0f}) {
            const Engine::cVector2 centre(3.0f, y);
            tEnemyList expected;
            for (const auto& enemy : manager.getEnemies())
                if (inside(*enemy, centre, radius))
                    expected.push_back(enemy.get());
            manager.damageInArea(centre.x, centre.y, radius, kAll, found);
            ASSERT_EQ(found, expected) << "at y " << y << ", radius " << radius;
            listed += found.size();
        }
    EXPECT_GT(listed, 500u);
}

TEST_F(EnemiesManagerTest, AreaSkipsZeroCoefficientsAndTheDead)
{
    cEnemyBase* walker = placeAt(kWalker, {0, 0});
    cEnemyBase* carrier = placeAt(kCarrier, {10, 0});
    cEnemyBase* dead = placeAt(kWalker, {20, 0});
    manager.update(0.0f);
    dead->killNow();
    std::vector<float> coefficients(9, 1.0f);
    coefficients[kCarrier] = 0.0f;
    manager.damageInArea(0, 0, 50, coefficients, found);
    EXPECT_EQ(found, (tEnemyList{walker}));
    // Coefficients repeat by unit id modulo their number.
    manager.damageInArea(0, 0, 50, {1.0f, 0.0f}, found);
    EXPECT_EQ(found, (tEnemyList{walker})) << "id 3 reads entry 1";
    // The cone takes no coefficients: the carrier is in.
    manager.damageInCone(-5, 0, 100, 0, 50, 1.0f, found);
    EXPECT_NE(std::find(found.begin(), found.end(), carrier), found.end());
}

TEST_F(EnemiesManagerTest, ConeWideAndNarrow)
{
    // Walkers at distance 50 from the origin, at several angles from the aim
    // (+x); radius 100 keeps all inside the range ellipse.
    struct sCase {
        float cone;
        float enemyAngle;
        bool inside;
    };
    const sCase cases[] = {
        // Wide cones (at least 1.3 x pi / 2 = 2.042) compare the angle itself.
        {2.1f, 2.05f, true},
        {2.1f, 2.2f, false},
        // Narrower ones compare the chord to the aim ray, plus the radius 10.
        {2.0f, 2.05f, true},
        {0.5f, 0.5f, true},
        {0.3f, 0.7f, false},
        {0.3f, 0.45f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cone " << c.cone << ", enemy at " << c.enemyAngle);
        manager.clear();
        const Engine::cVector2 at(500 + 50 * std::cos(c.enemyAngle),
                                  500 + 50 * std::sin(c.enemyAngle));
        cEnemyBase* enemy = placeAt(kWalker, at);
        manager.update(0.0f);
        manager.damageInCone(500, 500, 600, 500, 100, c.cone, found);
        EXPECT_EQ(found.size() == 1 && found[0] == enemy, c.inside);
    }
}

TEST_F(EnemiesManagerTest, NarrowConeChordFormula)
{
    // At distance d the chord to the aim ray is 2 d sin(t / 2) for an enemy t
    // away from the aim; the limit is 2 d cos((pi - a) / 2) + radius.
    const float a = 0.4f;
    const float d = 60.0f;
    const float limit = d * 2.0f * std::cos((kPi - a) / 2.0f) + 10.0f;
    const float edge = 2.0f * std::asin(limit / (2.0f * d));
    for (const float t : {edge - 0.01f, edge + 0.01f}) {
        manager.clear();
        placeAt(kWalker, {d * std::cos(t), d * std::sin(t)});
        manager.update(0.0f);
        manager.damageInCone(0, 0, 10, 0, 200, a, found);
        EXPECT_EQ(found.size(), t < edge ? 1u : 0u) << t;
    }
}

TEST_F(EnemiesManagerTest, AConeAimsAtWhereAnEnemyStandsNow)
{
    // Found in range where the update left it, the cone's angle is that of
    // the place a new path put it on since: straight across the aim.
    cEnemyBase* moved = placeAt(kWalker, {100, 0});
    manager.update(0.0f);
    manager.damageInCone(0, 0, 10, 0, 200, 0.3f, found);
    ASSERT_EQ(found, tEnemyList{moved});
    const int id = nextPath++;
    battle.addPath(id, {0, 100});
    moved->setPath(battle.findPath(id), 0.0f);
    manager.damageInCone(0, 0, 10, 0, 200, 0.3f, found);
    EXPECT_TRUE(found.empty());
    manager.damageInCone(0, 0, 0, 10, 200, 0.3f, found);
    EXPECT_EQ(found, tEnemyList{moved});
}

TEST_F(EnemiesManagerTest, GunTargetChoice)
{
    // Walkers go right at 10 samples/s; a rate of 1 makes an enemy urgent with
    // fewer than 30 samples left.
    sGunAim gun;
    gun.centre = {0, 0};
    gun.range = 500;
    gun.rate = 1.0f;
    gun.weights = std::vector<float>(9, 1.0f);
    gun.weights[kCarrier] = 2.0f;
    gun.weights[kFlyer] = 0.0f;

    cEnemyBase* nearStart = placeAt(kWalker, {0, 0});
    cEnemyBase* further = placeAt(kWalker, {10, 0});
    manager.update(0.0f);
    further->setPath(battle.findPath(2), 100.0f);
    EXPECT_EQ(manager.findTargetForGun(gun, {}, false), further) << "fewer samples left";

    cEnemyBase* heavy = placeAt(kCarrier, {20, 0});
    cEnemyBase* flyer = placeAt(kFlyer, {0, 5});
    manager.update(0.0f);
    EXPECT_EQ(manager.findTargetForGun(gun, {}, false), heavy) << "the larger weight";

    // An urgent enemy beats every weight.
    const int samples = int(battle.findPath(1)->getSampleCount());
    nearStart->setPath(battle.findPath(1), float(samples - 20));
    EXPECT_EQ(manager.findTargetForGun(gun, {}, false), nearStart);

    // Excluded: the next best; nothing left: a shared one only when allowed.
    EXPECT_EQ(manager.findTargetForGun(gun, {nearStart}, false), heavy);
    const tEnemyList all = {nearStart, further, heavy, flyer};
    EXPECT_EQ(manager.findTargetForGun(gun, all, false), nullptr);
    cEnemyBase* shared = manager.findTargetForGun(gun, all, true);
    EXPECT_NE(std::find(all.begin(), all.end(), shared), all.end());

    // Out of range.
    gun.centre = {5000, 5000};
    EXPECT_EQ(manager.findTargetForGun(gun, {}, false), nullptr);
}

TEST_F(EnemiesManagerTest, ANewSpeedOfALiveEnemyCountsBeforeTheNextUpdate)
{
    sGunAim gun;
    gun.centre = {0, 0};
    gun.range = 500;
    gun.rate = 1.0f;
    gun.weights = kAll;
    cEnemyBase* a = placeAt(kWalker, {0, 0});
    cEnemyBase* b = placeAt(kWalker, {0, 0});
    manager.update(0.0f);
    cEnemyBase* chosen = manager.findTargetForGun(gun, {}, false);
    ASSERT_TRUE(chosen == a || chosen == b);
    // A thousand times faster, three seconds reach past every sample left.
    cEnemyBase* other = chosen == a ? b : a;
    sWaveFactors fast;
    fast.factorSpeedMove = 1000.0f;
    other->applyWaveFactors(fast);
    EXPECT_EQ(manager.findTargetForGun(gun, {}, false), other) << "now urgent";
}

TEST_F(EnemiesManagerTest, FreezeSlowsAllAndRecoloursOnlyTheLiving)
{
    cEnemyBase* before = placeAt(kWalker, {0, 0});
    manager.update(0.0f);
    manager.freezeAll(2.0f, 3.0f, 0.2f);
    cEnemyBase* during = placeAt(kWalker, {0, 100});
    EXPECT_EQ(during->getRecord().freezeColor, 0xFF00FFFFu);
    manager.update(0.5f);
    EXPECT_NEAR(before->getProgress(), 1.0f, 1e-4f) << "10 samples/s x 0.2 x 0.5 s";
    EXPECT_NEAR(during->getProgress(), 1.0f, 1e-4f);
    before->damage(10.0f, cEnemyBase::kHit, nullptr);
    EXPECT_FLOAT_EQ(before->getHealth(), 80.0f) << "damage doubled";
    manager.update(3.0f);
    EXPECT_FLOAT_EQ(manager.getSpeedFactor(), 1.0f);
    EXPECT_FLOAT_EQ(manager.getDamageFactor(), 1.0f);
    manager.freezeAll(2.0f, 0.0f, 0.2f);
    EXPECT_FLOAT_EQ(manager.getSpeedFactor(), 1.0f) << "a freeze of 0 s is ignored";
}

TEST_F(EnemiesManagerTest, KillAllAfterZeroKillsLiveAndQueued)
{
    placeAt(kWalker, {0, 0});
    placeAt(kShooter, {0, 10});
    manager.update(0.0f);
    cEnemyBase* queued = placeAt(kWalker, {0, 20});
    manager.killAllAfter(0.0f);
    EXPECT_EQ(battle.kills, 3);
    EXPECT_EQ(battle.moneyTotal, 7 + 1 + 7);
    EXPECT_FALSE(queued->isAlive());
    EXPECT_FALSE(manager.isEnemyAlive(queued)) << "not in the live list";
}

TEST_F(EnemiesManagerTest, AHitDuringTheDeathTimerKillsForGood)
{
    cEnemyBase* walker = placeAt(kWalker, {0, 0});
    placeAt(kWalker, {0, 50});
    manager.update(0.0f);
    manager.killAllAfter(2.0f);
    manager.update(0.5f);
    walker->damage(1000.0f, cEnemyBase::kHit, nullptr);
    ASSERT_EQ(battle.kills, 1);
    const float deadAt = walker->getProgress();
    for (int i = 0; i < 12; ++i)
        manager.update(1.0f / 60.0f);
    EXPECT_FALSE(walker->isAlive());
    EXPECT_FLOAT_EQ(walker->getHealth(), 0.0f);
    EXPECT_FLOAT_EQ(walker->getProgress(), deadAt) << "a dead enemy walks no more";
    for (int i = 0; i < 5 * 60; ++i)
        manager.update(1.0f / 60.0f);
    EXPECT_TRUE(manager.getEnemies().empty()) << "the live list empties";
    EXPECT_EQ(battle.kills, 2) << "each enemy is paid once";
    EXPECT_EQ(battle.moneyTotal, 2 * 7);
}

TEST_F(EnemiesManagerTest, LabelsLeaveWithTheirEnemy)
{
    cEnemyBase* named = placeAt(kWalker, {0, 0});
    manager.addNameLabel(named, u"Chief", u"Grak");
    manager.update(0.0f);
    ASSERT_EQ(manager.getNameLabels().size(), 1u);
    EXPECT_EQ(manager.getNameLabels()[0].name, u"Grak");
    named->killNow();
    manager.update(1.0f);
    EXPECT_TRUE(manager.getEnemies().empty());
    EXPECT_TRUE(manager.getNameLabels().empty());
}

TEST_F(EnemiesManagerTest, UnknownUnitsMakeNoEnemy)
{
    EXPECT_EQ(manager.createEnemy(5, 0), nullptr) << "no element for id 5";
    EXPECT_EQ(manager.createEnemy(-1, 0), nullptr);
    EXPECT_EQ(manager.createEnemy(9, 0), nullptr);
    EXPECT_EQ(manager.spawnEnemy(5, 0, 1, 0.0f), nullptr);
    EXPECT_TRUE(manager.getQueued().empty());
}

TEST_F(EnemiesManagerTest, NearestRemainingPath)
{
    EXPECT_EQ(manager.getNearestRemainingPath(), 1e18f);
    placeAt(kWalker, {0, 0});
    cEnemyBase* ahead = placeAt(kWalker, {0, 50});
    manager.update(0.0f);
    ahead->setPath(battle.findPath(2), 40.0f);
    EXPECT_EQ(manager.getNearestRemainingPath(), float(ahead->getRemainingPath()));
}

TEST(EnemiesCrowdTest, AStepAllocatesNothing)
{
    enemycrowd::cCrowd crowd;
    // The lists and the countdowns grow during the first steps.
    for (int i = 0; i < 120; ++i)
        crowd.step();
    const zdtest::cAllocationCounter counter;
    for (int i = 0; i < 60; ++i)
        crowd.step();
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(crowd.manager->getEnemies().size(), size_t(enemycrowd::cCrowd::kEnemies));
}
