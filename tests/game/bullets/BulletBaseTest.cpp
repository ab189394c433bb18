// The base projectile and the bullets manager: creation by name, world
// variant and type; aiming ahead of a moving enemy; constant flight time;
// flights that cannot move; per-level values; the arc and the swelling; hits
// on enemies (coefficients, percent damage, bosses, dead targets), towers
// (power lost with distance) and the castle; the rules of a hit (slow, crit,
// damage over time, instant kill, kill explosion) and the experience share.
#include "support/game/BulletTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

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

// Per-level values are space-separated lists indexed by level; "spear" has single values. A type
// attribute picks a subclass, and "other" spells its type with a capital P, which must yield the
// plain base class.
const std::string kBaseBullets =
    "<bullets>"
    "<arrow speed='200 200 200' power='10 20 30'/>"
    "<arrow_winter speed='300 300 300' power='1 1 1'/>"
    "<slow_arrow speed='0 0 0' power='10 10 10'/>"
    "<stone speed='100 100 100' power='40 40 40' range='40 60 80'>"
    "<sound name='stone_fly' name_fast='stone_fast' name_end='stone_hit'/>"
    "</stone>"
    "<timed speed='100 100 100' power='10 10 10' constant_fly_time='1'/>"
    "<percent speed='100 100 100' power='10 10 10' percent_damage='1'/>"
    "<spear speed='100' power='50' range='100' range_power_loss='0.5'/>"
    "<arc speed='60 60 60' power='1 1 1'>"
    "<bullet scale_min='1' scale_max='2' parabola_top='20' "
    "parabola_amplitudes='2'/></arc>"
    "<rail type='piercing' speed='100'/>"
    "<cone type='shotgun' speed='100'/>"
    "<chain type='lightning'/>"
    "<homing type='selfdirecting_bullet' speed='100'/>"
    "<acid type='acid_smoke' speed='100'/>"
    "<other type='Piercing' speed='100'/>"
    "</bullets>";

// Every shot in this fixture comes from the same fake tower node. Its values (radius,
// coefficients, chances) are set by each test before shooting.
class BulletBaseTest : public ::testing::Test
{
  protected:
    cShotBattle battle{kBaseBullets};
    sFakeNode node;
    cNode* nodePtr() { return cShotBattle::asPointer(&node); }
    // The enemy's current position is passed as the aim point; the manager itself moves it ahead
    // of a walking enemy, as AimsWhereTheEnemyWillBe shows.
    cBulletBase* shoot(const std::string& name, cEnemyBase* enemy, Engine::cVector2 from = {0, 0},
                       unsigned level = 0)
    {
        const Engine::cVector2 at = enemy->getPosition();
        return battle.bullets->createTowerBullet(name, from.x, from.y, at.x, at.y, nodePtr(), level,
                                                 enemy);
    }
};

TEST_F(BulletBaseTest, CreationByNameVariantAndType)
{
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {300, 0});
    // An unknown name yields no shot rather than a default projectile.
    EXPECT_EQ(shoot("missing", enemy), nullptr);

    cBulletBase* plain = shoot("arrow", enemy);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->getSpeed(), 200.0f);
    // With the postfix "winter", "arrow" resolves to "arrow_winter" first. There is no
    // "arrow_desert" entry, so "desert" falls back to the plain "arrow".
    battle.postfix = "winter";
    cBulletBase* winter = shoot("arrow", enemy);
    ASSERT_NE(winter, nullptr);
    EXPECT_FLOAT_EQ(winter->getSpeed(), 300.0f) << "the world's variant comes first";
    battle.postfix = "desert";
    EXPECT_FLOAT_EQ(shoot("arrow", enemy)->getSpeed(), 200.0f) << "no variant: the plain one";

    struct sCase {
        const char* name;
        bool (*is)(cBulletBase*);
    };
    // The typeid check in the last case requires exactly cBulletBase. This shows the type match is
    // case-sensitive: 'Piercing' does not select the piercing class.
    const sCase cases[] = {
        {"rail", [](cBulletBase* b) { return dynamic_cast<cPiercingBullet*>(b) != nullptr; }},
        {"cone", [](cBulletBase* b) { return dynamic_cast<cBulletShotgun*>(b) != nullptr; }},
        {"chain", [](cBulletBase* b) { return dynamic_cast<cBulletLightning*>(b) != nullptr; }},
        {"homing",
         [](cBulletBase* b) { return dynamic_cast<cSelfdirectingBullet*>(b) != nullptr; }},
        {"acid", [](cBulletBase* b) { return dynamic_cast<cBulletWeakness*>(b) != nullptr; }},
        {"other", [](cBulletBase* b) { return typeid(*b) == typeid(cBulletBase); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cBulletBase* bullet = shoot(c.name, enemy);
        ASSERT_NE(bullet, nullptr);
        EXPECT_TRUE(c.is(bullet));
    }
    // The count is taken before the refused shot, so an unchanged count proves nothing was added.
    const size_t count = battle.bullets->getCount();

    // A tower's shot at anything but an enemy is refused.
    cStillTarget castle({10, 10}, iTarget::kCastle);
    EXPECT_EQ(battle.bullets->createTowerBullet("arrow", 0, 0, 10, 10, nodePtr(), 0, &castle),
              nullptr);
    EXPECT_EQ(battle.bullets->getCount(), count);
}

// A gun's or a cannon's misspelt bullet_name would make its shots vanish:
// the first shot of that name says so, naming the file; later ones stay quiet.
TEST_F(BulletBaseTest, AProjectileTheFileLacksIsReportedOnceNamingTheFile)
{
    // The trace gathers debug output for the whole loop, so the counts below cover all three
    // rounds.
    widgetTest::cTrace trace;
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {300, 0});
    cStillTarget castle({10, 10}, iTarget::kCastle);
    // With the winter postfix each lookup tries the variant first. Still, each report names only
    // the plain misspelt name, and only once.
    battle.postfix = "winter";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shoot("arow", enemy), nullptr);
        EXPECT_EQ(battle.bullets->createEnemyBullet("spaer", 0, 0, 10, 10, 1.0f, &castle), nullptr);
        // An empty name also yields nothing but is never reported: only two "has no projectile"
        // lines appear in all.
        EXPECT_EQ(battle.bullets->createEnemyBullet("", 0, 0, 10, 10, 1.0f, &castle), nullptr);
        // The world's variant and the plain name both find theirs.
        EXPECT_NE(shoot("arrow", enemy), nullptr);
        EXPECT_NE(battle.bullets->createEnemyBullet("spear", 0, 0, 10, 10, 1.0f, &castle), nullptr);
    }
    EXPECT_EQ(trace.count("debug", "(WW) game/bullets.xml has no projectile 'arow'"), 1u);
    EXPECT_EQ(trace.count("debug", "(WW) game/bullets.xml has no projectile 'spaer'"), 1u);
    EXPECT_EQ(trace.count("debug", "has no projectile"), 2u);
    // The successful shots made in the loop are deleted here before the fixture ends.
    battle.bullets->clear();
}

TEST_F(BulletBaseTest, AimsWhereTheEnemyWillBe)
{
    // 300 units away at speed 200: aimed 1.5 s ahead.
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {300, 0}, {0, 1});
    cBulletBase* bullet = shoot("arrow", enemy);
    // Distance 300 at speed 200 gives a flight of 300 / 200 = 1.5 s, so the target point must
    // equal the enemy's predicted position 1.5 s ahead.
    const Engine::cVector2 expected = enemy->predictPosition(1.5f);
    EXPECT_NEAR(bullet->getTargetPoint().x, expected.x, 1e-3f);
    EXPECT_NEAR(bullet->getTargetPoint().y, expected.y, 1e-3f);
    EXPECT_GT(expected.y, 1.0f) << "the enemy walks, so the point is ahead of it";
    // The shot starts at the origin, so its total distance is the length of the aim point.
    EXPECT_NEAR(bullet->getTotalDistance(), expected.length(), 1e-3f);
}

TEST_F(BulletBaseTest, ConstantFlightTimeAndSpeedGuards)
{
    // With radius 150, a full-range flight at speed 100 takes 1.5 s. The enemy is 75 away, so
    // covering it in that time needs 75 / 1.5 = 50 a second.
    node.values.attackRadius = 150.0f;
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {75, 0});
    EXPECT_FLOAT_EQ(shoot("timed", enemy)->getSpeed(), 50.0f) << "half the range: half the speed";

    // A zero radius would divide by zero; the shot instead keeps its own speed and a finite target
    // point.
    node.values.attackRadius = 0.0f;
    cBulletBase* unguarded = shoot("timed", enemy);
    EXPECT_FLOAT_EQ(unguarded->getSpeed(), 100.0f) << "no radius: its own speed";
    EXPECT_TRUE(std::isfinite(unguarded->getTargetPoint().x));

    // Speed 0 would never land: it arrives in its first step and hits once.
    battle.bullets->clear();
    // The earlier "timed" shots were cleared, so the count and health checks below see only the
    // speed-0 arrow.
    const float before = enemy->getHealth();
    cBulletBase* still = shoot("slow_arrow", enemy);
    EXPECT_TRUE(std::isfinite(still->getTargetPoint().x));
    // One 1/60 s step is enough: the shot leaves the manager and takes off exactly power 10.
    battle.bullets->update(1.0f / 60.0f);
    EXPECT_EQ(battle.bullets->getCount(), 0u);
    EXPECT_FLOAT_EQ(enemy->getHealth(), before - 10.0f);
}

TEST_F(BulletBaseTest, PerLevelValuesWrapByThree)
{
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {100, 0});
    // The level is taken modulo three: 4 % 3 = 1 gives 60, and 6 % 3 = 0 gives 40.
    const std::pair<unsigned, float> cases[] = {{0, 40}, {1, 60}, {2, 80}, {4, 60}, {6, 40}};
    for (const auto& [level, range] : cases) {
        SCOPED_TRACE(level);
        EXPECT_FLOAT_EQ(shoot("stone", enemy, {0, 0}, level)->getRange(), range);
    }
}

TEST_F(BulletBaseTest, ArcRisesThenDipsAndSpriteSwells)
{
    cStillTarget castle({120, 0}, iTarget::kCastle);
    // An enemy's shot at a castle 120 away, with damage factor 1.
    cBulletBase* bullet = battle.bullets->createEnemyBullet("arc", 0, 0, 120, 0, 1.0f, &castle);
    ASSERT_NE(bullet, nullptr);
    // 60 units a second over 120 units: 2 s; sample at 0.5 s and 1.5 s.
    float first = 0, second = 0, middleScale = 0;
    // The loop runs 119 of the 120 steps of the 2 s flight, so the shot is still flying for the
    // check of its position.
    for (int step = 1; step <= 119; ++step) {
        bullet->update(1.0f / 60.0f);
        if (step == 30)
            first = bullet->getArcOffset();
        if (step == 60)
            middleScale = bullet->getScale();
        if (step == 90)
            second = bullet->getArcOffset();
    }
    // The offset at a quarter and at three quarters of the flight equals the parabola_top of 20,
    // once with each sign.
    EXPECT_NEAR(first, -20.0f, 0.1f) << "up (negative y) in the first half";
    EXPECT_NEAR(second, 20.0f, 0.1f) << "below the line in the second half";
    // Halfway through the flight the sprite reaches scale_max.
    EXPECT_NEAR(middleScale, 2.0f, 0.01f);
    // The straight line from (0, 0) to (120, 0) has y = 0, so the drawn y is the arc offset alone.
    EXPECT_NEAR(bullet->getPosition().y, bullet->getArcOffset(), 1e-3f);
}

TEST_F(BulletBaseTest, TowerAreaHitLosesPowerWithDistance)
{
    // Range 100 and loss 0.5: R = 105; full power at the point, half at R.
    sFakeTower* atPoint = battle.addTower({200, 0});
    // atEdge is 105 from the hit point, exactly R, and takes half of 50. outside is 106 away and
    // takes nothing.
    sFakeTower* atEdge = battle.addTower({305, 0});
    sFakeTower* outside = battle.addTower({306, 0});
    // The ruin is only 10 from the point, well inside R. It is spared solely because it is not
    // alive.
    sFakeTower* ruin = battle.addTower({200, 10});
    ruin->live = false;
    cBulletBase* spear = battle.bullets->createEnemyBullet("spear", 0, 0, 200, 0, 1.0f, atPoint);
    ASSERT_NE(spear, nullptr);
    runUntilEmpty(*battle.bullets);
    EXPECT_FLOAT_EQ(atPoint->damageTaken, 50.0f);
    EXPECT_FLOAT_EQ(atEdge->damageTaken, 25.0f);
    EXPECT_FLOAT_EQ(outside->damageTaken, 0.0f);
    EXPECT_FLOAT_EQ(ruin->damageTaken, 0.0f) << "ruins are not hit";
}

TEST_F(BulletBaseTest, SingleTowerAndCastleHits)
{
    sFakeTower* tower = battle.addTower({100, 0});
    // The damage factor 2 multiplies the arrow's power 10.
    battle.bullets->createEnemyBullet("arrow", 0, 0, 100, 0, 2.0f, tower);
    sFakeTower* sold = battle.addTower({50, 0});
    battle.bullets->createEnemyBullet("arrow", 0, 0, 50, 0, 1.0f, sold);
    // The tower leaves the manager after the shot is made, so the check happens when the shot
    // lands.
    sold->inManager = false;
    cStillTarget castle({0, 100}, iTarget::kCastle);
    // Factor 0.5 on power 10 gives the castle 5 damage.
    battle.bullets->createEnemyBullet("arrow", 0, 0, 0, 100, 0.5f, &castle);
    runUntilEmpty(*battle.bullets);
    EXPECT_FLOAT_EQ(tower->damageTaken, 20.0f) << "power 10 x factor 2";
    EXPECT_FLOAT_EQ(sold->damageTaken, 0.0f) << "a tower gone from the manager is not hit";
    EXPECT_FLOAT_EQ(battle.castleDamage, 5.0f);
}

TEST_F(BulletBaseTest, EnemyHitsCoefficientsPercentAndBosses)
{
    // The coefficient list holds one entry per unit kind. As the checks show, the walker's entry
    // is 0.5 (0.5 × 10 = 5) and the carrier's is 2 (2 × 10 = 20).
    node.hits = {0.5f, 1, 1, 2, 1, 1, 1, 1, 1};
    cEnemyBase* walker = battle.placeEnemy(kWalker, {100, 0});
    cEnemyBase* carrier = battle.placeEnemy(kCarrier, {0, 100});
    shoot("arrow", walker);
    shoot("arrow", carrier);
    runUntilEmpty(*battle.bullets);
    EXPECT_FLOAT_EQ(walker->getHealth(), 100.0f - 5.0f) << "coefficient 0.5 x power 10";
    EXPECT_FLOAT_EQ(carrier->getHealth(), 200.0f - 20.0f);

    // Percent damage: 0.1 of the maximum health, a boss takes half.
    node.hits = std::vector<float>(9, 0.1f);
    cEnemyBase* boss = battle.placeEnemy(kCarrier, {0, -100});
    sWaveFactors factors;
    // Health factor 5 lifts the carrier's 200 to 1000. The boss flag halves percent damage: 0.1 ×
    // 1000 = 100, halved to 50.
    factors.factorHealth = 5.0f;
    factors.boss = 1;
    boss->applyWaveFactors(factors);
    ASSERT_FLOAT_EQ(boss->getMaxHealth(), 1000.0f);
    shoot("percent", boss);
    shoot("percent", walker);
    runUntilEmpty(*battle.bullets);
    EXPECT_FLOAT_EQ(boss->getHealth(), 1000.0f - 50.0f);
    // The walker already lost 5 above, so it loses 0.1 × its maximum of 100 = 10 from 95.
    EXPECT_FLOAT_EQ(walker->getHealth(), 95.0f - 10.0f);
}

TEST_F(BulletBaseTest, DeadTargetIsNotHitButTheShotStillLands)
{
    battle.knownSounds = {"stone_hit"};
    cEnemyBase* target = battle.placeEnemy(kWalker, {100, 0});
    shoot("arrow", target);
    // The target dies while the arrow is in flight; the arrow still lands and leaves the manager
    // without hitting it.
    target->killNow();
    runUntilEmpty(*battle.bullets);
    EXPECT_EQ(battle.bullets->getCount(), 0u);

    // An area shot whose target died still hits whoever stands at the point.
    cEnemyBase* doomed = battle.placeEnemy(kWalker, {0, 200}, {0, 0.001f});
    cEnemyBase* neighbour = battle.placeEnemy(kCarrier, {10, 200}, {0, 0.001f});
    // The stone's level-0 range is 40, so the carrier 10 away takes the stone's full power 40.
    shoot("stone", doomed);
    doomed->killNow();
    runUntilEmpty(*battle.bullets);
    EXPECT_FLOAT_EQ(neighbour->getHealth(), 200.0f - 40.0f);
    // The fly sound plays at creation and the hit sound at landing.
    EXPECT_EQ(battle.sounds, (std::vector<std::string>{"stone_fly", "stone_hit"}));
}

TEST_F(BulletBaseTest, FastSpeedSoundAndWorldSoundVariant)
{
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {100, 0});
    // Fast mode selects name_fast. Under the winter postfix, its known winter variant is the one
    // played, and the only sound played.
    battle.fast = true;
    battle.postfix = "winter";
    battle.knownSounds = {"stone_fast_winter"};
    shoot("stone", enemy);
    EXPECT_EQ(battle.sounds, (std::vector<std::string>{"stone_fast_winter"}));
}

TEST_F(BulletBaseTest, AreaHitSharesExperience)
{
    sFakeTower* tower = battle.addTower({0, 0}, &node);
    battle.placeEnemy(kWalker, {100, 0}, {0, 0.001f});
    battle.placeEnemy(kWalker, {110, 0}, {0, 0.001f});
    cEnemyBase* target = battle.placeEnemy(kWalker, {105, 5}, {0, 0.001f});
    // The tower must be the shooter for its experience factors to be recorded.
    shoot("stone", target)->setShooter(cShotBattle::asPointer(tower));
    runUntilEmpty(*battle.bullets);
    // All three walkers lie within 40 of (105, 5), about 7 units apart. Each hit is made with a
    // share of 1/3, and the share is then set back to 1.
    EXPECT_EQ(tower->experienceFactors, (std::vector<float>{1.0f / 3.0f, 1.0f}));
}

// The rules of one hit, each made certain by its chance 1.
TEST_F(BulletBaseTest, HitRules)
{
    struct sCase {
        const char* name;
        void (*setUp)(sFakeNode&);
        float expectedHealth;
        float slowCoefficient;
    };
    // A walker has 100 health and the arrow power 10, so a plain hit leaves 90.
    const sCase cases[] = {
        {"nothing", [](sFakeNode&) {}, 90.0f, 1.0f},
        {"crit x3",
         [](sFakeNode& n) {
             n.values.critChance = 1.0f;
             n.values.critKoef = 3.0f;
         },
         70.0f, 1.0f},
        {"crit chance 0", [](sFakeNode& n) { n.values.critKoef = 3.0f; }, 90.0f, 1.0f},
        {"slow of the unit",
         [](sFakeNode& n) {
             n.values.slowProbability = 1.0f;
             n.values.slow = 0.5f;
             n.values.slowTime = 2.0f;
             // The slow lands only where the unit's per-unit entry is nonzero. With the entries at
             // 0 in the next case, the coefficient stays 1.
             n.slowPerUnit = std::vector<float>(9, 1.0f);
         },
         90.0f, 0.5f},
        {"slow not for this unit",
         [](sFakeNode& n) {
             n.values.slowProbability = 1.0f;
             n.values.slow = 0.5f;
             n.values.slowTime = 2.0f;
             n.slowPerUnit = std::vector<float>(9, 0.0f);
         },
         90.0f, 1.0f},
        {"instant kill", [](sFakeNode& n) { n.values.killChance = 1.0f; }, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh node so no setting carries over. The fixture's node plays no part
        // here.
        sFakeNode caseNode;
        c.setUp(caseNode);
        cEnemyBase* enemy = battle.placeEnemy(kWalker, {100, 0});
        const Engine::cVector2 at = enemy->getPosition();
        battle.bullets->createTowerBullet("arrow", 0, 0, at.x, at.y,
                                          cShotBattle::asPointer(&caseNode), 0, enemy);
        runUntilEmpty(*battle.bullets);
        // An instant kill can leave health below zero, so it is clamped before comparing with 0.
        EXPECT_FLOAT_EQ(std::max(enemy->getHealth(), 0.0f), c.expectedHealth);
        EXPECT_FLOAT_EQ(enemy->getSlowCoefficient(), c.slowCoefficient);
    }
}

TEST_F(BulletBaseTest, DamageOverTimeAndBossesEscapeInstantKill)
{
    // The kill chance is certain, yet the boss must survive and take only the arrow's 10.
    node.values.dotDamage = 0.5f;
    node.values.dotTime = 2.0f;
    node.values.killChance = 1.0f;
    cEnemyBase* boss = battle.placeEnemy(kCarrier, {100, 0}, {0, 0.001f});
    sWaveFactors factors;
    factors.boss = 1;
    boss->applyWaveFactors(factors);
    shoot("arrow", boss);
    runUntilEmpty(*battle.bullets);
    EXPECT_FLOAT_EQ(boss->getHealth(), 190.0f) << "a boss is never killed at once";
    // 0.5 x 10 per second for 2 s.
    for (int i = 0; i < 180; ++i)
        battle.enemies.update(1.0f / 60.0f);
    // The 180 steps cover 3 s, longer than the 2 s of the effect. The whole 0.5 × 10 × 2 = 10 is
    // applied, and the tolerance absorbs step rounding.
    EXPECT_NEAR(boss->getHealth(), 180.0f, 0.2f);
}

TEST_F(BulletBaseTest, KillExplosionHitsTheNeighbours)
{
    node.values.killChance = 1.0f;
    node.values.explodeChance = 1.0f;
    node.values.explodeDamage = 0.5f;
    // Only the first flag is set, and the walker victim explodes, so that entry applies to the
    // walker kind.
    node.explodePerUnit = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    node.explosion = std::vector<float>(9, 1.0f);
    // The flyer's explosion coefficient is 0, so it takes no blast although it stands within the
    // radius.
    node.explosion[kFlyer] = 0.0f;
    cEnemyBase* victim = battle.placeEnemy(kWalker, {100, 0}, {0, 0.001f});
    // The near carrier is 15 from the victim, inside the radius of 20. The far one is 100 away.
    cEnemyBase* near = battle.placeEnemy(kCarrier, {115, 0}, {0, 0.001f});
    cEnemyBase* spared = battle.placeEnemy(kFlyer, {110, 0}, {0, 0.001f});
    cEnemyBase* far = battle.placeEnemy(kCarrier, {200, 0}, {0, 0.001f});
    shoot("arrow", victim);
    runUntilEmpty(*battle.bullets);
    EXPECT_FALSE(victim->isAlive());
    // Power 0.5 x the victim's 100 health, radius twice its radius (20).
    EXPECT_FLOAT_EQ(near->getHealth(), 150.0f);
    EXPECT_FLOAT_EQ(spared->getHealth(), 30.0f) << "coefficient 0";
    EXPECT_FLOAT_EQ(far->getHealth(), 200.0f);

    // The explosion needs the unit's flag.
    node.explodePerUnit = std::vector<float>(9, 0.0f);
    cEnemyBase* second = battle.placeEnemy(kWalker, {400, 0}, {0, 0.001f});
    cEnemyBase* bystander = battle.placeEnemy(kCarrier, {410, 0}, {0, 0.001f});
    shoot("arrow", second);
    runUntilEmpty(*battle.bullets);
    EXPECT_FALSE(second->isAlive());
    EXPECT_FLOAT_EQ(bystander->getHealth(), 200.0f);
}

TEST_F(BulletBaseTest, ClearDeletesFlyingShotsWithoutHits)
{
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {300, 0});
    shoot("arrow", enemy);
    shoot("stone", enemy);
    // One step moves both shots without landing them: 300 away at speed 200 is 1.5 s.
    battle.bullets->update(1.0f / 60.0f);
    battle.bullets->clear();
    EXPECT_EQ(battle.bullets->getCount(), 0u);
    // The enemy keeps its full 100, so clearing applies no pending hit.
    EXPECT_FLOAT_EQ(enemy->getHealth(), 100.0f);
}

} // namespace
