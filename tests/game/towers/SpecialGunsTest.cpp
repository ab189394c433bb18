// The special guns: the rocket salvo's landing points, aim clamped to the
// path, targets ignored during a salvo, a missing projectile and even shell
// counts; the toxic cloud's damage, weakness, pursuit and lingering; the
// flamethrower's flame that outlasts its target.
#include "support/effects/EffectsTestSupport.h"
#include "support/game/BulletTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "effects/EmitterGroups.h"
#include "game/ExplodingManager.h"
#include "game/path/SplinePath.h"
#include "game/towers/SpecialGuns.h"
#include "game/units/EnemyBase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bullettest;
using enemytest::kCarrier;
using enemytest::kWalker;

namespace
{

// Only "rocket" and "fire" are known to the battle, so the gun whose bullet_name is "missing"
// finds no projectile.
const std::string kSpecialBullets =
    "<bullets><rocket speed='200 200 200' range='10 10 10' power='5'/>"
    "<fire type='shotgun' speed='600' power='1' shoot_angle='20'/>"
    "</bullets>";

// Each test gets one fake tower at the origin. Guns are built on it from XML text, and the parsed
// elements are kept in the fixture.
class SpecialGunsTest : public ::testing::Test
{
  protected:
    // The tower is added before any gun exists, so every gun made by makeGun belongs to it.
    SpecialGunsTest() { tower = battle.addTower({0, 0}, &node); }

    template <typename T> std::unique_ptr<T> makeGun(const std::string& text)
    {
        // The element is stored in elements and lives until the fixture is destroyed, at least as
        // long as any gun made from it.
        elements.push_back(xmltest::parseText(text));
        std::unique_ptr<cGun> gun = createGun(cShotBattle::asPointer(tower), elements.back().get());
        gun->setPosition({0, 0});
        gun->setSubLevel(0);
        // A reload of 2 s is what the salvo test reads back from getReloadLeft() once the salvo
        // ends.
        gun->setReloadPeriod(2.0f);
        // If createGun makes a different kind, the cast gives null, which the tests catch with
        // ASSERT_NE.
        return std::unique_ptr<T>(dynamic_cast<T*>(gun.release()));
    }
    // The landing points of the projectiles made so far, as path distances.
    std::vector<float> landings(const cPath& path)
    {
        // For each bullet, the path is sampled every 0.25 of a sample index and the distance
        // nearest to its target point is kept. A landing is therefore exact only to a quarter, and
        // it is -1 on a path with no samples.
        std::vector<float> out;
        for (const auto& bullet : battle.bullets->getBullets()) {
            float best = -1.0f, bestDistance = 1e9f;
            for (float d = 0.0f; d < float(path.getSampleCount()); d += 0.25f) {
                Engine::cVector2 p;
                path.getPoint(d, p);
                const float miss = (p - bullet->getTargetPoint()).length();
                if (miss < bestDistance) {
                    bestDistance = miss;
                    best = d;
                }
            }
            out.push_back(best);
        }
        return out;
    }

    // The battle is built from kSpecialBullets before the constructor body adds the tower.
    cShotBattle battle{kSpecialBullets};
    sFakeNode node;
    sFakeTower* tower = nullptr;
    std::vector<std::unique_ptr<Engine::cXML>> elements;
};

TEST_F(SpecialGunsTest, SalvoOfThreeLandsAroundTheAimPosition)
{
    // Three shells, 0.5 s of aiming, then 0.3 s between the first shell and the pair that follows.
    auto katysha = makeGun<cKatysha>("<gun type='katysha' bullet_name='rocket' shells='3 3 3'"
                                     " aiming_time='0.5 0.5 0.5' delta_time='0.3 0.3 0.3'/>");
    ASSERT_NE(katysha, nullptr);
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {-200, 100});
    const cPath& path = *enemy->getPath();
    katysha->setTarget(enemy);
    // The first update with a target starts the salvo and fixes the aim position.
    katysha->update(0.05f, true);
    ASSERT_TRUE(katysha->isSalvoActive());
    const float aim = katysha->getAimPosition();
    // h is the salvo's reach to each side of the aim for three shells. The aim must keep h from
    // both ends of the path.
    const float h = cKatysha::kSpread * 10.0f * 3.0f;
    EXPECT_GE(aim, h) << "clamped to the path";
    EXPECT_LE(aim + h, float(path.getSampleCount()));

    // A new target during the salvo is ignored.
    cEnemyBase* other = battle.placeEnemy(kCarrier, {100, -100});
    // Retargeting is refused while the salvo is active, so getTarget() still returns the first
    // enemy.
    katysha->setTarget(other);
    EXPECT_EQ(katysha->getTarget(), enemy);

    int frames = 0;
    // This waits out the aiming for the first shell, capped at 100 frames so a gun that never
    // fires fails instead of hanging.
    while (battle.bullets->getCount() == 0 && frames++ < 100)
        katysha->update(0.05f, true);
    ASSERT_EQ(battle.bullets->getCount(), 1u);
    // The pair follows "delta_time" (0.3 s) later.
    for (int i = 0; i < 6; ++i)
        katysha->update(0.05f, true);
    EXPECT_EQ(battle.bullets->getCount(), 1u);
    // Six frames of 0.05 s add up to 0.3 s, yet the pair only appears on the seventh update.
    katysha->update(0.05f, true);
    ASSERT_EQ(battle.bullets->getCount(), 3u);
    EXPECT_FALSE(katysha->isSalvoActive());
    EXPECT_FLOAT_EQ(katysha->getReloadLeft(), 2.0f);
    const std::vector<float> at = landings(path);
    // Shells land one spread apart: the first at the aim, the second before it and the third after
    // it.
    const float spread = 2.0f * cKatysha::kSpread * 10.0f;
    EXPECT_NEAR(at[0], aim, 0.3f);
    EXPECT_NEAR(at[1], aim - spread, 0.3f);
    EXPECT_NEAR(at[2], aim + spread, 0.3f);
    // All three of a step land together: same flight time.
    const auto& b = battle.bullets->getBullets();
    // A shell's flight time is its distance divided by its speed, so the side pair must arrive
    // together.
    EXPECT_NEAR(b[1]->getTotalDistance() / b[1]->getSpeed(),
                b[2]->getTotalDistance() / b[2]->getSpeed(), 1e-3f);
}

TEST_F(SpecialGunsTest, AimNearTheEndOfThePath)
{
    auto katysha = makeGun<cKatysha>("<gun type='katysha' bullet_name='rocket' shells='5'/>");
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {-200, 100});
    const float length = float(enemy->getPath()->getSampleCount());
    // Far along: the aim would pass the end.
    for (int i = 0; i < 4000 && enemy->getRemainingPath() > 20; ++i)
        battle.enemies.update(0.05f);
    katysha->aimAtTarget(enemy);
    // With five shells, the aim is pulled back to leave the salvo's full half-width before the
    // path's end.
    EXPECT_FLOAT_EQ(katysha->getAimPosition(), length - cKatysha::kSpread * 10.0f * 5.0f);
}

TEST_F(SpecialGunsTest, EvenShellsAndMissingProjectileStillEndTheSalvo)
{
    struct sCase {
        const char* gun;
        unsigned shells;
        size_t shots;
        const char* line;
    };
    // Four shells become five and zero become one, each with one warning. A missing projectile
    // keeps three shells but fires none.
    const sCase cases[] = {
        {"<gun type='katysha' bullet_name='rocket' shells='4' aiming_time='0'/>", 5, 5,
         "(WW) game/towers.xml, gun 'katysha' of projectile 'rocket': shells 4 are not odd; "
         "each salvo fires one shell more."},
        {"<gun type='katysha' bullet_name='rocket' shells='0' aiming_time='0'/>", 1, 1,
         "(WW) game/towers.xml, gun 'katysha' of projectile 'rocket': shells 0 are not odd"},
        {"<gun type='katysha' bullet_name='missing' shells='3' aiming_time='0'/>", 3, 0,
         "(WW) game/towers.xml, gun 'katysha' of projectile 'missing': the projectile is not in "
         "game/bullets.xml; it fires nothing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gun);
        widgetTest::cTrace trace;
        // This first gun exists only to catch its warning inside this trace's scope. The gun used
        // for the run is built afresh after the bullets are cleared.
        auto made = makeGun<cKatysha>(c.gun);
        EXPECT_EQ(trace.count("debug", c.line), 1u) << trace.text();
        EXPECT_EQ(trace.count("debug", "(WW)"), 1u) << trace.text();
        battle.bullets->clear();
        auto katysha = makeGun<cKatysha>(c.gun);
        EXPECT_EQ(katysha->getShells(), c.shells);
        cEnemyBase* enemy = battle.placeEnemy(kWalker, {-200, 100});
        katysha->setTarget(enemy);
        int frames = 0;
        katysha->update(0.05f, true);
        EXPECT_TRUE(katysha->isSalvoActive()) << "it aims at once";
        // Capped at 200 frames so a salvo that never ends fails the expectation below.
        while (katysha->isSalvoActive() && frames++ < 200)
            katysha->update(0.05f, true);
        EXPECT_FALSE(katysha->isSalvoActive()) << "the salvo ends";
        EXPECT_EQ(battle.bullets->getCount(), c.shots);
        // Every bullet that was fired must have a finite speed.
        for (const auto& bullet : battle.bullets->getBullets())
            EXPECT_TRUE(std::isfinite(bullet->getSpeed()));
    }
}

TEST_F(SpecialGunsTest, ToxicCloudHurtsFollowsAndLingers)
{
    auto cloud = makeGun<cToxicCloud>("<gun type='toxic_cloud' acid_radius='30 30 30'"
                                      " acid_damage='100 100 100' weakness_time='2 2 2'"
                                      " weakness_damage_bonus='1.5 1.5 1.5' cloud_speed='10'/>");
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(battle.sounds, (std::vector<std::string>{"toxic_cloud (loop)"}));
    // Every enemy kind takes full damage except the carrier, which takes half.
    node.hits = std::vector<float>(9, 1.0f);
    node.hits[kCarrier] = 0.5f;
    cEnemyBase* target = battle.placeEnemy(kWalker, {100, 0});
    cEnemyBase* neighbour = battle.placeEnemy(kCarrier, {110, 0});
    cloud->setTarget(target);
    // The first update only places the cloud on its target.
    cloud->update(0.1f, true);
    ASSERT_TRUE(cloud->hasCloud());
    EXPECT_EQ(cloud->getCloudPosition(), target->getPosition());
    EXPECT_FLOAT_EQ(target->getHealth(), 100.0f) << "it hurts from the next frame";
    cloud->update(0.1f, true);
    // 100 damage a second over 0.1 s takes 10 off, leaving 90.
    EXPECT_FLOAT_EQ(target->getHealth(), 90.0f);
    // The carrier loses 5, half of 10 by its hits factor.
    EXPECT_FLOAT_EQ(neighbour->getHealth(), 195.0f);
    EXPECT_FLOAT_EQ(target->getWeaknessMultiplier(), 1.5f);

    // Paused: nothing at all.
    cloud->update(0.1f, false);
    // Calling update with false leaves health as it was.
    EXPECT_NEAR(target->getHealth(), 90.0f * 1.0f, 1e-3f);

    // A slower cloud trails: exactly 10 units a second towards the target.
    battle.enemies.update(1.0f);
    const Engine::cVector2 before = cloud->getCloudPosition();
    cloud->update(0.1f, true);
    // A cloud_speed of 10 over 0.1 s moves the cloud exactly 1 unit.
    EXPECT_NEAR((cloud->getCloudPosition() - before).length(), 1.0f, 1e-4f);

    // Target lost: no more damage, the cloud lingers 8 s.
    cloud->setTarget(nullptr);
    cloud->update(0.1f, true);
    EXPECT_FALSE(cloud->hasCloud());
    const float health = neighbour->getHealth();
    cloud->update(0.1f, true);
    EXPECT_FLOAT_EQ(neighbour->getHealth(), health);
    // The linger time is 8 s less the two 0.1 s updates since the target was lost.
    EXPECT_NEAR(cloud->getLingerTime(), 8.0f - 0.2f, 1e-4f);
    cloud.reset();
    // Destroying the gun stops its looping sound once.
    EXPECT_EQ(battle.soundsStopped, 1);
}

TEST_F(SpecialGunsTest, FlameOutlastsItsTargetByASecondAndAHalf)
{
    auto flame = makeGun<cFlamethrower>("<gun type='flamethrower' bullet_name='fire'/>");
    ASSERT_NE(flame, nullptr);
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {100, 0});
    flame->setTarget(enemy);
    flame->update(0.05f, true);
    EXPECT_TRUE(flame->isFlameOn());
    flame->setTarget(nullptr);
    // 29 updates of 0.05 s make 1.45 s, still short of the 1.5 s the flame lasts.
    for (int i = 0; i < 29; ++i)
        flame->update(0.05f, true);
    EXPECT_TRUE(flame->isFlameOn()) << "1.45 s after the target";
    flame->update(0.05f, true);
    // Two more updates reach 1.55 s, past 1.5 s, so the flame is out.
    flame->update(0.05f, true);
    EXPECT_FALSE(flame->isFlameOn());
}

} // namespace

#if defined(ZD_HAVE_EFFECTGEN)
// The rocket salvo marks where its shells will land with target areas two
// shell spacings wide, on both draw paths (a tower on its own and the
// towers' grouped effects).
TEST_F(SpecialGunsTest, TargetAreasAreTwoShellSpacingsWide)
{
    effectstest::sEffectsFixture effects(R"(<e name="area" filename="area.blaze"/>)",
                                         {{"area.blaze", effectstest::streamEffect("area", 20)}});
    // The global manager is swapped only while the gun is built and then restored, so nothing else
    // in the test binary sees the fixture's manager.
    cExplodingManager* const saved = g_explodingManager;
    g_explodingManager = effects.manager.get();
    auto katysha = makeGun<cKatysha>("<gun type='katysha' bullet_name='rocket' shells='3'"
                                     " aiming_time='0.5' target_area_blaze_name='area'/>");
    g_explodingManager = saved;
    ASSERT_NE(katysha, nullptr);
    ASSERT_NE(katysha->getTargetArea(), nullptr);
    BlazeParticles::IBlazeParticleEmitter* kit = katysha->getTargetArea()->getKitEmitter();
    ASSERT_NE(kit, nullptr);
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {-200, 100});
    katysha->setTarget(enemy);
    katysha->update(0.05f, true);
    ASSERT_TRUE(katysha->isSalvoActive());

    // For example, a spacing of 10 with a kTargetAreaSize of 40 would give a scale of 0.5.
    const float expected = 2.0f * katysha->getSpacing() / cKatysha::kTargetAreaSize;
    ASSERT_GT(katysha->getSpacing(), 0.0f);
    katysha->draw(0);
    EXPECT_FLOAT_EQ(kit->GetScale(), expected);

    // The grouped pass scales it too, also after something else changed it.
    kit->SetScale(1.0f);
    cEmitterGroups groups;
    katysha->addEffects(groups);
    EXPECT_FLOAT_EQ(kit->GetScale(), expected);
}
#endif
