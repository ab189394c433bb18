// The range queries of the enemies manager search the sorted places of the
// live list; over a recorded battle (a thousand enemies walking, the shipped
// towers shooting, enemies dying and others at their path's end, so that
// some are urgent) every gun's target, every area and every cone must be
// those of the former walk over the whole live list, which is kept here.
#include "support/BuildPaths.h"
#include "support/game/BattleCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{

constexpr float kQueriesPi = std::numbers::pi_v<float>;

bool formerInsideEllipse(const Engine::cVector2& centre, float radius, const cEnemyBase& enemy)
{
    const float r = radius + enemy.getRadius();
    if (!(r > 0.0f))
        return false;
    const Engine::cVector2 d = enemy.getPosition() - centre;
    const float x = d.x / r;
    const float y = d.y / (0.7f * r);
    return x * x + y * y <= 1.0f;
}

float formerCoefficient(const std::vector<float>& coefficients, int unitId)
{
    if (coefficients.empty() || unitId < 0)
        return 0.0f;
    return coefficients[size_t(unitId) % coefficients.size()];
}

// The choice as it was: every live enemy in list order, the path and the
// urgency before the ellipse.
cEnemyBase* formerTarget(const cEnemiesManager& manager, const sGunAim& gun,
                         const tEnemyList& excluded)
{
    cEnemyBase* candidate = nullptr;
    float candidateWeight = 0.0f;
    unsigned candidateLeft = std::numeric_limits<unsigned>::max();
    bool urgentFound = false;
    for (const auto& enemy : manager.getEnemies()) {
        const float weight = formerCoefficient(gun.weights, enemy->getUnitId());
        if (weight <= 0.0f || !enemy->isAlive())
            continue;
        const int left = enemy->getRemainingPath();
        const bool urgent = gun.rate > 0.0f && 3.0f * enemy->getSpeed() / gun.rate > float(left);
        if (urgentFound && !urgent)
            continue;
        if (!formerInsideEllipse(gun.centre, gun.range, *enemy))
            continue;
        if (std::find(excluded.begin(), excluded.end(), enemy.get()) != excluded.end())
            continue;
        const unsigned leftCount = unsigned(std::max(left, 0));
        if (urgent && !urgentFound) {
            urgentFound = true;
        } else if (!(weight > candidateWeight ||
                     (weight == candidateWeight && leftCount < candidateLeft))) {
            continue;
        }
        candidate = enemy.get();
        candidateWeight = weight;
        candidateLeft = leftCount;
    }
    return candidate;
}

tEnemyList formerArea(const cEnemiesManager& manager, const Engine::cVector2& centre, float radius,
                      const std::vector<float>& coefficients)
{
    tEnemyList out;
    for (const auto& enemy : manager.getEnemies())
        if (formerCoefficient(coefficients, enemy->getUnitId()) > 0.0f && enemy->isAlive() &&
            formerInsideEllipse(centre, radius, *enemy))
            out.push_back(enemy.get());
    return out;
}

tEnemyList formerCone(const cEnemiesManager& manager, const Engine::cVector2& origin,
                      const Engine::cVector2& aimPoint, float radius, float angle)
{
    tEnemyList out;
    const Engine::cVector2 aim = aimPoint - origin;
    for (const auto& enemy : manager.getEnemies()) {
        if (!formerInsideEllipse(origin, radius, *enemy))
            continue;
        const Engine::cVector2 toEnemy = enemy->getPosition() - origin;
        if (angle >= 1.3f * kQueriesPi / 2.0f) {
            if (angle >= std::abs(std::fmod(aim.angle(toEnemy), 2.0f * kQueriesPi)))
                out.push_back(enemy.get());
            continue;
        }
        const float distance = toEnemy.length();
        Engine::cVector2 along = aim;
        along.setLength(distance);
        const float chord = (along - toEnemy).length();
        if (chord <= distance * 2.0f * std::cos((kQueriesPi - angle) / 2.0f) + enemy->getRadius())
            out.push_back(enemy.get());
    }
    return out;
}

// Guns over the whole field besides the towers': ranges from none to wider
// than the field, rates with and without urgency, weights that skip units.
std::vector<sGunAim> fieldGuns()
{
    std::vector<sGunAim> guns;
    const float ranges[] = {0.0f, -30.0f, 40.0f, 160.0f, 400.0f, 5000.0f};
    const float rates[] = {0.0f, 1.0f, 0.05f};
    int n = 0;
    for (float x = -100.0f; x <= 2100.0f; x += 275.0f)
        for (float y = 0.0f; y <= 1400.0f; y += 175.0f, ++n) {
            sGunAim gun;
            gun.centre = {x, y};
            gun.range = ranges[size_t(n) % std::size(ranges)];
            gun.rate = rates[size_t(n) % std::size(rates)];
            gun.weights.assign(9, 1.0f);
            if (n % 4 == 1)
                gun.weights = {1.0f, 0.0f, 2.0f, 0.0f, 0.5f, 1.0f, 0.0f, 3.0f, 1.0f};
            if (n % 4 == 2)
                gun.weights.clear();
            guns.push_back(gun);
        }
    return guns;
}

TEST(EnemyQueriesTest, TargetsAreasAndConesAreThoseOfTheWholeListOverABattle)
{
    battlecrowd::cCrowdBattle battle(std::string(zdtest::sourceDir()) + "/data", 1000);
    cEnemiesManager& manager = *battle.crowd.manager;
    // Late starters near their path's end: urgent for the guns there, then
    // attacking the castle.
    for (int i = 0; i < 40; ++i) {
        const cPath& path = *battle.crowd.battle.paths[size_t(i % 4)];
        manager.spawnEnemy(i % 2 == 0 ? 0 : 7, 0xFFFFFFFF, i % 4,
                           float(path.getSampleCount()) - 400.0f + 9.0f * float(i));
    }
    const std::vector<sGunAim> guns = fieldGuns();
    sGunAim towerGun;
    tEnemyList excluded;
    tEnemyList found;
    int targets = 0;
    int urgentTargets = 0;
    int areaHits = 0;
    int coneHits = 0;
    for (int step = 0; step < 240; ++step) {
        battle.step();
        battle.refill();
        // Some enemies die and lie in the list until their death ends.
        const auto& live = manager.getEnemies();
        if (step % 20 == 5)
            for (size_t i = size_t(step) % 7; i < live.size(); i += 37)
                live[i]->damage(1e10f, cEnemyBase::kHit, nullptr);

        excluded.clear();
        const auto check = [&](const sGunAim& gun, const char* what) {
            cEnemyBase* chosen = manager.findTargetForGun(gun, excluded, false);
            ASSERT_EQ(chosen, formerTarget(manager, gun, excluded))
                << what << " at (" << gun.centre.x << ", " << gun.centre.y << "), range "
                << gun.range << ", rate " << gun.rate << ", step " << step;
            if (chosen == nullptr)
                return;
            ++targets;
            if (gun.rate > 0.0f &&
                3.0f * chosen->getSpeed() / gun.rate > float(chosen->getRemainingPath()))
                ++urgentTargets;
            // The next guns leave the last few chosen to others.
            if (excluded.size() == 3)
                excluded.erase(excluded.begin());
            excluded.push_back(chosen);
        };
        for (const auto& tower : battle.towers) {
            towerGun.centre = tower->getPosition();
            towerGun.range = tower->getRange();
            towerGun.rate = tower->getAttackSpeed();
            const std::vector<float>& w =
                tower->getNode()->getHitTable(tower->getSubLevel()).values();
            towerGun.weights.assign(w.begin(), w.end());
            check(towerGun, "a tower's gun");
        }
        for (const sGunAim& gun : guns)
            check(gun, "a gun over the field");

        for (size_t g = size_t(step) % 5; g < guns.size(); g += 5) {
            const sGunAim& gun = guns[g];
            manager.damageInArea(gun.centre.x, gun.centre.y, gun.range, gun.weights, found);
            ASSERT_EQ(found, formerArea(manager, gun.centre, gun.range, gun.weights))
                << "area at (" << gun.centre.x << ", " << gun.centre.y << "), step " << step;
            areaHits += int(found.size());
            const Engine::cVector2 aim = gun.centre + Engine::cVector2(float(g % 3) - 1.0f, 0.5f);
            const float angle = float(g % 4) * 0.6f;
            manager.damageInCone(gun.centre.x, gun.centre.y, aim.x, aim.y, gun.range, angle, found);
            ASSERT_EQ(found, formerCone(manager, gun.centre, aim, gun.range, angle))
                << "cone at (" << gun.centre.x << ", " << gun.centre.y << "), step " << step;
            coneHits += int(found.size());
        }
    }
    // The battle reached every branch of the choice.
    EXPECT_GT(targets, 10000);
    EXPECT_GT(urgentTargets, 50);
    EXPECT_GT(areaHits, 10000);
    EXPECT_GT(coneHits, 1000);
}

} // namespace
