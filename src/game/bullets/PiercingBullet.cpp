// The two shots that hit at once and then only fly on for show: the rail
// shot along a line and the cone (also the flamethrower's flame).
#include "Platform.h"
#include "common/gfxSprite.h"
#include "game/ExplodingManager.h"
#include "game/bullets/Attributes.h"
#include "game/bullets/BulletKinds.h"
#include "game/units/EnemyBase.h"
#include "xml/XML.h"

#include <cmath>

namespace
{
// Used to turn the cone's shoot_angle from degrees into radians.
constexpr float kPi = 3.14159265358979f;
// One of these two effects is played on each enemy the rail shot hits, chosen by whether the enemy
// is a soldier.
const std::string kTrooperEffect = "trooper_hit_by_railgun";
const std::string kTankEffect = "tank_hit_by_railgun";

// The tower's full range with its bonuses; the node's radius alone without a battle.
float fullRange(const cBulletBase& bullet, cTowerBase* shooter)
{
    // Without a battle or shot values the range is 0, so a shot made then flies no distance and
    // hits nothing.
    iBulletsBattle* battle = getBulletsBattle();
    sShotValues values;
    if (battle == nullptr ||
        !battle->getShotValues(bullet.getShooterNode(), bullet.getLevel(), values))
        return 0.0f;
    // The node's radius passes through the same range bonuses the tower's own range gets.
    return battle->applyTowerBonuses(values.attackRadius, iBulletsBattle::kRange, shooter);
}

float nodeRadius(const cNode* node, unsigned level)
{
    // This is the radius without bonuses, used while the shooter is still unknown; setShooter
    // replaces it.
    iBulletsBattle* battle = getBulletsBattle();
    sShotValues values;
    if (battle == nullptr || !battle->getShotValues(node, level, values))
        return 0.0f;
    return values.attackRadius;
}

} // namespace

cPiercingBullet::cPiercingBullet(const Engine::cXML* description, const Engine::cVector2& from,
                                 const Engine::cVector2& to, unsigned level, const cNode* node,
                                 iTarget* target)
    : cBulletBase(description, from, to, level, node, target)
{
    // The damage multiplier for every enemy on the line except the nearest, taken for this level.
    m_piercing = sLevelTriple::read(description, "piercing").at(level);
    const Engine::cXML* picture = nullptr;
    if (description != nullptr && description->getChild("piercing", picture))
        m_sprite.emplace(spriteOf(picture));
    // The shot flies its range only for show; update ends it once m_remaining, counted down by the
    // base move, reaches 0.
    m_remaining = m_total = nodeRadius(node, level);
}

cPiercingBullet::~cPiercingBullet() = default;

void cPiercingBullet::setShooter(cTowerBase* tower)
{
    cBulletBase::setShooter(tower);
    // Recomputed with the shooter's bonuses, so a shot whose shooter is set flies the tower's full
    // range.
    m_remaining = m_total = fullRange(*this, tower);
}

bool cPiercingBullet::update(float dt)
{
    // The damage is dealt on the first update only, and every later frame just moves the picture.
    if (!m_hitDone) {
        pierce();
        m_hitDone = true;
    }
    cBulletBase::move(dt);
    return m_remaining <= 0.0f;
}

void cPiercingBullet::pierce()
{
    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    sShotValues values;
    if (enemies == nullptr || !readShotValues(values) || values.hitCoefficients == nullptr)
        return;
    const Engine::cVector2 aim = m_targetPoint - m_start;
    const float aimLength = aim.length();
    // Written as !(> 0) so that a NaN length, like a zero one, stops the shot.
    if (!(aimLength > 0.0f)) {
        Engine::debugPrint("(WW) A piercing shot without a direction hits nothing");
        return;
    }
    cTowerBase* shooter = getShooter();
    const float range = fullRange(*this, shooter);
    tEnemyList& hits = hitList();
    // Gathers the enemies in a full circle of the range around the start; the loop below narrows
    // them to the strip along the aim.
    enemies->damageInArea(m_start.x, m_start.y, range, *values.hitCoefficients, hits);

    // Enemies behind the tower are skipped; the others are hit when their
    // distance from the line is below the shot's width plus their radius.
    // The distance comes from the cross product: an enemy on the start
    // point or a zero-length vector gives 0, never the arc cosine of a NaN.
    size_t kept = 0;
    cEnemyBase* nearest = nullptr;
    float nearestDistance = 1e10f;
    for (cEnemyBase* enemy : hits) {
        const Engine::cVector2 b = enemy->getPosition() - m_start;
        // A negative dot product means the enemy lies behind the start point, opposite to the aim.
        if (aim.x * b.x + aim.y * b.y < 0.0f)
            continue;
        // This is the enemy's distance from the aim line, found as |cross product| / |aim|. For
        // example, with aim (10, 0) and an enemy at offset (5, 3), the cross product is 30 and the
        // distance is 3; a width from getRange() of 2 plus a radius of 1.5 gives 3.5 > 3, so the
        // enemy is hit.
        const float perpendicular = std::fabs(aim.x * b.y - aim.y * b.x) / aimLength;
        if (!(getRange() + enemy->getRadius() > perpendicular))
            continue;
        const float d = b.length();
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = enemy;
        }
        // The kept enemies are compacted in place; kept never passes the loop's index, so no
        // unread entry is overwritten.
        hits[kept++] = enemy;
    }
    hits.resize(kept);

    for (cEnemyBase* enemy : hits) {
        const float c = perUnitValue(values.hitCoefficients, enemy->getUnitId());
        // The nearest enemy takes full damage and the others are scaled: with a piercing value of
        // 0.5, a 40-point hit becomes 20.
        const float multiplier = enemy == nearest ? 1.0f : m_piercing;
        hitEnemy(enemy, damageFor(enemy, c) * multiplier, cEnemyBase::kHit, shooter);
        if (g_explodingManager != nullptr) {
            const std::string& effect =
                enemy->getUnitKind() == kUnitSoldier ? kTrooperEffect : kTankEffect;
            const Engine::cVector2 at = enemy->getPosition();
            if (cEmitter* emitter = g_explodingManager->addEmitter(effect, &at))
                emitter->setAngle(m_flightAngle);
        }
        devMessage("piercing bullet damage target with %f hit coefficient and piercing "
                   "coefficient by %f ",
                   double(c), double(multiplier));
    }
}

cBulletShotgun::cBulletShotgun(const Engine::cXML* description, const Engine::cVector2& from,
                               const Engine::cVector2& to, unsigned level, const cNode* node,
                               iTarget* target)
    : cBulletBase(description, from, to, level, node, target)
{
    // The cone's full opening in degrees for this level; hitCone converts it to radians.
    m_shootAngle = sLevelTriple::read(description, "shoot_angle").at(level);
    int flame = 0;
    // Any nonzero is_flame turns the damage into fire, and a missing value keeps the default.
    if (description != nullptr && shotxml::value(description, "is_flame", flame))
        m_isFlame = flame != 0;
    const Engine::cXML* picture = nullptr;
    if (description != nullptr && description->getChild("shotgun", picture))
        m_sprite.emplace(spriteOf(picture));
    m_remaining = m_total = nodeRadius(node, level);
}

cBulletShotgun::~cBulletShotgun() = default;

void cBulletShotgun::setShooter(cTowerBase* tower)
{
    cBulletBase::setShooter(tower);
    m_remaining = m_total = fullRange(*this, tower);
}

bool cBulletShotgun::update(float dt)
{
    if (!m_hitDone) {
        hitCone();
        m_hitDone = true;
    }
    cBulletBase::move(dt);
    return m_remaining <= 0.0f;
}

void cBulletShotgun::hitCone()
{
    // Only a shot at an enemy opens the cone, and any other target deals nothing.
    if (m_targetType != iTarget::kEnemy) {
        Engine::debugPrint("wrong target type");
        return;
    }
    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    if (enemies == nullptr)
        return;
    sShotValues values;
    readShotValues(values);
    cTowerBase* shooter = getShooter();
    const float range = fullRange(*this, shooter);
    tEnemyList& hits = hitList();
    enemies->damageInCone(m_start.x, m_start.y, m_targetPoint.x, m_targetPoint.y, range,
                          m_shootAngle * kPi / 180.0f, hits);
    if (shooter != nullptr && !hits.empty())
        battle->setExperienceFactor(shooter, 1.0f / float(hits.size()));
    const int kind = m_isFlame ? cEnemyBase::kFire : cEnemyBase::kHit;
    for (cEnemyBase* enemy : hits) {
        const float c = perUnitValue(values.hitCoefficients, enemy->getUnitId());
        // Enemies whose unit kind has no positive coefficient take no damage and show no effect.
        if (c <= 0.0f)
            continue;
        const float damage = damageFor(enemy, c);
        hitEnemy(enemy, damage, kind, shooter);
        spawnEffectById(m_endEffect, enemy->getPosition());
        devMessage("HIT %f damage. %f hit_coef. %f victim health. %f total damage",
                   double(getPower()), double(c), double(enemy->getHealth()), double(damage));
    }
    if (shooter != nullptr)
        battle->setExperienceFactor(shooter, 1.0f);
    devMessage("Flamethrower hit %d enemies", int(hits.size()));
}
