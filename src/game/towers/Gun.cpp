/*
 * Implements the tower guns. Sub-level values are read as three numbers, and cGunAnimated2
 * switches between attack and idle by itself. Each cGun::update runs the reload countdown, which
 * starts a burst countdown; every due burst tick fires one shot if the gun is aimed and has a
 * target. The burst ends after the sub-level's shot count. Bullets are created through the
 * battle's bullets manager, and createGun chooses the class from the element's type.
 */
#include "game/towers/Gun.h"

#include "Platform.h"
#include "common/gfxIsometryAnimation.h"
#include "common/gfxRenderer.h"
#include "effects/EmitterGroups.h"
#include "game/ExplodingManager.h"
#include "game/bullets/Attributes.h"
#include "game/bullets/BulletBase.h"
#include "game/bullets/BulletsManager.h"
#include "game/towers/Angles.h"
#include "game/towers/SpecialGuns.h"
#include "game/units/EnemyBase.h"
#include "xml/XML.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kDegree = kPi / 180.0f;
// A gun counts as aimed within this angle of its target.
constexpr float kAimTolerance = 5.0f * kDegree;
// An emitter switched off waits this long: for the rest of the battle.
constexpr float kEmissionOff = 1e9f;

// All three values start at the fallback, and reading stops at the first unreadable or non-finite
// number. Example: "0.2;0.3" with fallback 0.1 gives {0.2, 0.3, 0.1}.
template <typename T>
sSubLevelValues<T> readSubLevel(const Engine::cXML* element, const char* key, T fallback)
{
    sSubLevelValues<T> out{{fallback, fallback, fallback}};
    std::string text;
    if (element == nullptr || !shotxml::text(element, key, text))
        return out;
    const char* cursor = text.c_str();
    for (T& value : out.values) {
        char* end = nullptr;
        const double read = std::strtod(cursor, &end);
        if (end == cursor || !std::isfinite(read))
            break;
        // A negative value read for an unsigned element becomes 0.
        value = read < 0.0 && std::is_unsigned_v<T> ? T(0) : T(read);
        // Exactly one separator character is skipped; at the end of the text the cursor stays put,
        // so the next strtod reads nothing and the loop stops.
        cursor = *end != '\0' ? end + 1 : end;
    }
    return out;
}

Engine::cVector2 rotated(const Engine::cVector2& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return Engine::cVector2(v.x * c - v.y * s, v.x * s + v.y * c);
}
} // namespace

sSubLevelValues<float> readSubLevelFloats(const Engine::cXML* element, const char* key,
                                          float fallback)
{
    return readSubLevel<float>(element, key, fallback);
}

sSubLevelValues<unsigned> readSubLevelUnsigned(const Engine::cXML* element, const char* key,
                                               unsigned fallback)
{
    return readSubLevel<unsigned>(element, key, fallback);
}

cGunAnimated2::cGunAnimated2(const Engine::cXML* element)
{
    // Only the first two children are examined. A child with any other name leaves its slot empty,
    // and an empty slot makes current() null, so the methods below do nothing for it.
    for (unsigned i = 0; i < 2; ++i) {
        Engine::cXML* child = nullptr;
        std::string name;
        if (element == nullptr || !element->getChildAt(i, child, &name) || child == nullptr)
            break;
        if (name == "attack")
            m_animations[0] = std::make_unique<gfxIsometryAnimation>(child);
        else if (name == "idle")
            m_animations[1] = std::make_unique<gfxIsometryAnimation>(child);
    }
}

cGunAnimated2::~cGunAnimated2() = default;

gfxIsometryAnimation* cGunAnimated2::current() const
{
    return m_animations[m_current].get();
}

void cGunAnimated2::attack()
{
    m_current = 0;
    if (gfxIsometryAnimation* animation = current()) {
        animation->setFrame(0);
        animation->setPlaying(true);
    }
}

void cGunAnimated2::idle()
{
    m_current = 1;
    if (gfxIsometryAnimation* animation = current()) {
        animation->setFrame(0);
        animation->setPlaying(true);
    }
}

void cGunAnimated2::update(float dt)
{
    gfxIsometryAnimation* animation = current();
    if (animation == nullptr)
        return;
    animation->update(dt);
    // Once the attack animation stops playing, the idle animation takes over from frame 0.
    if (m_current == 0 && !animation->isPlaying())
        idle();
}

void cGunAnimated2::draw(const Engine::cVector2& position, float angle)
{
    if (gfxIsometryAnimation* animation = current())
        animation->draw(position.x, position.y, angle, 1.0f, 1.0f);
}

void cGunAnimated2::setAttackDuration(float seconds)
{
    if (m_animations[0])
        m_animations[0]->setDuration(seconds);
}

Engine::cVector2 cGunAnimated2::getFrameSize() const
{
    gfxIsometryAnimation* animation = current();
    if (animation == nullptr)
        return Engine::cVector2(0.0f, 0.0f);
    return Engine::cVector2(float(animation->getWidth()), float(animation->getHeight()));
}

float cGunAnimated2::getFacingAngle() const
{
    gfxIsometryAnimation* animation = current();
    if (animation == nullptr || animation->getDirectionCount() <= 0)
        return 0.0f;
    // A faced animation centres each direction on its angle (direction 0
    // straight up); otherwise a direction is the sector that starts there.
    const float offset = animation->isWithFaced() ? 0.0f : 0.5f;
    // Example with 8 directions at direction 2: not faced, (2 + 0.5) * pi/4 - pi/2 = pi/8; faced,
    // 2 * pi/4 - pi/2 = 0.
    return (float(animation->getDirection()) + offset) *
               (2.0f * kPi / float(animation->getDirectionCount())) -
           kPi / 2.0f;
}

cGun::cGun(cTowerBase* tower, const Engine::cXML* element)
    : m_tower(tower), m_shotsPerBurst(readSubLevelUnsigned(element, "bullet_count_per_time", 1)),
      m_burstDelay(readSubLevelFloats(element, "next_bullet_delay", 0.1f))
{
    // The reload runs on 1 s until setReloadPeriod. A null element keeps every default: 1 shot per
    // burst and 0.1 s between shots.
    m_reload.init(1.0f);
    if (iBulletsBattle* battle = getBulletsBattle())
        m_node = battle->getTowerNode(tower);
    if (element == nullptr)
        return;
    shotxml::value(element, "gun_delta", m_gunOffset);
    shotxml::value(element, "position", m_muzzleOffset);
    shotxml::text(element, "bullet_name", m_bulletName);
    shotxml::value(element, "can_shoot_other_guns_targets", m_mayShareTargets);
    shotxml::value(element, "rotation_speed", m_rotationSpeed);
    // Any child at all creates the animated sprite, even when neither child is named attack or
    // idle.
    if (element->getChildCount() > 0)
        m_animated = std::make_unique<cGunAnimated2>(element);
    std::string fire;
    if (shotxml::text(element, "fire_name", fire) && !fire.empty() &&
        g_explodingManager != nullptr) {
        m_muzzleEffect.reset(g_explodingManager->createEmitter(fire, nullptr));
        // The new emitter is switched off at once, so it shows nothing before the first shot.
        setMuzzleEmission(false);
    }
}

cGun::~cGun() = default;

void cGun::setMuzzleEmission(bool on)
{
    if (!m_muzzleEffect)
        return;
    if (on)
        m_muzzleEffect->restart();
    else
        m_muzzleEffect->startWaiting(kEmissionOff);
}

void cGun::setPosition(const Engine::cVector2& towerPosition)
{
    // The muzzle effect starts at the gun position; update then moves it to the muzzle point every
    // frame.
    m_position = towerPosition + m_gunOffset;
    if (m_muzzleEffect)
        m_muzzleEffect->setOrigin(m_position);
}

void cGun::setTarget(cEnemyBase* target)
{
    m_target = target;
    // The aimed angle is computed once, from the positions at this moment, and stays until
    // setTarget is called again. Clearing the target also switches the muzzle effect off.
    if (target != nullptr)
        m_targetAngle = (target->getPosition() - m_position).angle();
    else
        setMuzzleEmission(false);
}

cEnemyBase* cGun::findTarget(const tEnemyList& taken)
{
    iBulletsBattle* battle = getBulletsBattle();
    return battle != nullptr ? battle->findTargetForGun(m_tower, taken, m_mayShareTargets)
                             : nullptr;
}

void cGun::setReloadPeriod(float seconds)
{
    m_reloadPeriod = seconds;
    m_reload.setPeriod(seconds);
    // The attack animation is stretched to last one reload period.
    if (m_animated)
        m_animated->setAttackDuration(seconds);
}

void cGun::setSubLevel(int subLevel)
{
    // A negative sub-level becomes 0; at() wraps larger ones modulo 3.
    m_subLevel = subLevel > 0 ? unsigned(subLevel) : 0u;
    if (iBulletsBattle* battle = getBulletsBattle())
        m_node = battle->getTowerNode(m_tower);
}

void cGun::setAngles(float angle)
{
    m_angle = m_targetAngle = angle;
}

bool cGun::turnToTarget(float dt)
{
    // rotation_speed is in degrees and sets how many steps of dt radians turnTowards takes.
    // Example: the default 15 against the 5 degree tolerance gives up to three steps, about 0.048
    // rad at dt 0.016. The turn stops early once the gun is found within 5 degrees.
    return turnTowards(dt, m_targetAngle, kAimTolerance, m_rotationSpeed * kDegree, &m_angle);
}

Engine::cVector2 cGun::muzzlePoint() const
{
    return m_position + rotated(m_muzzleOffset, m_angle);
}

void cGun::update(float dt, bool active)
{
    bool shotDue = false;
    if (active) {
        if (m_animated)
            m_animated->update(dt);
        m_reload.update(dt);
        // Only a reload that has run out while there is a target starts a burst, with the
        // sub-level's delay before its first shot.
        if (m_reload.m_remaining <= 0.0f && m_target != nullptr) {
            m_burst.emplace();
            m_burst->init(m_burstDelay.at(m_subLevel));
            // The overshoot of this reload is added to the next one.
            m_reload.invert();
        }
        if (m_burst)
            shotDue = m_burst->update(dt);
    }
    // Losing the target resets the burst's shot count.
    if (m_target == nullptr)
        m_shotsInBurst = 0;
    const bool aimed = turnToTarget(dt);
    const Engine::cVector2 muzzle = muzzlePoint();

    if (aimed && shotDue && m_target != nullptr) {
        ++m_shotsInBurst;
        // Example with 3 shots per burst: after shots 1 and 2 the burst countdown restarts; the
        // third ends the burst, and the next one waits for the reload.
        if (m_shotsInBurst < m_shotsPerBurst.at(m_subLevel)) {
            m_burst->init(m_burstDelay.at(m_subLevel));
            m_burst->restart();
        } else {
            m_burst.reset();
            m_shotsInBurst = 0;
        }
        if (m_animated)
            m_animated->attack();
        setMuzzleEmission(true);
        // The muzzle point for this shot was taken before this flip. Mirroring the offset across
        // the gun's axis makes the next shot leave from the other barrel.
        m_muzzleOffset.y = -m_muzzleOffset.y;
        fire(muzzle);
    }
    if (m_muzzleEffect) {
        // The effect follows the gun's angle and the current muzzle point each frame, even while
        // paused.
        m_muzzleEffect->setRotation(m_angle);
        m_muzzleEffect->setOrigin(muzzlePoint());
    }
}

void cGun::fire(const Engine::cVector2& muzzle)
{
    iBulletsBattle* battle = getBulletsBattle();
    cBulletsManager* bullets = battle != nullptr ? battle->getBullets() : nullptr;
    // Without a battle or a bullets manager the shot is dropped. Callers only call this with a
    // target set.
    if (bullets == nullptr)
        return;
    const Engine::cVector2 at = m_target->getPosition();
    // The bullet flies towards the target's position at the moment of firing. The shooter is
    // recorded only when the manager returns a bullet.
    if (cBulletBase* bullet = bullets->createTowerBullet(m_bulletName, muzzle.x, muzzle.y, at.x,
                                                         at.y, m_node, m_subLevel, m_target))
        bullet->setShooter(m_tower);
}

void cGun::draw(int layer)
{
    // Layer 0 draws the sprite and its shadow, layer 1 the muzzle effect; any other layer draws
    // nothing.
    if (layer == 0 && m_animated) {
        m_animated->draw(m_position, m_angle);
        if (gfxRenderer* renderer = gfxRenderer::getInstance())
            renderer->addShadow(0.0f);
    } else if (layer == 1 && m_muzzleEffect) {
        m_muzzleEffect->draw(-1);
    }
}

void cGun::addEffects(cEmitterGroups& effects)
{
    // The pointer passed is null when the gun has no muzzle effect.
    effects.add(m_muzzleEffect.get());
}

std::unique_ptr<cGun> createGun(cTowerBase* tower, const Engine::cXML* element)
{
    std::string type;
    // A null element, or one without a type, gives an ordinary gun.
    if (element != nullptr)
        shotxml::text(element, "type", type);
    if (type == "katysha")
        return std::make_unique<cKatysha>(tower, element);
    if (type == "toxic_cloud")
        return std::make_unique<cToxicCloud>(tower, element);
    if (type == "flamethrower")
        return std::make_unique<cFlamethrower>(tower, element);
    return std::make_unique<cGun>(tower, element);
}
