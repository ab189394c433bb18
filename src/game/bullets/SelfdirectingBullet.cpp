// The homing projectile and the acid shot that leaves a weakening cloud.
#include "Platform.h"
#include "game/ExplodingManager.h"
#include "game/bullets/Attributes.h"
#include "game/bullets/BulletKinds.h"
#include "game/units/EnemyBase.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The rate of the homing projectile's sideways wobble.
constexpr float kWobbleRate = 57.29578f * 0.2f;
// The effect handed to each enemy the acid cloud weakens.
const std::string kAcidEffect = "mage_attack_rain_cloud_acid";

// A value per level from a list that may hold fewer values than levels:
// the last value stands in for the missing ones, 0 for an empty list.
float clampedLevelValue(const Engine::cXML* description, const char* key, unsigned level)
{
    std::string text;
    // A missing description or key gives 0.
    if (description == nullptr || !shotxml::text(description, key, text))
        return 0.0f;
    float values[3] = {0.0f, 0.0f, 0.0f};
    unsigned count = 0;
    const char* cursor = text.c_str();
    while (count < 3) {
        char* end = nullptr;
        // strtof skips leading whitespace, so values separated by spaces are read in turn, up to
        // three; the first text that is not a number ends the list.
        const float read = std::strtof(cursor, &end);
        if (end == cursor)
            break;
        // A value that parses as infinity or NaN still counts as a level's value, but as 0.
        values[count++] = std::isfinite(read) ? read : 0.0f;
        cursor = end;
    }
    if (count == 0)
        return 0.0f;
    if (level >= count)
        Engine::debugPrint("(WW) \"%s\" has no value for level %u; its last value is used", key,
                           level);
    // For example, the text "2 3" at level 2 gives count 2, so the warning is printed and
    // values[1], which is 3, is returned.
    return values[std::min(level, count - 1)];
}
} // namespace

cSelfdirectingBullet::cSelfdirectingBullet(const Engine::cXML* description,
                                           const Engine::cVector2& from, const Engine::cVector2& to,
                                           unsigned level, const cNode* node, iTarget* target)
    : cBulletBase(description, from, to, level, node, target)
{
}

cSelfdirectingBullet::~cSelfdirectingBullet() = default;

cEnemyBase* cSelfdirectingBullet::nearestAllowedEnemy()
{
    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    sShotValues values;
    // Without a shooter no enemy is chosen, so a homing shot without one lands on its next move.
    if (enemies == nullptr || getShooter() == nullptr || !readShotValues(values) ||
        values.hitCoefficients == nullptr)
        return nullptr;
    tEnemyList& candidates = candidateList();
    // The radius 1e11 reaches the whole field, and the hit coefficients decide which enemies
    // qualify.
    enemies->damageInArea(m_position.x, m_position.y, 1e11f, *values.hitCoefficients, candidates);
    cEnemyBase* nearest = nullptr;
    float nearestSquared = 0.0f;
    for (cEnemyBase* candidate : candidates) {
        const Engine::cVector2 d = candidate->getPosition() - m_position;
        const float squared = d.x * d.x + d.y * d.y;
        // Squared distances are enough to compare; on a tie, the first candidate found stays.
        if (nearest == nullptr || squared < nearestSquared) {
            nearest = candidate;
            nearestSquared = squared;
        }
    }
    return nearest;
}

void cSelfdirectingBullet::move(float dt)
{
    m_flightTime += dt;
    // The last frame's wobble is taken off first, so steering and the hit test use the true path;
    // it is put back at 645.
    m_position.y -= m_wobble;
    m_wobble = 0.0f;

    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    // A lost or dead target is replaced by the nearest enemy this shot may hit. With no enemies
    // manager, nearestAllowedEnemy returns null and the shot lands.
    if (enemies == nullptr || !enemies->isEnemyAlive(m_enemy))
        setTarget(nearestAllowedEnemy());
    if (m_enemy == nullptr) {
        // Nothing left to follow: the projectile lands where it is. The base's
        // update runs the impact, once.
        m_targetPoint = m_position;
        m_remaining = 0.0f;
        return;
    }

    m_targetPoint = m_enemy->getPosition();
    m_hitRadius = m_enemy->getRadius();
    // A speed of zero or less jumps straight onto the target.
    if (m_speed > 0.0f) {
        m_position.x += std::cos(m_flightAngle) * m_speed * dt;
        m_position.y += std::sin(m_flightAngle) * m_speed * dt;
    } else {
        m_position = m_targetPoint;
    }
    const Engine::cVector2 toAim = m_targetPoint - m_position;
    // The heading is recomputed after the step, so the next frame steers toward where the enemy is
    // now.
    m_flightAngle = toAim.angle();
    m_remaining = toAim.length();
    // Inside the enemy's radius, the shot snaps onto it and counts as arrived.
    if (m_hitRadius >= m_remaining) {
        m_position = m_targetPoint;
        m_remaining = 0.0f;
    }

    // A purely vertical sway, sin(rate × flight time) × parabola top, that grows and shrinks as
    // the shot flies.
    m_wobble = std::sin(kWobbleRate * m_flightTime) * m_parabolaTop;
    m_position.y += m_wobble;
    moveFlyEmitter(dt);
}

cBulletWeakness::cBulletWeakness(const Engine::cXML* description, const Engine::cVector2& from,
                                 const Engine::cVector2& to, unsigned level, const cNode* node,
                                 iTarget* target)
    : cBulletBase(description, from, to, level, node, target)
{
    // Each of the four values takes this level's number, or the list's last one when the list is
    // shorter.
    m_cloudTime = clampedLevelValue(description, "cloud_time", level);
    m_weaknessHitCoef = clampedLevelValue(description, "weakness_hit_coef", level);
    m_weaknessTime = clampedLevelValue(description, "weakness_time", level);
    m_cloudRadius = clampedLevelValue(description, "cloud_radius", level);
}

cBulletWeakness::~cBulletWeakness() = default;

bool cBulletWeakness::update(float dt)
{
    if (!m_landed) {
        // The landing frame returns false, so the cloud acts on at least one later frame.
        if (cBulletBase::update(dt)) {
            m_landed = true;
            if (g_explodingManager != nullptr)
                m_flyEmitter.reset(
                    g_explodingManager->createEmitter("catapult_acid_smoke_hit", &m_position));
        }
        return false;
    }
    // Every frame the cloud lasts, every enemy within cloud_radius that this shot may hit is
    // weakened again.
    m_cloudTime -= dt;
    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    sShotValues values;
    if (enemies != nullptr && readShotValues(values) && values.hitCoefficients != nullptr) {
        tEnemyList& underCloud = hitList();
        enemies->damageInArea(m_position.x, m_position.y, m_cloudRadius, *values.hitCoefficients,
                              underCloud);
        for (cEnemyBase* enemy : underCloud)
            enemy->weaken(m_weaknessTime, m_weaknessHitCoef + 1.0f, kAcidEffect);
    }
    // A cloud_time of 0 or less still weakens once, on the first cloud frame, and then ends the
    // shot.
    return m_cloudTime <= 0.0f;
}
