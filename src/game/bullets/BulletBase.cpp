/*
 * Projectiles of towers and enemies. Each one reads its range, power and speed for a level from a
 * description element, then flies straight from its start to a target point, with an optional arc,
 * scale pulse and spin. When update finds the flight done, it calls hitTarget once. hitTarget
 * picks the hit by target type: towers near the point, the castle, enemies in an area, or the
 * single target enemy. Each enemy hit goes through hitEnemy, and a kill there may set off an
 * explosion. Battle state comes through getBulletsBattle, sprites and sound names are cached per
 * description element, and projectile memory is recycled through free lists kept by size.
 */
#include "game/bullets/BulletBase.h"

#include "Platform.h"
#include "common/gfxSprite.h"
#include "game/ExplodingManager.h"
#include "game/bullets/Attributes.h"
#include "game/units/EnemyBase.h"
#include "math/Random.h"
#include "xml/XML.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265358979f;
// Added to a tower shot's range, so a tower whose position lies up to 5 units past the range is
// still reached.
constexpr float kTowerHitRadius = 5.0f;

// A chance event: a draw from [low, 1] at or below the chance.
bool happens(float chance, float low)
{
    // With low above zero, a chance of 0 fails even on the lowest draw, and a chance of 1 passes
    // on any draw up to 1.
    return Engine::randomFloat(low, 1.0f) <= chance;
}

// Kept apart from hitList: hitTarget walks hitList, and a kill there can reach explodeEnemiesAt,
// which fills this list instead of refilling the one being walked.
tEnemyList& explosionList()
{
    static tEnemyList list;
    return list;
}

// Built once, so that each hit passes an existing string instead of making one.
const std::string kCriticalEffect = "hit_soldier_critical";
const std::string kDeathShotEffect = "tower_death_shot";
const std::string kBurningEffect = "enemy_in_fire";
const std::string kGroundEffect = "hit_ground";
} // namespace

namespace
{
// Free blocks by size; the few projectile classes give a few sizes.
// Never destroyed: a projectile deleted while the program ends (by an owner
// that outlives this file's statics) still has a list to go back to.
std::unordered_map<size_t, std::vector<void*>>& freeBlocks()
{
    static auto* blocks = new std::unordered_map<size_t, std::vector<void*>>();
    return *blocks;
}

// Keyed by the element's address, so an entry is valid only while that element lives.
std::unordered_map<const Engine::cXML*, gfxSprite>& spriteCache()
{
    static std::unordered_map<const Engine::cXML*, gfxSprite> sprites;
    return sprites;
}

using tSoundNames = std::array<std::string, 3>;

std::unordered_map<const Engine::cXML*, tSoundNames>& soundCache()
{
    static std::unordered_map<const Engine::cXML*, tSoundNames> sounds;
    return sounds;
}

// "name", "name_fast" and "name_end" of a sound element, read once.
const tSoundNames& soundsOf(const Engine::cXML* sound)
{
    auto found = soundCache().find(sound);
    if (found == soundCache().end()) {
        tSoundNames names;
        shotxml::text(sound, "name", names[0]);
        shotxml::text(sound, "name_fast", names[1]);
        shotxml::text(sound, "name_end", names[2]);
        found = soundCache().emplace(sound, std::move(names)).first;
    }
    return found->second;
}
} // namespace

void* cBulletBase::operator new(size_t size)
{
    // Blocks are filed by the exact size asked for, so a block is handed out again only to an
    // object of that same size.
    std::vector<void*>& blocks = freeBlocks()[size];
    if (!blocks.empty()) {
        void* block = blocks.back();
        blocks.pop_back();
        return block;
    }
    // Room for the block's return, so that giving it back never allocates.
    blocks.reserve(blocks.capacity() + 16);
    if (void* block = std::malloc(size))
        return block;
    // Nothing here frees a block: delete files it back in the list for the next projectile of that
    // size.
    throw std::bad_alloc();
}

void cBulletBase::operator delete(void* block, size_t size)
{
    // The sized delete gets the size that new was given, so the block goes back to the list it
    // came from.
    if (block != nullptr)
        freeBlocks()[size].push_back(block);
}

void cBulletBase::reserveBlocks(size_t size, size_t count)
{
    std::vector<void*>& blocks = freeBlocks()[size];
    // Room for every block of the size to come back, including those out now.
    blocks.reserve(blocks.capacity() + count);
    // Tops the spare blocks up to count, and blocks already spare count toward it: with 3 spare
    // and a count of 10, seven are allocated.
    while (blocks.size() < count) {
        void* block = std::malloc(size);
        if (block == nullptr)
            throw std::bad_alloc();
        blocks.push_back(block);
    }
}

void cBulletBase::prepareDescription(const Engine::cXML* description)
{
    // Fills both caches ahead of time, so the first shot from this description builds no sprite
    // and reads no sound names.
    if (description == nullptr)
        return;
    const Engine::cXML* child = nullptr;
    if (description->getChild("bullet", child))
        spriteOf(child);
    if (description->getChild("sound", child))
        soundsOf(child);
}

const gfxSprite& cBulletBase::spriteOf(const Engine::cXML* element)
{
    auto found = spriteCache().find(element);
    // The sprite is built once per element; each projectile then takes its own copy of it through
    // m_sprite.emplace in loadParameters.
    if (found == spriteCache().end())
        found = spriteCache().emplace(element, gfxSprite(element)).first;
    return found->second;
}

void clearBulletSprites()
{
    // Both caches are keyed by element addresses. They must be emptied before those elements are
    // freed, or a new element at a reused address would find the old entry.
    spriteCache().clear();
    soundCache().clear();
}

tEnemyList& cBulletBase::hitList()
{
    // Shared by every projectile and refilled by damageInArea on each area hit, so the list keeps
    // its capacity and does not allocate per shot.
    static tEnemyList list;
    return list;
}

tEnemyList& cBulletBase::candidateList()
{
    static tEnemyList list;
    return list;
}

sLevelTriple sLevelTriple::read(const Engine::cXML* element, const char* key)
{
    sLevelTriple triple;
    if (element == nullptr)
        return triple;
    // Numbers are plain ASCII: the text is narrowed on the stack, since a
    // shot reads three of these and must not allocate for them.
    const std::u16string& wide = element->getAttribute(key);
    char text[64];
    size_t length = 0;
    for (const char16_t c : wide) {
        if (length + 1 >= sizeof(text))
            break;
        // Characters past the 63rd are dropped. A non-ASCII character becomes a blank, which ends
        // the number being read.
        text[length++] = c < 128 ? static_cast<char>(c) : ' ';
    }
    text[length] = '\0';
    const char* cursor = text;
    // Reads up to three numbers: "10 20.5 30" gives each level its own value, "10 20" leaves the
    // third one at its default, and text with no number leaves all three. A non-finite read such
    // as "inf" is stored as 0.
    for (float& value : triple.values) {
        char* end = nullptr;
        const float read = std::strtof(cursor, &end);
        if (end == cursor)
            break;
        value = std::isfinite(read) ? read : 0.0f;
        cursor = end;
    }
    return triple;
}

cBulletBase::cBulletBase(const Engine::cXML* description, const Engine::cVector2& from,
                         const Engine::cVector2& to, unsigned level, const cNode* node,
                         iTarget* target)
    : m_targetPoint(to), m_node(node), m_level(level), m_position(from), m_start(from),
      m_target(target)
{
    // This is a tower's shot. With no target it counts as an enemy shot at the point `to`, and
    // m_enemy is set here only for a target of enemy type.
    m_targetType = target != nullptr ? target->getTargetType() : iTarget::kEnemy;
    if (target != nullptr && m_targetType == iTarget::kEnemy)
        m_enemy = static_cast<cEnemyBase*>(target);
    loadParameters(description, level);
}

cBulletBase::cBulletBase(const Engine::cXML* description, const Engine::cVector2& from,
                         const Engine::cVector2& to, float powerFactor, iTarget* target)
    : m_targetPoint(to), m_position(from), m_start(from), m_target(target)
{
    // This is an enemy's shot, and with no target it flies at the castle. powerFactor scales the
    // power after it has been read: a power of 10 with a factor of 1.5 gives 15.
    m_targetType = target != nullptr ? target->getTargetType() : iTarget::kCastle;
    loadParameters(description, 0);
    m_power *= powerFactor;
}

cBulletBase::~cBulletBase() = default;

void cBulletBase::loadParameters(const Engine::cXML* description, unsigned level)
{
    // Each value is taken for the given level; the enemy constructor always passes level 0.
    m_range = sLevelTriple::read(description, "range").at(level);
    m_power = sLevelTriple::read(description, "power").at(level);
    m_speed = sLevelTriple::read(description, "speed").at(level);
    int flag = 0;
    // Any nonzero value makes damageFor treat the power as a share of the enemy's maximum health.
    if (description != nullptr && shotxml::value(description, "percent_damage", flag))
        m_percentDamage = flag != 0;

    if (m_enemy != nullptr) {
        const float distance = (m_targetPoint - m_start).length();
        flag = 0;
        if (description != nullptr && shotxml::value(description, "constant_fly_time", flag) &&
            flag != 0) {
            sShotValues values;
            // Makes the flight time the same at any distance. At speed 100 with an attack radius
            // of 200, a shot at distance 50 flies at 25 and arrives after 2, the same time as one
            // at distance 200.
            if (readShotValues(values) && values.attackRadius > 0.0f)
                m_speed = m_speed * distance / values.attackRadius;
            else
                Engine::debugPrint("(WW) A constant-time projectile without an attack radius "
                                   "flies at its own speed");
        }
        // Where the enemy will be on arrival, measured at its current distance.
        const float flight = m_speed > 0.0f ? distance / m_speed : 0.0f;
        // At distance 300 and speed 150 the flight takes 2, so the shot aims at where the enemy is
        // predicted to be 2 later.
        m_targetPoint = m_enemy->predictPosition(flight);
    }
    if (m_speed <= 0.0f)
        Engine::debugPrint("(WW) A projectile of speed %g lands at once", double(m_speed));

    const Engine::cVector2 flightVector = m_targetPoint - m_start;
    // The angle and length are taken after the prediction. move counts m_remaining down from the
    // full length to 0.
    m_flightAngle = m_spriteAngle = flightVector.angle();
    m_total = m_remaining = flightVector.length();

    iBulletsBattle* battle = getBulletsBattle();
    const Engine::cXML* sound = nullptr;
    if (description != nullptr && description->getChild("sound", sound)) {
        const auto& [name, fast, end] = soundsOf(sound);
        // The fast variant is used only when the battle runs at fast speed and a "name_fast" is
        // given.
        const bool useFast = battle != nullptr && battle->isFastSpeed() && !fast.empty();
        const std::string start = resolveSound(useFast ? fast : name);
        if (!start.empty() && battle != nullptr)
            battle->playSound(start, false);
        // Stored here and played by hitTarget on arrival.
        m_endSound = resolveSound(end);
    }

    const Engine::cXML* bullet = nullptr;
    if (description != nullptr && description->getChild("bullet", bullet)) {
        m_sprite.emplace(spriteOf(bullet));
        float scaleMax = 1.0f;
        shotxml::value(bullet, "scale_min", m_scaleMin);
        shotxml::value(bullet, "scale_max", scaleMax);
        shotxml::value(bullet, "rotate_speed", m_rotateSpeed);
        shotxml::value(bullet, "parabola_top", m_parabolaTop);
        int amplitudes = 1;
        if (shotxml::value(bullet, "parabola_amplitudes", amplitudes))
            m_parabolaAmplitudes = uint16_t(amplitudes);
        // scale_max defaults to 1. With a scale_min of 0.5, move grows the scale from 0.5 to 1 at
        // the midpoint of the flight and back to 0.5.
        m_scaleRange = scaleMax - m_scaleMin;
        if (m_rotateSpeed > 0.0f)
            m_spriteAngle = Engine::randomFloat(-kPi, kPi);
    }

    const Engine::cXML* effect = nullptr;
    if (description != nullptr && description->getChild("effect", effect) &&
        g_explodingManager != nullptr) {
        std::string name;
        if (shotxml::text(effect, "fly_effect", name)) {
            // The projectile owns this emitter, anchored at m_start; moveFlyEmitter places the
            // emission relative to that start.
            m_flyEmitter.reset(g_explodingManager->createEmitter(name, &m_start));
            if (m_flyEmitter)
                m_flyEmitter->setOrigin(m_start);
        }
        name.clear();
        if (shotxml::text(effect, "start_effect", name))
            if (cEmitter* start = g_explodingManager->addEmitter(name, &m_start))
                start->setAngle(m_flightAngle);
        shotxml::text(effect, "slow_effect", m_slowEffectName);
        shotxml::text(effect, "slow_effect2", m_slowEffect2Name);
        name.clear();
        if (shotxml::text(effect, "end_effect", name))
            m_endEffect = g_explodingManager->findParticleId(name);
    }
    if (description != nullptr)
        shotxml::value(description, "range_power_loss", m_rangePowerLoss);
}

std::string cBulletBase::resolveSound(const std::string& name) const
{
    iBulletsBattle* battle = getBulletsBattle();
    if (name.empty() || battle == nullptr || battle->getEffectsPostfix().empty())
        return name;
    // With postfix "x", "shot" becomes "shot_x" when the battle has that sound, and stays "shot"
    // otherwise.
    std::string variant = name + "_" + battle->getEffectsPostfix();
    return battle->hasSound(variant) ? variant : name;
}

bool cBulletBase::readShotValues(sShotValues& out) const
{
    iBulletsBattle* battle = getBulletsBattle();
    // On false, out keeps whatever it held; hitEnemy and hitTarget read it all the same.
    return battle != nullptr && battle->getShotValues(m_node, m_level, out);
}

void cBulletBase::setTarget(iTarget* target)
{
    m_target = target;
    // m_enemy is derived again, so a target that is not an enemy is never cast to cEnemyBase.
    m_enemy = target != nullptr && target->getTargetType() == iTarget::kEnemy
                  ? static_cast<cEnemyBase*>(target)
                  : nullptr;
}

void cBulletBase::setShooter(cTowerBase* tower)
{
    m_shooter = tower;
    iBulletsBattle* battle = getBulletsBattle();
    if (battle == nullptr)
        return;
    m_node = battle->getTowerNode(tower);
    // The range is recomputed with this tower's bonuses.
    m_range = battle->applyTowerBonuses(m_range, iBulletsBattle::kCastleOnly, tower);
}

cTowerBase* cBulletBase::getShooter() const
{
    iBulletsBattle* battle = getBulletsBattle();
    // Once the shooter has died it is reported as null, so later damage and explosions name no
    // tower.
    if (m_shooter == nullptr || battle == nullptr || !battle->isTowerAlive(m_shooter))
        return nullptr;
    return m_shooter;
}

void cBulletBase::move(float dt)
{
    // The arc is kept apart from the straight line: the old offset is taken off, the straight step
    // is made, then the new offset is added. With one amplitude and a parabola_top of 40, the
    // offset is 0 at both ends and -40 halfway, so the shot lands on the line's end.
    m_position.y -= m_arcOffset;
    float step = m_speed * dt;
    if (m_speed <= 0.0f) {
        // A projectile that cannot move would never land: it arrives now.
        m_position = m_targetPoint;
        step = m_remaining;
    } else {
        m_position.x += std::cos(m_flightAngle) * step;
        m_position.y += std::sin(m_flightAngle) * step;
    }
    m_spriteAngle += m_rotateSpeed * dt;
    m_remaining -= step;

    // A flight of zero length counts as fully done.
    const float progress = m_total > 0.0f ? (m_total - m_remaining) / m_total : 1.0f;
    // Once the shot has arrived, the scale keeps its last value.
    if (m_remaining > 0.0f && m_scaleRange > 0.0f)
        m_scale = std::sin(progress * kPi) * m_scaleRange + m_scaleMin;
    m_arcOffset = -(std::sin(float(m_parabolaAmplitudes) * kPi * progress) * m_parabolaTop);
    m_position.y += m_arcOffset;
    moveFlyEmitter(dt);
}

void cBulletBase::moveFlyEmitter(float dt)
{
    if (!m_flyEmitter)
        return;
    m_flyEmitter->setAngle(m_flightAngle);
    const Engine::cVector2 relative = m_position - m_start;
    m_flyEmitter->setEmitPosition(&relative);
    m_flyEmitter->update(dt);
}

bool cBulletBase::update(float dt)
{
    move(dt);
    // m_finished makes the hit happen once, while update keeps returning true after arrival so
    // that its owner can remove the projectile.
    if (!m_finished && m_remaining <= 0.0f) {
        hitTarget();
        m_finished = true;
        spawnEffectById(m_endEffect, m_position);
    }
    return m_remaining <= 0.0f;
}

void cBulletBase::draw()
{
    if (m_sprite)
        m_sprite->draw(m_position.x, m_position.y, m_spriteAngle, m_scale, m_scale);
}

void cBulletBase::spawnEffectById(uint32_t id, const Engine::cVector2& at) const
{
    // Id 0 spawns nothing.
    if (id == 0 || g_explodingManager == nullptr)
        return;
    if (cEmitter* emitter = g_explodingManager->addEmitterById(id, &at))
        emitter->setAngle(m_flightAngle);
}

void cBulletBase::spawnEffect(const std::string& name, const Engine::cVector2& at) const
{
    if (g_explodingManager != nullptr)
        g_explodingManager->addEmitter(name, &at);
}

float cBulletBase::damageFor(const cEnemyBase* enemy, float coefficient) const
{
    if (!m_percentDamage)
        return coefficient * getPower();
    // Percent damage on an enemy with 200 maximum health and a coefficient of 0.1 gives 20, or 10
    // for a boss.
    const float damage = enemy->getMaxHealth() * coefficient;
    return enemy->getBoss() > 0 ? damage * 0.5f : damage;
}

void cBulletBase::hitCastle(float power)
{
    if (iBulletsBattle* battle = getBulletsBattle()) {
        battle->hitCastle(power);
        devMessage("bullet damage target with %f hit coefficient", double(power));
    }
}

void cBulletBase::hitTarget()
{
    iBulletsBattle* battle = getBulletsBattle();
    if (battle == nullptr)
        return;
    if (!m_endSound.empty())
        battle->playSound(m_endSound, false);
    const float range = getRange();
    const float power = getPower();
    cTowerBase* shooter = getShooter();
    // The hit lands at the aimed point, which for an enemy is its predicted position, not where it
    // is now.
    const Engine::cVector2 at = m_targetPoint;

    if (m_targetType == iTarget::kTower) {
        if (range != 0.0f) {
            const float reach = range + kTowerHitRadius;
            for (size_t i = 0; i < battle->getLiveTowerCount(); ++i) {
                cTowerBase* tower = battle->getLiveTower(i);
                const float d = (battle->getTowerPosition(tower) - at).length();
                if (d > reach)
                    continue;
                // Damage falls off linearly with distance. With a range of 20 the reach is 25, and
                // with a range_power_loss of 0.5 a tower 10 away takes power times 1 - 0.5*10/25 =
                // 0.8.
                const float factor = 1.0f - m_rangePowerLoss * d / reach;
                battle->hitTower(tower, power * factor);
                devMessage("bullet damage tower with %f base damage and multiplied by %f "
                           "because of range",
                           double(power), double(factor));
            }
        } else if (cTowerBase* tower = battle->asTower(m_target)) {
            battle->hitTower(tower, power);
            devMessage("bullet damage target with %f hit coefficient", double(power));
        }
        return;
    }
    if (m_targetType == iTarget::kCastle) {
        hitCastle(power);
        return;
    }

    cEnemiesManager* enemies = battle->getEnemies();
    if (enemies == nullptr)
        return;
    sShotValues values;
    readShotValues(values);
    if (range != 0.0f) {
        // An area shot without hit coefficients damages nobody.
        if (values.hitCoefficients == nullptr)
            return;
        tEnemyList& hits = hitList();
        enemies->damageInArea(at.x, at.y, range, *values.hitCoefficients, hits);
        // Experience is split among the enemies hit: with 4 of them, each counts 0.25, and the
        // factor goes back to 1 afterwards.
        if (shooter != nullptr && !hits.empty())
            battle->setExperienceFactor(shooter, 1.0f / float(hits.size()));
        for (cEnemyBase* enemy : hits) {
            const float c = perUnitValue(values.hitCoefficients, enemy->getUnitId());
            hitEnemy(enemy, damageFor(enemy, c), cEnemyBase::kHit, shooter);
            devMessage("bullet damage enemy by %f with %f hit coefficient", double(range),
                       double(c));
        }
        if (shooter != nullptr)
            battle->setExperienceFactor(shooter, 1.0f);
        return;
    }
    cEnemyBase* enemy = m_enemy;
    // A single-target hit is dropped when the enemy is no longer alive in the manager.
    if (!enemies->isEnemyAlive(enemy))
        return;
    const float c = perUnitValue(values.hitCoefficients, enemy->getUnitId());
    hitEnemy(enemy, damageFor(enemy, c), cEnemyBase::kHit, shooter);
    devMessage("bullet damage enemy with %f hit coefficient", double(c));
}

void cBulletBase::hitEnemy(cEnemyBase* enemy, float damage, int damageKind, cTowerBase* tower)
{
    // Taken before the damage, so only the hit that kills the enemy calls hitGround.
    const bool wasAlive = enemy->isAlive();
    sShotValues values;
    readShotValues(values);

    if (happens(values.slowProbability, 1e-6f)) {
        const float perUnit = perUnitValue(values.slowPerUnit, enemy->getUnitId());
        // A slow needs a positive per-unit factor and a positive slow time.
        if (perUnit > 0.0f && values.slowTime * perUnit > 0.0f)
            enemy->slowDown(values.slow, values.slowTime * perUnit, m_slowEffectName,
                            m_slowEffect2Name);
    }

    if (happens(values.critChance, 1e-8f)) {
        damage *= values.critKoef;
        devMessage("crit! damage is %f", double(damage));
        spawnEffect(kCriticalEffect, enemy->getPosition());
    }

    if (values.dotDamage > 0.0f && values.dotTime > 0.0f)
        enemy->addDamageOverTime(values.dotTime, values.dotDamage * damage, kBurningEffect);

    if (enemy->getBoss() == 0 && happens(values.killChance, 1e-8f) &&
        enemy->getMaxHealth() > 0.0f) {
        spawnEffect(kDeathShotEffect, enemy->getPosition());
        // This is at least a hundred times the remaining health: 30 of 100 health gives
        // ceil(30)*100 = 3000. Bosses are never killed this way.
        damage =
            std::ceil(enemy->getHealth() * 100.0f / enemy->getMaxHealth()) * enemy->getMaxHealth();
        devMessage("instant kill!");
    }

    enemy->damage(damage, damageKind, tower);
    if (wasAlive && !enemy->isAlive())
        hitGround(enemy);
}

void cBulletBase::hitGround(cEnemyBase* killed)
{
    sShotValues values;
    if (!readShotValues(values))
        return;
    // Only units whose per-unit explode chance is exactly 1 can explode; explodeChance is then
    // rolled.
    if (perUnitValue(values.explodeChancePerUnit, killed->getUnitId()) != 1.0f)
        return;
    if (!(Engine::randomFloat(0.0f, 1.0f) < values.explodeChance))
        return;
    if (values.explosionCoefficients != nullptr) {
        const Engine::cVector2 at = killed->getPosition();
        // The power is explodeDamage times the victim's maximum health, 0.5 and 200 giving 100,
        // and the radius is twice the victim's radius.
        explodeEnemiesAt(at.x, at.y, values.explodeDamage * killed->getMaxHealth(),
                         2.0f * killed->getRadius(), *values.explosionCoefficients, getShooter());
    }
    spawnEffect(kGroundEffect, killed->getPosition());
}

void explodeEnemiesAt(float x, float y, float power, float radius,
                      const std::vector<float>& coefficients, cTowerBase* tower)
{
    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    if (enemies == nullptr)
        return;
    tEnemyList& hit = explosionList();
    enemies->damageInArea(x, y, radius, coefficients, hit);
    for (cEnemyBase* enemy : hit) {
        const float c = perUnitValue(&coefficients, enemy->getUnitId());
        // Enemies with a coefficient of 0 or less are left untouched, even inside the radius.
        if (c <= 0.0f)
            continue;
        enemy->damage(c * power, cEnemyBase::kHit, tower);
        devMessage("explosion damage enemy with %f coefficient", double(c));
    }
}
