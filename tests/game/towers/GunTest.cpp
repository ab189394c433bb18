// The ordinary gun: bursts after a reload, a due shot kept until the gun is
// aimed, no reloading while paused (but turning), the two barrels, the kind a
// gun element names and the guard on a zero attack speed.
#include "support/game/BulletTestSupport.h"

#include "game/towers/Gun.h"
#include "game/towers/SpecialGuns.h"
#include "game/units/EnemyBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace bullettest;
using enemytest::kWalker;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
// The shots fly far and slowly: none lands while a test counts them.
const std::string kGunBullets = "<bullets><arrow speed='1' power='1'/></bullets>";

class GunTest : public ::testing::Test
{
  protected:
    GunTest() { tower = battle.addTower({0, 0}, &node); }

    std::unique_ptr<cGun> makeGun(const std::string& attributes)
    {
        elements.push_back(xmltest::parseText("<gun bullet_name='arrow' " + attributes + "/>"));
        std::unique_ptr<cGun> gun = createGun(cShotBattle::asPointer(tower), elements.back().get());
        gun->setPosition({0, 0});
        gun->setSubLevel(0);
        return gun;
    }

    cShotBattle battle{kGunBullets};
    sFakeNode node;
    sFakeTower* tower = nullptr;
    std::vector<std::unique_ptr<Engine::cXML>> elements;
};

// Steps the gun in frames of 1/16 s (exact in binary, so that no sum drifts
// past a period) and notes when projectiles appear.
std::vector<float> shotTimes(cGun& gun, cShotBattle& battle, float seconds, bool active = true)
{
    std::vector<float> times;
    const float dt = 0.0625f;
    size_t count = battle.bullets->getCount();
    for (int frame = 0; float(frame) * dt < seconds - 1e-4f; ++frame) {
        gun.update(dt, active);
        if (battle.bullets->getCount() > count)
            times.push_back(std::round(float(frame) * dt * 100.0f) / 100.0f);
        count = battle.bullets->getCount();
    }
    return times;
}

TEST_F(GunTest, BurstOfThreeThenReload)
{
    auto gun = makeGun("bullet_count_per_time='3 3 3' next_bullet_delay='0.25,0.25,0.25'");
    gun->setReloadPeriod(1.0f);
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {100, 0});
    gun->setTarget(enemy);
    EXPECT_EQ(shotTimes(*gun, battle, 1.7f),
              (std::vector<float>{0.0f, 0.25f, 0.5f, 1.0f, 1.25f, 1.5f}));
}

TEST_F(GunTest, DueShotWaitsUntilAimedAndPauseOnlyTurns)
{
    auto gun = makeGun("rotation_speed='15'");
    gun->setReloadPeriod(1.0f);
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {-100, 0});
    gun->setTarget(enemy);
    EXPECT_FLOAT_EQ(gun->getTargetAngle(), kPi);

    // Paused: it turns but neither reloads nor fires.
    gun->update(0.05f, false);
    EXPECT_NE(gun->getAngle(), 0.0f);
    EXPECT_EQ(battle.bullets->getCount(), 0u);

    // 3 steps of dt per frame: from 0.15 rad to within 5 degrees of pi.
    int frames = 0;
    while (battle.bullets->getCount() == 0 && frames < 100) {
        gun->update(0.05f, true);
        ++frames;
    }
    ASSERT_EQ(battle.bullets->getCount(), 1u);
    const float left = std::fabs(std::remainder(kPi - gun->getAngle(), 2.0f * kPi));
    EXPECT_LT(left, 5.0f * kPi / 180.0f + 0.16f);
    EXPECT_GT(frames, 15) << "the shot was due at once but waited for the turn";
}

TEST_F(GunTest, ShotsAlternateBarrels)
{
    auto gun =
        makeGun("position='10 4' bullet_count_per_time='2 2 2' next_bullet_delay='0.1 0.1 0.1'");
    gun->setReloadPeriod(1.0f);
    cEnemyBase* enemy = battle.placeEnemy(kWalker, {0, 100});
    gun->setTarget(enemy);
    gun->setAngles(gun->getTargetAngle());
    shotTimes(*gun, battle, 0.2f);
    const auto& bullets = battle.bullets->getBullets();
    ASSERT_EQ(bullets.size(), 2u);
    // Facing +y (pi/2): the offset (10, y) turns to (-y, 10).
    EXPECT_NEAR(bullets[0]->getStart().x, -4.0f, 1e-3f);
    EXPECT_NEAR(bullets[0]->getStart().y, 10.0f, 1e-3f);
    EXPECT_NEAR(bullets[1]->getStart().x, 4.0f, 1e-3f);
    EXPECT_NEAR(bullets[1]->getStart().y, 10.0f, 1e-3f);
}

TEST_F(GunTest, NoTargetNoShotAndZeroAttackSpeedIsRefused)
{
    auto gun = makeGun("");
    gun->setAttackSpeed(4.0f);
    EXPECT_FLOAT_EQ(gun->getReloadPeriod(), 0.25f);
    gun->setAttackSpeed(0.0f);
    EXPECT_FLOAT_EQ(gun->getReloadPeriod(), 0.25f) << "kept, never 1 / 0";
    EXPECT_TRUE(shotTimes(*gun, battle, 1.0f).empty());
}

TEST_F(GunTest, KindsByExactType)
{
    struct sCase {
        const char* type;
        bool (*is)(cGun*);
    };
    const sCase cases[] = {
        {"katysha", [](cGun* g) { return dynamic_cast<cKatysha*>(g) != nullptr; }},
        {"toxic_cloud", [](cGun* g) { return dynamic_cast<cToxicCloud*>(g) != nullptr; }},
        {"flamethrower", [](cGun* g) { return dynamic_cast<cFlamethrower*>(g) != nullptr; }},
        {"Katysha", [](cGun* g) { return typeid(*g) == typeid(cGun); }},
        {"", [](cGun* g) { return typeid(*g) == typeid(cGun); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto gun = makeGun(std::string("type='") + c.type + "'");
        EXPECT_TRUE(c.is(gun.get()));
    }
}

} // namespace
