// Enemy units: walking to the stopping point and shooting at the castle,
// the tower attack's stand and wait, slow / weakness / damage-over-time
// replacement, freezing, the death timer, rewards and wave factors, fire kills
// of soldiers, shoot periods and troop carriers.
#include "support/effects/EffectsTestSupport.h"
#include "support/game/EnemyTestSupport.h"

#include "common/gfxDeveloperMode.h"
#include "common/gfxRenderer.h"
#include "effects/Emitter.h"
#include "game/ExplodingManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <set>

using namespace enemytest;

namespace
{

// One sixtieth of a second, the step both run and the effect tests use.
constexpr float kStep = 1.0f / 60.0f;

class EnemyBaseTest : public ::testing::Test
{
  protected:
    // Path 1 starts at the origin. spawn places every unit on it, and the stopping-point and
    // carrier tests measure against its sample count.
    EnemyBaseTest() { path = battle.addPath(1, {0, 0}); }

    // spawnEnemy only queues the enemy. The zero-length update moves it into the live list without
    // spending any time.
    cEnemyBase* spawn(int unitId, float progress = 0.0f)
    {
        cEnemyBase* enemy = manager.spawnEnemy(unitId, 0xFFFFFFFF, 1, progress);
        EXPECT_NE(enemy, nullptr);
        manager.update(0.0f);
        return enemy;
    }
    // Runs the manager for that many seconds in 1/60 s steps.
    void run(float seconds)
    {
        // The step count is rounded rather than built up by adding floats: run(1.0f) is 60 steps
        // and run(0.45f) is 27. battle.now advances before each update, so the times the battle
        // records match the elapsed seconds.
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) {
            battle.now += kStep;
            manager.update(kStep);
        }
    }

    cUnitsFixture units;
    cRecordingBattle battle;
    cEnemiesManager manager{&battle};
    cPath* path = nullptr;
};

} // namespace

// At 10 samples a second, starting at 2, one second brings progress to 12. The position is the
// path's point at that progress, and the remaining path is the sample count minus progress,
// truncated.
TEST_F(EnemyBaseTest, WalksItsPathAtItsSpeed)
{
    cEnemyBase* enemy = spawn(kWalker, 2.0f);
    EXPECT_FLOAT_EQ(enemy->getProgress(), 2.0f);
    run(1.0f);
    EXPECT_NEAR(enemy->getProgress(), 12.0f, 1e-3f);
    Engine::cVector2 expected;
    ASSERT_TRUE(path->getPoint(enemy->getProgress(), expected));
    EXPECT_NEAR(enemy->getPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(enemy->getPosition().y, expected.y, 1e-3f);
    EXPECT_EQ(enemy->getRemainingPath(), int(float(path->getSampleCount()) - enemy->getProgress()));
    EXPECT_FALSE(enemy->isAttackingCastle());
}

// Spawned one sample past its stop, the walker is pulled back to the stop and already counts as
// attacking.
TEST_F(EnemyBaseTest, StopsShortOfTheEndAndShootsTheCastle)
{
    // length_attack 5, attack_time 3, cannon pre_shoot 1: the first shot 1 s
    // after arrival, then every 3 s.
    const float stop = float(path->getSampleCount() - 1) - 5.0f;
    cEnemyBase* enemy = spawn(kWalker, stop + 1.0f);
    EXPECT_TRUE(enemy->isAttackingCastle()) << "placed past its stopping point";
    EXPECT_FLOAT_EQ(enemy->getProgress(), stop);
    EXPECT_EQ(enemy->getState(), cEnemyBase::kAttack);
    // Eight seconds hold shots at 1, 4 and 7. The next one, at 10, falls outside.
    run(8.0f);
    ASSERT_EQ(battle.castleShots.size(), 3u);
    const float expected[] = {1.0f, 4.0f, 7.0f};
    for (size_t i = 0; i < 3; ++i) {
        // Each period may end a step late (the countdown drops its overshoot).
        EXPECT_NEAR(battle.castleShots[i].time, expected[i], 4 * kStep);
        EXPECT_EQ(battle.castleShots[i].bullet, "arrow");
        EXPECT_FLOAT_EQ(battle.castleShots[i].power, 4.0f);
    }
    EXPECT_FLOAT_EQ(enemy->getProgress(), stop);
}

// The fixture starts with no live tower. A live tower at (50, 50) gives the shooter a target to
// find.
TEST_F(EnemyBaseTest, TowerAttackStandsFiresAndWaitsAPeriod)
{
    // Only the first of every three shooters owns the attack.
    battle.towerAlive = true;
    battle.towerPosition = {50, 50};
    // Two shooters are made in turn: the per-unit count gives the attack to the first and not to
    // the second.
    cEnemyBase* shooter = spawn(kShooter);
    cEnemyBase* second = spawn(kShooter);
    ASSERT_TRUE(shooter->hasTowerAttack());
    EXPECT_FALSE(second->hasTowerAttack());

    // A single step is enough to find the tower and stand still to attack.
    run(kStep);
    EXPECT_TRUE(shooter->isShootingAtTower());
    EXPECT_EQ(shooter->getState(), cEnemyBase::kAttack);
    const float standing = shooter->getProgress();
    // About kStep + 0.5 s after the spawn one spear has been fired. At kStep + 0.95 s the shooter
    // still stands. By kStep + 1.05 s it walks again and its progress has moved on.
    run(0.5f);
    ASSERT_EQ(battle.towerShots.size(), 1u) << "fires once pre_shoot has run out";
    EXPECT_EQ(battle.towerShots[0].bullet, "spear");
    run(0.45f);
    EXPECT_TRUE(shooter->isShootingAtTower()) << "recovering";
    EXPECT_FLOAT_EQ(shooter->getProgress(), standing);
    run(0.1f);
    EXPECT_FALSE(shooter->isShootingAtTower());
    EXPECT_GT(shooter->getProgress(), standing);
    // A full period (20 s at the default attack speed) before searching again.
    const int searches = battle.towerSearches;
    // The search count and the shot count must not change over these 19 s: no new search and no
    // second shot.
    run(19.0f);
    EXPECT_EQ(battle.towerSearches, searches);
    EXPECT_EQ(battle.towerShots.size(), 1u);
}

// The tower dies after the shooter took aim but before it fired, so no shot is recorded.
TEST_F(EnemyBaseTest, TowerDestroyedWhileAimingGetsNoShot)
{
    battle.towerAlive = true;
    cEnemyBase* shooter = spawn(kShooter);
    run(kStep);
    ASSERT_TRUE(shooter->isShootingAtTower());
    battle.towerAlive = false;
    run(1.0f);
    EXPECT_TRUE(battle.towerShots.empty());
}

// createEnemy builds units without queueing them. Only the 1st, 4th and 7th shooters own the
// attack. clear restarts the count, so the next shooter owns it again.
TEST_F(EnemyBaseTest, ShootPeriodCountsPerUnitAndRestartsWithClear)
{
    std::vector<bool> shooters;
    for (int i = 0; i < 7; ++i)
        shooters.push_back(manager.createEnemy(kShooter, 0)->hasTowerAttack());
    EXPECT_EQ(shooters, (std::vector<bool>{true, false, false, true, false, false, true}));
    manager.clear();
    EXPECT_TRUE(manager.createEnemy(kShooter, 0)->hasTowerAttack());
    EXPECT_FALSE(manager.createEnemy(kShooter, 0)->hasTowerAttack());
}

// A lower coefficient is a stronger slow. The cases trace as follows. 0.5 for 4 s then 0.7 keeps
// 0.5 with 4 s left. 0.3 takes over for 9 s. An equal 0.5 takes over for 9 s. 1.0 is ignored. A
// stronger 0.2 lasting 0 s is ignored.
TEST_F(EnemyBaseTest, SlowReplacement)
{
    struct sCase {
        float first;
        float wait;
        float second;
        float secondSeconds;
        float coefficient;
        float remaining;
    };
    // A weaker slow never replaces a stronger one that runs; a stronger one, or
    // any once the first ran out, replaces it with its own duration.
    const sCase cases[] = {
        {0.5f, 0.0f, 0.7f, 9.0f, 0.5f, 4.0f}, {0.5f, 0.0f, 0.3f, 9.0f, 0.3f, 9.0f},
        {0.5f, 0.0f, 0.5f, 9.0f, 0.5f, 9.0f}, {0.5f, 0.0f, 1.0f, 9.0f, 0.5f, 4.0f},
        {0.5f, 0.0f, 0.2f, 0.0f, 0.5f, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        // The enemy is updated directly rather than through the manager. It gets the fixture's
        // path so its own update has one to walk.
        auto enemy = manager.createEnemy(kWalker, 0);
        enemy->setPath(path, 0.0f);
        enemy->slowDown(c.first, 4.0f, "", "");
        enemy->slowDown(c.second, c.secondSeconds, "", "");
        EXPECT_FLOAT_EQ(enemy->getSlowCoefficient(), c.coefficient);
        // The remaining time shows in when the slow ends.
        enemy->update(c.remaining - 0.01f);
        EXPECT_FLOAT_EQ(enemy->getSlowCoefficient(), c.coefficient);
        enemy->update(0.02f);
        EXPECT_FLOAT_EQ(enemy->getSlowCoefficient(), 1.0f);
    }
}

// The first slow lasts 1 s and is over after 1.5 s. A weaker 0.8 then takes its place, which it
// could not do while the first still ran.
TEST_F(EnemyBaseTest, SlowAfterTheFirstRanOutReplacesIt)
{
    auto enemy = manager.createEnemy(kWalker, 0);
    enemy->setPath(path, 0.0f);
    enemy->slowDown(0.5f, 1.0f, "", "");
    enemy->update(1.5f);
    enemy->slowDown(0.8f, 2.0f, "", "");
    EXPECT_FLOAT_EQ(enemy->getSlowCoefficient(), 0.8f);
}

// With 8 s of weakness at 1.5 running, a 5 s one is refused and a 9 s one replaces it at 3. A
// 10-point hit then costs 15 or 30 health.
TEST_F(EnemyBaseTest, WeaknessReplacement)
{
    struct sCase {
        float firstSeconds;
        float secondSeconds;
        float multiplier;
    };
    // A weakness replaces the running one only when it lasts longer than what
    // is left, multiplier included.
    const sCase cases[] = {{8.0f, 5.0f, 1.5f}, {8.0f, 9.0f, 3.0f}, {8.0f, 0.0f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondSeconds);
        auto enemy = manager.createEnemy(kWalker, 0);
        enemy->setPath(path, 0.0f);
        enemy->weaken(c.firstSeconds, 1.5f, "");
        enemy->weaken(c.secondSeconds, 3.0f, "");
        EXPECT_FLOAT_EQ(enemy->getWeaknessMultiplier(), c.multiplier);
        enemy->damage(10.0f, cEnemyBase::kHit, nullptr);
        EXPECT_FLOAT_EQ(enemy->getHealth(), 100.0f - 10.0f * c.multiplier);
    }
}

// A coefficient of 0 freezes the shooter for 2 s. Through 1.9 s it neither walks nor searches for
// the live tower. After 2.4 s it has searched.
TEST_F(EnemyBaseTest, FreezeStopsEverythingUntilItEnds)
{
    battle.towerAlive = true;
    cEnemyBase* shooter = spawn(kShooter);
    shooter->slowDown(0.0f, 2.0f, "", "");
    const float progress = shooter->getProgress();
    run(1.9f);
    EXPECT_FLOAT_EQ(shooter->getProgress(), progress);
    EXPECT_EQ(battle.towerSearches, 0) << "a frozen enemy does not look for towers";
    run(0.5f);
    EXPECT_GT(battle.towerSearches, 0);
}

// Two seconds at 10 health a second take 10 after one second and 20 in all. The 0.5 tolerance
// covers the 1/60 s steps.
TEST_F(EnemyBaseTest, DamageOverTimeAndDeathTimer)
{
    cEnemyBase* walker = spawn(kWalker);
    walker->addDamageOverTime(2.0f, 10.0f, "");
    run(1.0f);
    EXPECT_NEAR(walker->getHealth(), 90.0f, 0.5f);
    run(2.0f);
    EXPECT_NEAR(walker->getHealth(), 80.0f, 0.5f) << "stops after its seconds";

    cEnemyBase* doomed = spawn(kWalker);
    // The death timer drains health evenly over its 2 s, about 100 to 50 by the first second. The
    // kill and the reward of 7 wait until the timer ends.
    doomed->setDeathTimer(2.0f);
    run(1.0f);
    EXPECT_NEAR(doomed->getHealth(), 50.0f, 1.0f);
    EXPECT_TRUE(doomed->isAlive());
    EXPECT_EQ(battle.kills, 0);
    // 1.05 s more puts the total just past the 2 s timer.
    run(1.05f);
    EXPECT_FALSE(doomed->isAlive());
    EXPECT_EQ(battle.kills, 1);
    EXPECT_EQ(battle.moneyTotal, 7) << "the reward is paid";
}

// 150 damage kills the 100-health walker. The later killNow and hit pay nothing more. The score is
// 60, the boss-2 score of 30 times the factor 2.
TEST_F(EnemyBaseTest, DeathPaysOnceAndLeavesAfterItsAnimation)
{
    cEnemyBase* walker = spawn(kWalker);
    sWaveFactors factors;
    factors.boss = 2;
    factors.factorScore = 2.0f;
    walker->applyWaveFactors(factors);
    walker->damage(150.0f, cEnemyBase::kHit, nullptr);
    walker->killNow();
    walker->damage(10.0f, cEnemyBase::kHit, nullptr);
    EXPECT_EQ(battle.kills, 1);
    EXPECT_EQ(battle.moneyTotal, 7);
    EXPECT_FLOAT_EQ(battle.scoreTotal, 60.0f) << "scores[boss] x score factor";
    EXPECT_EQ(battle.sounds, std::vector<std::string>{"small_enemies"});
    EXPECT_FALSE(manager.isEnemyAlive(walker));
    // The removal is checked at 0.2 s and 0.5 s, so the death animation ends somewhere between
    // them.
    run(0.2f);
    EXPECT_EQ(manager.getEnemies().size(), 1u) << "still playing its death";
    EXPECT_EQ(walker->getState(), cEnemyBase::kDeath);
    run(0.3f);
    EXPECT_TRUE(manager.getEnemies().empty());
}

TEST_F(EnemyBaseTest, WaveFactors)
{
    struct sCase {
        float factorMoney;
        unsigned money;
    };
    // A factor below 1 never lowers the reward; 1.5 on 7 rounds 10.5 up to 11.
    const sCase cases[] = {{0.5f, 7}, {1.0f, 7}, {1.5f, 11}, {2.0f, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factorMoney);
        auto enemy = manager.createEnemy(kWalker, 0);
        sWaveFactors factors;
        factors.factorMoney = c.factorMoney;
        factors.factorHealth = 1.5f;
        factors.factorSpeedMove = 0.5f;
        enemy->applyWaveFactors(factors);
        EXPECT_EQ(enemy->getMoney(), c.money);
        EXPECT_FLOAT_EQ(enemy->getHealth(), 150.0f);
        EXPECT_FLOAT_EQ(enemy->getMaxHealth(), 150.0f);
        EXPECT_FLOAT_EQ(enemy->getSpeed(), 5.0f);
    }
}

// The enemies of all cases share one manager. The burnt counter is reset before each case so every
// case is counted alone.
TEST_F(EnemyBaseTest, OnlyAFireKillOfUnitZeroCountsAsBurnt)
{
    struct sCase {
        int unitId;
        int damageKind;
        int burnt;
    };
    const sCase cases[] = {{kWalker, cEnemyBase::kFire, 1},
                           {kWalker, cEnemyBase::kHit, 0},
                           {kShooter, cEnemyBase::kFire, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unitId << " " << c.damageKind);
        battle.goblinsBurnt = 0;
        cEnemyBase* enemy = spawn(c.unitId);
        enemy->damage(1000.0f, c.damageKind, nullptr);
        EXPECT_EQ(battle.goblinsBurnt, c.burnt);
    }
}

// 10 damage times the tower bonus 2 times the weakness 1.5 is 30, leaving 70. The tower gains that
// same 30 as experience.
TEST_F(EnemyBaseTest, TowerHitsGetBonusesAndGiveExperience)
{
    cEnemyBase* walker = spawn(kWalker);
    battle.towerBonus = 2.0f;
    walker->weaken(5.0f, 1.5f, "");
    walker->damage(10.0f, cEnemyBase::kHit, battle.tower());
    EXPECT_FLOAT_EQ(walker->getHealth(), 70.0f);
    EXPECT_FLOAT_EQ(battle.experience, 30.0f);
}

// No path 99 exists. The enemy is still created and queued, and the first update drops it.
TEST_F(EnemyBaseTest, EnemyWithoutPathIsRemoved)
{
    ASSERT_NE(manager.spawnEnemy(kWalker, 0, 99, 0.0f), nullptr);
    manager.update(kStep);
    EXPECT_TRUE(manager.getEnemies().empty());
}

// The carrier walks a second from sample 30 before it dies. Its troops are then recorded as they
// first appear in the queue, and the seen set keeps each one from being counted twice.
TEST_F(EnemyBaseTest, CarrierReleasesItsTroopsWhereItDied)
{
    cEnemyBase* carrier = spawn(kCarrier, 30.0f);
    run(1.0f);
    const float deathProgress = carrier->getProgress();
    carrier->damage(1000.0f, cEnemyBase::kHit, nullptr);
    EXPECT_EQ(battle.kills, 1);

    // The first troop in the first update after the death, then every 1.5 s.
    std::vector<float> spawnTimes;
    std::set<const cEnemyBase*> seen = {carrier};
    const float start = battle.now;
    for (int i = 0; i < 5 * 60; ++i) {
        battle.now += kStep;
        manager.update(kStep);
        for (const auto& queued : manager.getQueued())
            if (seen.insert(queued.get()).second)
                spawnTimes.push_back(battle.now - start);
        // Around one second after the death, with a troop still to come, the carrier must still be
        // live.
        if (i == 60) {
            const auto& live = manager.getEnemies();
            EXPECT_TRUE(std::any_of(live.begin(), live.end(), [carrier](const auto& e) {
                return e.get() == carrier;
            })) << "the carrier stays until its last troop";
        }
    }
    ASSERT_EQ(spawnTimes.size(), 3u);
    EXPECT_NEAR(spawnTimes[0], kStep, 1e-4f);
    EXPECT_NEAR(spawnTimes[1], kStep + 1.5f, 2 * kStep);
    EXPECT_NEAR(spawnTimes[2], kStep + 3.0f, 2 * kStep);
    for (const auto& enemy : manager.getEnemies()) {
        ASSERT_NE(enemy.get(), carrier) << "removed after the last troop";
        EXPECT_EQ(enemy->getUnitId(), kWalker);
        EXPECT_GE(enemy->getProgress(), deathProgress);
    }
}

// killNow counts the carrier and its three troops as four kills straight away, and queues no
// troop. After 5 s both lists are empty.
TEST_F(EnemyBaseTest, KillNowOnACarrierCountsItsTroopsAndReleasesNone)
{
    cEnemyBase* carrier = spawn(kCarrier, 30.0f);
    carrier->killNow();
    EXPECT_EQ(battle.kills, 4);
    EXPECT_EQ(battle.moneyTotal, 20);
    run(5.0f);
    EXPECT_TRUE(manager.getEnemies().empty());
    EXPECT_TRUE(manager.getQueued().empty());
}

// Each case is judged by its power alone: the shot must come within 1 s with the hit factor as its
// power, whatever the attack-speed factor is, including 0 and -1.
TEST_F(EnemyBaseTest, AWaveWithoutAnAttackRateStillGivesTheShotsItsPower)
{
    struct sCase {
        float factorSpeedAttack;
        float factorHitPower;
    };
    const sCase cases[] = {{0.0f, 2.5f}, {-1.0f, 3.0f}, {2.0f, 1.5f}};
    battle.towerAlive = true;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.factorSpeedAttack);
        // clear restarts the shoot-period count, so each case's shooter is the first and owns the
        // tower attack. Clearing the recorded shots keeps each case's count to its own shot.
        manager.clear();
        battle.towerShots.clear();
        // Without an update here the shooter joins the live list on run's first step.
        cEnemyBase* shooter = manager.spawnEnemy(kShooter, 0xFFFFFFFF, 1, 0.0f);
        ASSERT_NE(shooter, nullptr);
        ASSERT_TRUE(shooter->hasTowerAttack());
        sWaveFactors factors;
        factors.factorSpeedAttack = c.factorSpeedAttack;
        factors.factorHitPower = c.factorHitPower;
        shooter->applyWaveFactors(factors);
        run(1.0f);
        ASSERT_EQ(battle.towerShots.size(), 1u);
        EXPECT_FLOAT_EQ(battle.towerShots[0].power, c.factorHitPower);
    }
}

// The fire total is a running value kept across tests, so only its growth since before is checked.
// The 7-point hit adds nothing. The expected message is the last fire hit's, followed by the
// total. destroyInstance drops the renderer instance this test enabled the overlay on.
TEST_F(EnemyBaseTest, FireDamageIsSummedForTheDeveloperOverlay)
{
    gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
    overlay->setEnabled(true);
    overlay->setChannelShown(0, true);
    cEnemyBase* walker = spawn(kWalker);
    const float before = cEnemyBase::getFireDamageTotal();
    walker->damage(10.0f, cEnemyBase::kFire, nullptr);
    walker->damage(7.0f, cEnemyBase::kHit, nullptr);
    walker->damage(4.0f, cEnemyBase::kFire, nullptr);
    EXPECT_FLOAT_EQ(cEnemyBase::getFireDamageTotal() - before, 14.0f) << "fire only";
    ASSERT_FALSE(overlay->messages().empty());
    char expected[128];
    std::snprintf(expected, sizeof(expected), "DAMAGE %f, total fire damage %f", 4.0,
                  double(cEnemyBase::getFireDamageTotal()));
    EXPECT_EQ(overlay->messages().front(), expected);
    gfxRenderer::destroyInstance();
}

#if defined(ZD_HAVE_EFFECTGEN)
namespace
{

// The middle of the particles an emitter draws now, from the vertices the
// device records; (-1, -1) when it draws none.
Engine::cVector2 drawnParticlesMiddle(effectstest::sEffectsFixture& effects, cEmitter& emitter)
{
    // The device's records are cleared and it captures vertices, so only this emitter's particles
    // are averaged. The flush sends the particles drawn to the device.
    effects.gpu->clearRecords();
    effects.gpu->setCaptureVertices(true);
    emitter.draw(-1);
    effects.manager->flushParticles();
    Engine::cVector2 sum;
    size_t n = 0;
    for (const auto& draw : effects.gpu->draws())
        for (size_t at = 0; draw.stride > 0 && at + 8 <= draw.vertices.size();
             at += draw.stride, ++n) {
            float xy[2];
            std::memcpy(xy, &draw.vertices[at], sizeof xy);
            sum += Engine::cVector2(xy[0], xy[1]);
        }
    return n == 0 ? Engine::cVector2(-1.0f, -1.0f)
                  : Engine::cVector2(sum.x / float(n), sum.y / float(n));
}

} // namespace

// A burning or slowed unit's flames and trail play where the unit walks,
// wherever on the field it was when they started.
TEST_F(EnemyBaseTest, ItsEffectsPlayWhereTheUnitIs)
{
    effectstest::sEffectsFixture effects(R"(<e name="burn" filename="burn.blaze"/>)"
                                         R"(<e name="trail" filename="trail.blaze"/>)",
                                         {{"burn.blaze", effectstest::streamEffect("burn", 30)},
                                          {"trail.blaze", effectstest::streamEffect("trail", 30)}});
    setExplodingManager(effects.manager.get());
    // Path 2 starts at (300, 200), well away from the origin, so effects left at the spawn point
    // would be hundreds of units off.
    battle.addPath(2, {300, 200});
    cEnemyBase* walker = manager.spawnEnemy(kWalker, 0xFFFFFFFF, 2, 0.0f);
    ASSERT_NE(walker, nullptr);
    // The walker first moves for a second, then burns and slows for two more. The effects manager
    // updates alongside the battle, so the particles are emitted while the unit walks.
    run(1.0f);
    walker->addDamageOverTime(10.0f, 0.1f, "burn");
    walker->slowDown(0.5f, 10.0f, "", "trail");
    for (int step = 0; step < 120; ++step) {
        run(kStep);
        effects.manager->update(kStep);
    }
    for (cEmitter* effect : {walker->getFrontEmitter(), walker->getBackEmitter()}) {
        ASSERT_NE(effect, nullptr);
        const Engine::cVector2 middle = drawnParticlesMiddle(effects, *effect);
        // The particles drift ten units a second for a second.
        EXPECT_NEAR(middle.x, walker->getPosition().x, 15.0f) << effect->getName();
        EXPECT_NEAR(middle.y, walker->getPosition().y, 15.0f) << effect->getName();
    }
    // Enemies are cleared while the fixture's effects manager is still installed, then the global
    // is set back to null.
    manager.clear();
    setExplodingManager(nullptr);
}

TEST_F(EnemyBaseTest, TheTrailBehindAUnitPointsWhereItWalks)
{
    effectstest::sEffectsFixture effects(R"(<e name="trail" filename="trail.blaze"/>)",
                                         {{"trail.blaze", effectstest::streamEffect("trail", 20)}});
    setExplodingManager(effects.manager.get());
    // Downwards: the heading is a quarter turn.
    battle.addPath(2, {0, 0}, {0, 1});
    cEnemyBase* walker = manager.spawnEnemy(kWalker, 0xFFFFFFFF, 2, 0.0f);
    ASSERT_NE(walker, nullptr);
    walker->slowDown(0.5f, 10.0f, "", "trail");
    ASSERT_NE(walker->getBackEmitter(), nullptr);
    run(0.5f);
    // The back emitter's angle is compared with the heading, which after half a second of walking
    // down the path is a quarter turn.
    EXPECT_NEAR(walker->getHeading(), std::numbers::pi_v<float> / 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(walker->getBackEmitter()->getAngle(), walker->getHeading());
    manager.clear();
    setExplodingManager(nullptr);
}
#endif
