// The tower bonus rule and the small geometry of the battle: line crossings,
// strict segment crossings and the stepwise turn of a gun.
#include "support/game/TowersTestSupport.h"

#include "game/level/TowerPlace.h"
#include "game/towers/Angles.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerBonuses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>

namespace
{

// Turn angles in these tests are in radians, built from this float pi.
constexpr float pi = std::numbers::pi_v<float>;

// Shared by readUpgrade and useUpgrades: it holds the upgrades the castle reader serves, and SetUp
// clears it so one test's upgrades never reach the next.
std::map<std::string, float> castleUpgrades;

// Installed as the castle upgrade reader; a name missing from the map reads as 0, so any upgrade a
// test leaves out counts as not bought.
float readUpgrade(const char* name)
{
    const auto it = castleUpgrades.find(name);
    return it != castleUpgrades.end() ? it->second : 0.0f;
}

// The bought upgrades of the next mission.
void useUpgrades(std::map<std::string, float> upgrades)
{
    castleUpgrades = std::move(upgrades);
    // The refresh comes after the move, so the reader already serves the new values when it runs.
    refreshCastleUpgradeBonuses();
}

class TowerBonusesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        castleUpgrades.clear();
        // TearDown removes the reader again, so nothing outside these tests calls into this file's
        // map.
        setCastleUpgradeReader(readUpgrade);
        hierarchy = std::make_unique<cTowersHierarchy>(
            towerstest::parse(towerstest::hierarchyText()).get());
    }
    void TearDown() override { setCastleUpgradeReader(nullptr); }

    // A tower of that type on a place with that bonus kind and value.
    std::unique_ptr<cTowerBase> tower(int type, int bonusKind, float bonusValue)
    {
        // Each call replaces the place that the previous tower was built on, so a returned tower
        // must be dropped before the next call, as the loop below does by letting each one go out
        // of scope.
        place = std::make_unique<cTowerPlace>(0, nullptr);
        const std::string level = "<t pos='10 20' bonus='" + std::to_string(bonusKind) + "'/>";
        place->loadBonus(*towerstest::parse(level));
        // Indexed by bonusKind, so only kinds 0 to 3 are valid here; the chosen name becomes the
        // element of the place's bonus description.
        const char* const names[] = {"none", "damage", "range", "rapidity"};
        const std::string bonus = "<b><cell><" + std::string(names[bonusKind]) + " value='" +
                                  std::to_string(bonusValue) + "'/></cell></b>";
        place->loadBonusDescription(towerstest::parse(bonus).get());
        return std::make_unique<cTowerBase>(nullptr, nullptr, type, hierarchy->getRootNode(type),
                                            place.get());
    }

    std::unique_ptr<cTowersHierarchy> hierarchy;
    std::unique_ptr<cTowerPlace> place;
};

TEST_F(TowerBonusesTest, WithoutATowerOnlyExperienceAndDamageTakenChange)
{
    // With no tower, only experience and damage taken change: experience 100 x (1 + 0.25) = 125,
    // and damage taken 100 / (1 + 1) = 50; kinds 0 to 4, reward and the unknown kind 99 come back
    // as 100.
    useUpgrades(
        {{"tower_on_field_bonus", 0.5f}, {"experience_bonus", 0.25f}, {"reduce_damage", 1.0f}});
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_EQ(applyTowerBonuses(100.0f, kind, nullptr), 100.0f) << kind;
    EXPECT_EQ(applyTowerBonuses(100.0f, kBonusExperience, nullptr), 125.0f);
    EXPECT_EQ(applyTowerBonuses(100.0f, kBonusReward, nullptr), 100.0f);
    EXPECT_EQ(applyTowerBonuses(100.0f, kBonusDamageTaken, nullptr), 50.0f);
    EXPECT_EQ(applyTowerBonuses(100.0f, 99, nullptr), 100.0f);
}

TEST_F(TowerBonusesTest, EachKindTakesTheCastleFactorAndOnlyItsOwnPlaceBonus)
{
    // The field bonus 0.2 gives a factor of 1.2 and each place's value is 1.5, so a matching place
    // gives 100 x 1.2 x 1.5 = 180; type 4 takes the base bonus, 1 + 1.0 = 2, so 300 with a range
    // place and 200 with none.
    useUpgrades({{"tower_on_field_bonus", 0.2f}, {"tower_on_base_bonus", 1.0f}});
    struct sCase {
        int type;
        int placeKind;
        int bonus;
        float expected;
    };
    // Place kinds follow the names array in tower(): 1 is damage, 2 is range, 3 is rapidity.
    const sCase cases[] = {
        {0, 2, kBonusRange, 180.0f},       // 100 x 1.2 x 1.5
        {0, 2, kBonusAttackSpeed, 120.0f}, // the range place leaves attack speed alone
        {0, 2, kBonusDamage, 120.0f},
        {0, 1, kBonusDamage, 180.0f},
        {0, 3, kBonusAttackSpeed, 180.0f},
        {0, 3, kBonusSplashRange, 120.0f}, // no place factor for a bullet's range
        {0, 1, kBonusHealth, 120.0f},
        {4, 2, kBonusRange, 300.0f}, // the castle's tower: "tower_on_base_bonus" only
        {4, 0, kBonusHealth, 200.0f},
        {0, 2, kBonusReward, 100.0f},
    };
    for (const sCase& c : cases) {
        const auto t = tower(c.type, c.placeKind, 1.5f);
        EXPECT_NEAR(applyTowerBonuses(100.0f, c.bonus, t.get()), c.expected, 1e-3f)
            << "type " << c.type << " place " << c.placeKind << " kind " << c.bonus;
    }
}

TEST_F(TowerBonusesTest, ADamageReductionThatWouldDivideByZeroIsIgnored)
{
    // A value of -1 makes the divisor 1 + value zero and -3 makes it negative; both leave the
    // damage at 40.
    useUpgrades({{"reduce_damage", -1.0f}});
    EXPECT_EQ(applyTowerBonuses(40.0f, kBonusDamageTaken, nullptr), 40.0f);
    useUpgrades({{"reduce_damage", -3.0f}});
    EXPECT_EQ(applyTowerBonuses(40.0f, kBonusDamageTaken, nullptr), 40.0f);
}

TEST(TowerAngles, LinesCrossWhereTheyMeetAndParallelLinesGiveNoPoint)
{
    using Engine::cVector2;
    // Out starts at -1,-1 so that any write, or the lack of one, can be seen.
    cVector2 out(-1.0f, -1.0f);
    ASSERT_TRUE(intersectLines({0, 0}, {4, 4}, {0, 4}, {4, 0}, out));
    EXPECT_FLOAT_EQ(out.x, 2.0f);
    EXPECT_FLOAT_EQ(out.y, 2.0f);
    // Lines meet beyond the segments too.
    ASSERT_TRUE(intersectLines({0, 0}, {1, 0}, {5, 1}, {5, 2}, out));
    EXPECT_FLOAT_EQ(out.x, 5.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);

    // Reset before the three failing calls, so the checks below show that none of them wrote to
    // out.
    out = cVector2(-1.0f, -1.0f);
    EXPECT_FALSE(intersectLines({0, 0}, {1, 1}, {0, 1}, {1, 2}, out)) << "parallel";
    EXPECT_FALSE(intersectLines({0, 0}, {1, 1}, {2, 2}, {3, 3}, out)) << "the same line";
    EXPECT_FALSE(intersectLines({1, 1}, {1, 1}, {0, 1}, {1, 2}, out)) << "a point is no line";
    EXPECT_EQ(out.x, -1.0f) << "no point: out stays as it was";
    EXPECT_EQ(out.y, -1.0f);
}

TEST(TowerAngles, SegmentsCrossOnlyStrictly)
{
    using Engine::cVector2;
    struct sCase {
        cVector2 a1, a2, b1, b2;
        bool crosses;
        const char* what;
    };
    // Touching, end-on-segment and collinear overlapping cases all count as no crossing.
    const sCase cases[] = {
        {{0, 0}, {4, 4}, {0, 4}, {4, 0}, true, "an X"},
        {{0, 0}, {4, 4}, {4, 0}, {0, 4}, true, "an X, one segment reversed"},
        {{0, 0}, {4, 0}, {4, 0}, {4, 4}, false, "a shared end point"},
        {{0, 0}, {4, 0}, {2, 0}, {2, 4}, false, "one end on the other segment"},
        {{0, 0}, {4, 0}, {1, 0}, {3, 0}, false, "collinear, overlapping"},
        {{0, 0}, {4, 0}, {0, 1}, {4, 1}, false, "parallel"},
        {{0, 0}, {1, 1}, {3, 0}, {2, 1}, false, "the lines cross beyond the segments"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(segmentsIntersect(c.a1, c.a2, c.b1, c.b2), c.crosses) << c.what;
}

TEST(TowerAngles, TurnsTheShortWayInStepsAndReportsWhenAimed)
{
    const float degree = pi / 180.0f;
    struct sCase {
        float step, target, tolerance, span, start;
        bool aimed;
        float end;
        const char* what;
    };
    // The first case's short way from 0 to 3pi/2 is -pi/2, so one step goes to -0.1; in the seam
    // case the short way is +0.1, so the angle ends at pi + 0.05 and is not wrapped back.
    const sCase cases[] = {
        {0.1f, 3.0f * pi / 2.0f, 5.0f * degree, 5.0f * degree, 0.0f, false, -0.1f,
         "to 3pi/2 from 0: one step the short way, down"},
        {0.1f, 1.0f, 5.0f * degree, 14.0f * degree, 0.0f, false, 0.3f,
         "three steps for a span of three tolerances"},
        {0.1f, 0.05f, 5.0f * degree, 15.0f * degree, 0.0f, true, 0.1f,
         "already within the tolerance: aimed after the step"},
        {0.1f, 0.01f, 5.0f * degree, 15.0f * degree, 0.0f, true, 0.0f, "within a degree: no step"},
        {0.1f, -pi + 0.05f, 5.0f * degree, 5.0f * degree, pi - 0.05f, false, pi + 0.05f,
         "across the seam: up, not all the way round"},
        {0.1f, 1.0f, 5.0f * degree, 0.0f, 0.0f, false, 0.0f, "no span: nothing"},
        {0.1f, 1.0f, 0.0f, 1.0f, 0.0f, false, 0.0f, "tolerance 0: refused"},
        {0.1f, 1.0f, -1.0f, 1.0f, 0.0f, false, 0.0f, "negative tolerance: refused"},
        {0.1f, NAN, 1.0f, 1.0f, 0.0f, false, 0.0f, "no target: refused"},
    };
    for (const sCase& c : cases) {
        float angle = c.start;
        EXPECT_EQ(turnTowards(c.step, c.target, c.tolerance, c.span, &angle), c.aimed) << c.what;
        EXPECT_NEAR(angle, c.end, 1e-5f) << c.what;
    }
}

TEST(TowerAngles, ATinyToleranceStillEndsTheTurn)
{
    float angle = 0.0f;
    // A span-to-tolerance ratio of 1e21 still returns, not aimed, with a finite angle that has
    // moved towards the target.
    EXPECT_FALSE(turnTowards(1e-6f, 3.0f, 1e-12f, 1e9f, &angle));
    EXPECT_TRUE(std::isfinite(angle));
    EXPECT_GT(angle, 0.0f);
    // A null angle pointer gives false.
    EXPECT_FALSE(turnTowards(0.1f, 1.0f, 1.0f, 1.0f, nullptr));
}

TEST(TowerAngles, TheShortestDifferenceLiesInMinusPiToPi)
{
    // The result is the first angle minus the second, wrapped: 0.1 - (2pi - 0.1) = 0.2 - 2pi,
    // which wraps to 0.2.
    EXPECT_NEAR(shortestAngle(0.1f, 2.0f * pi - 0.1f), 0.2f, 1e-5f);
    EXPECT_NEAR(shortestAngle(-pi + 0.1f, pi - 0.1f), 0.2f, 1e-5f);
    EXPECT_NEAR(shortestAngle(pi - 0.1f, -pi + 0.1f), -0.2f, 1e-5f);
    // pi itself is kept as pi and not turned into -pi.
    EXPECT_NEAR(shortestAngle(pi, 0.0f), pi, 1e-5f);
}

} // namespace
