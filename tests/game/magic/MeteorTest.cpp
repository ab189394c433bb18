// The meteor: where it starts and how long it falls, the explosion's share
// of each enemy's health (a quarter for bosses) inside its ellipse, the
// burning ground that follows (per second, whatever the frame length), the
// number of rocks by level, and the guards that make every meteor end.
#include "game/magic/Meteor.h"

#include "MagicTestSupport.h"
#include "support/game/EnemyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enemytest;
using namespace magictest;

namespace
{

// Meteor tables: explosion_damage, radius, burning_area_damage, burning_area_time.
std::string meteorSpell(float explosion, float radius, float burning, float burningTime,
                        int levels = 1)
{
    std::string text = "<magic><description><s id='meteor'><levels>";
    for (int level = 1; level <= levels; ++level)
        text += levelText(0, level, 30, 1, explosion, radius, burning, burningTime);
    return text + "</levels></s></description></magic>";
}

std::unique_ptr<Engine::cXML> meteorElement(const std::string& fallingTime)
{
    const std::string text = "<meteor falling_time='" + fallingTime +
                             "' burning_ground_effect='short' burning_ground_effect2='long'"
                             " explosion_effect='boom'/>";
    return std::make_unique<Engine::cXML>(text.c_str(), text.size());
}

class MeteorTest : public ::testing::Test
{
  protected:
    cEnemyBase* placeAt(int unitId, Engine::cVector2 at, int8_t boss = 0)
    {
        const int id = nextPath++;
        battle.addPath(id, at);
        cEnemyBase* enemy = enemies.spawnEnemy(unitId, 0xFFFFFFFF, id, 0.0f);
        sWaveFactors factors;
        factors.boss = boss;
        enemy->applyWaveFactors(factors);
        return enemy;
    }
    std::unique_ptr<cMeteor> meteor(float x, float y, const std::string& fallingTime = "1")
    {
        element = meteorElement(fallingTime);
        return std::make_unique<cMeteor>(x, y, *getMagicDescription(kMagicMeteor), element.get(),
                                         &enemies);
    }
    // Runs until it explodes; the seconds it took.
    float fall(cMeteor& rock, float dt = 1.0f / 60.0f)
    {
        float time = 0.0f;
        for (int i = 0; i < 100000 && !rock.isExploded(); ++i) {
            rock.update(dt);
            time += dt;
        }
        return time;
    }

    cSpellsState state;
    cUnitsFixture units;
    cRecordingBattle battle;
    cEnemiesManager enemies{&battle};
    std::unique_ptr<Engine::cXML> element;
    int nextPath = 1;
};

} // namespace

TEST_F(MeteorTest, StartsOnTheTopEdgeAndFallsForItsFallingTime)
{
    state.load(meteorSpell(0.5f, 50, 0, 0));
    std::unique_ptr<cMeteor> rock = meteor(500, 300);
    EXPECT_EQ(rock->getPosition(), Engine::cVector2(200, 0));
    EXPECT_NEAR(rock->getSpeed(), std::sqrt(2.0f) * 300.0f, 1e-3f);
    const float time = fall(*rock);
    EXPECT_NEAR(time, 1.0f, 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(rock->getPosition(), Engine::cVector2(500, 300));
    // No burning: finished right after the explosion.
    EXPECT_TRUE(rock->isFinished());
}

TEST_F(MeteorTest, EveryMeteorEndsWhateverItsAimAndFallingTime)
{
    state.load(meteorSpell(0.5f, 50, 0, 0));
    struct sCase {
        Engine::cVector2 aim;
        std::string fallingTime;
    };
    // Aimed at the top edge (nowhere to fall), falling times of 0, negative,
    // not a number or missing.
    const std::vector<sCase> cases = {{{300, 0}, "1"},    {{0, 0}, "1"},       {{400, 200}, "0"},
                                      {{400, 200}, "-2"}, {{400, 200}, "nan"}, {{400, 200}, ""},
                                      {{300, 0}, "0"}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.aim.x << "," << c.aim.y << " falling '" << c.fallingTime << "'");
        std::unique_ptr<cMeteor> rock = meteor(c.aim.x, c.aim.y, c.fallingTime);
        rock->update(1.0f / 60.0f);
        EXPECT_TRUE(rock->isExploded());
        EXPECT_TRUE(rock->isFinished());
        EXPECT_EQ(rock->getPosition(), c.aim);
    }
}

TEST_F(MeteorTest, TheExplosionTakesAShareOfMaximumHealthAQuarterForBosses)
{
    state.load(meteorSpell(0.5f, 90, 0, 0));
    // Walker: health 100, radius 10, so the ellipse is 100 across and 70 up.
    cEnemyBase* walker = placeAt(kWalker, {1000, 1000});
    cEnemyBase* edge = placeAt(kWalker, {1000, 1069});
    cEnemyBase* outside = placeAt(kWalker, {1000, 1071});
    cEnemyBase* boss = placeAt(kWalker, {1050, 1000}, 1);
    cEnemyBase* carrier = placeAt(kCarrier, {950, 1000});
    enemies.update(0.0f);
    std::unique_ptr<cMeteor> rock = meteor(1000, 1000);
    fall(*rock);
    EXPECT_FLOAT_EQ(walker->getHealth(), 50.0f);
    EXPECT_FLOAT_EQ(edge->getHealth(), 50.0f);
    EXPECT_FLOAT_EQ(outside->getHealth(), 100.0f);
    EXPECT_FLOAT_EQ(boss->getHealth(), 100.0f - 100.0f * 0.5f * 0.25f);
    EXPECT_FLOAT_EQ(carrier->getHealth(), 100.0f);
}

TEST_F(MeteorTest, BurningGroundHurtsPerSecondWhateverTheFrames)
{
    // 0.1 of the maximum health per second for 2 seconds, no explosion damage.
    state.load(meteorSpell(0.0f, 90, 0.1f, 2.0f));
    for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        SCOPED_TRACE(dt);
        cEnemyBase* walker = placeAt(kWalker, {1000, 1000});
        enemies.update(0.0f);
        std::unique_ptr<cMeteor> rock = meteor(1000, 1000);
        fall(*rock, dt);
        EXPECT_FLOAT_EQ(walker->getHealth(), 100.0f);
        EXPECT_FALSE(rock->isFinished());
        // One second in, an enemy arriving now is hurt from now on.
        for (float t = 0.0f; t < 1.0f - dt / 2; t += dt)
            rock->update(dt);
        cEnemyBase* late = placeAt(kWalker, {1010, 1000});
        enemies.update(0.0f);
        for (int i = 0; i < 100000 && !rock->isFinished(); ++i)
            rock->update(dt);
        // Within one frame's burn (10 x dt) of the exact amount.
        EXPECT_NEAR(walker->getHealth(), 80.0f, 10.0f * dt + 0.01f);
        EXPECT_NEAR(late->getHealth(), 90.0f, 10.0f * dt + 0.01f);
        walker->killNow();
        late->killNow();
        enemies.update(1.0f);
    }
}

TEST_F(MeteorTest, TheBurningEffectFollowsItsLength)
{
    struct sCase {
        float time;
        const char* effect;
    };
    for (const sCase& c : {sCase{6.0f, "long"}, sCase{5.9f, "short"}, sCase{0.0f, "short"}}) {
        state.load(meteorSpell(0.1f, 50, 0.1f, c.time));
        EXPECT_EQ(meteor(100, 100)->getBurningGroundEffect(), c.effect) << c.time;
    }
}

TEST_F(MeteorTest, OneRockPerLevelScatteredInsideTheRadius)
{
    Engine::randSeed(3);
    for (const int level : {1, 3, 32, 100}) {
        SCOPED_TRACE(level);
        state.setLevel(kMagicMeteor, level);
        state.load(meteorSpell(0.1f, 40, 0, 0, level > 32 ? 32 : level));
        std::unique_ptr<cMeteor> rock = meteor(300, 300);
        const size_t rocks = size_t(level > 32 ? 32 : level);
        ASSERT_EQ(rock->getSpots().size(), rocks);
        EXPECT_EQ(rock->getSpots()[0], Engine::cVector2(0, 0));
        for (const Engine::cVector2& spot : rock->getSpots()) {
            EXPECT_LE(std::fabs(spot.x), 40.0f);
            EXPECT_LE(std::fabs(spot.y), 28.0f + 1e-4f);
        }
    }
    // A profile level far past a short table drops as many rocks as the table has levels.
    state.setLevel(kMagicMeteor, 100);
    state.load(meteorSpell(0.1f, 40, 0, 0, 2));
    EXPECT_EQ(meteor(300, 300)->getSpots().size(), 2u);
}

TEST_F(MeteorTest, WithoutItsElementTheMeteorStillEnds)
{
    state.load(meteorSpell(0.5f, 50, 0, 0));
    cMeteor rock(100, 100, *getMagicDescription(kMagicMeteor), nullptr, &enemies);
    EXPECT_EQ(rock.getSpeed(), 100.0f);
    fall(rock);
    EXPECT_TRUE(rock.isFinished());
}
