/*
 * Implements three gun kinds built on cGun. cFlamethrower keeps one flame emitter, switches it on
 * while a target is held and off once a countdown runs out without one. cKatysha picks an aim
 * distance ahead of its target on the target's path, then fires the salvo step by step: the middle
 * shell first, then pairs further out, and only then reloads. cToxicCloud moves a cloud towards
 * its target and, while the cloud exists (state 0), damages and weakens each enemy within the acid
 * radius every frame. All emitters come from the exploding manager and are owned by unique_ptr
 * members, which may stay null.
 */
#include "game/towers/SpecialGuns.h"

#include "Platform.h"
#include "blazeparticles/BlazeParticles.h"
#include "effects/EmitterGroups.h"
#include "game/ExplodingManager.h"
#include "game/bullets/Attributes.h"
#include "game/bullets/BulletBase.h"
#include "game/bullets/BulletsManager.h"
#include "game/path/SplinePath.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemyBase.h"
#include "xml/XML.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;
// An emitter switched off waits this long: for the rest of the battle.
constexpr float kEmissionOff = 1e9f;
const std::string kAcidEffect = "mage_attack_rain_cloud_acid";

// Returns null for an empty name or while no exploding manager exists; every owner of the result
// tests it before use.
cEmitter* makeEmitter(const std::string& name)
{
    if (name.empty() || g_explodingManager == nullptr)
        return nullptr;
    return g_explodingManager->createEmitter(name, nullptr);
}
} // namespace

cFlamethrower::cFlamethrower(cTowerBase* tower, const Engine::cXML* element) : cGun(tower, element)
{
    // The countdown is primed with kFlameLinger, so the flame goes out that long after the last
    // frame with a target.
    m_flameCountDown.init(kFlameLinger);
    std::string name;
    if (element != nullptr)
        shotxml::text(element, "flame_effect", name);
    m_flameEffect.reset(makeEmitter(name));
    // The flame emitter starts parked: waiting kEmissionOff, it emits nothing until setFlame(true)
    // restarts it.
    if (m_flameEffect)
        m_flameEffect->startWaiting(kEmissionOff);
}

cFlamethrower::~cFlamethrower() = default;

void cFlamethrower::setPosition(const Engine::cVector2& towerPosition)
{
    cGun::setPosition(towerPosition);
}

void cFlamethrower::setFlame(bool on)
{
    // Only a change of state touches the emitter, so update can call this every frame without
    // restarting the effect each time.
    if (on == m_flameOn)
        return;
    m_flameOn = on;
    if (!m_flameEffect)
        return;
    if (on)
        m_flameEffect->restart();
    else
        m_flameEffect->startWaiting(kEmissionOff);
}

void cFlamethrower::update(float dt, bool active)
{
    cGun::update(dt, active);
    if (m_animated && m_flameEffect) {
        // The muzzle offset is turned by the animation's facing angle, converted from radians to
        // degrees, and its y is negated when it is added to the gun position.
        Engine::cVector2 r = m_muzzleOffset;
        r.rotate(m_animated->getFacingAngle() * 180.0f / kPi);
        const Engine::cVector2 at = m_position + Engine::cVector2(r.x, -r.y);
        m_flameEffect->setEmitPosition(&at);
        m_flameEffect->setAngle(m_angle);
    }
    // Without a target the countdown runs and the flame goes out when it expires; any frame with a
    // target restarts it. Example: the target is lost at t = 3 s and the flame stops at t = 4.5 s.
    if (m_target == nullptr) {
        if (m_flameCountDown.update(dt))
            setFlame(false);
    } else {
        m_flameCountDown.restart();
        setFlame(true);
    }
}

void cFlamethrower::draw(int layer)
{
    cGun::draw(layer);
    // The flame is drawn only with layer 1, after the base gun's drawing of that layer.
    if (layer == 1 && m_flameEffect)
        m_flameEffect->draw(-1);
}

void cFlamethrower::addEffects(cEmitterGroups& effects)
{
    cGun::addEffects(effects);
    effects.add(m_flameEffect.get());
}

// Per-sub-level defaults are 10 s of aiming, 3 shells and 0.3 s between steps. Spacing and shell
// speed start at zero and are read from the projectile's own description, so when it cannot be
// found both stay zero and fireStep lands nothing.
cKatysha::cKatysha(cTowerBase* tower, const Engine::cXML* element)
    : cGun(tower, element), m_aimingTime(readSubLevelFloats(element, "aiming_time", 10.0f)),
      m_shells(readSubLevelUnsigned(element, "shells", 3)),
      m_stepDelay(readSubLevelFloats(element, "delta_time", 0.3f)), m_spacing{{0.0f, 0.0f, 0.0f}},
      m_shellSpeed{{0.0f, 0.0f, 0.0f}}
{
    // A salvo ends after its middle shell and the pairs around it: the
    // count must be odd. An even count gets one more shell, none gets one.
    const std::string where = std::string("(WW) ") + cTowersManager::kTowersPath +
                              ", gun 'katysha' of projectile '" + m_bulletName + "'";
    std::string evenCounts;
    // Example: counts 3, 4 and 6 become 3, 5 and 7, and the warning lists "4, 6".
    for (unsigned& shells : m_shells.values) {
        if (shells % 2 == 1)
            continue;
        evenCounts += (evenCounts.empty() ? "" : ", ") + std::to_string(shells);
        ++shells;
    }
    if (!evenCounts.empty())
        Engine::debugPrintString(where + ": shells " + evenCounts +
                                 " are not odd; each salvo fires one shell more.");
    if (element != nullptr) {
        shotxml::text(element, "fire_name", m_fireEffectName);
        std::string area;
        shotxml::text(element, "target_area_blaze_name", area);
        m_targetArea.reset(makeEmitter(area));
    }
    // The projectile is looked up through the battle's bullet manager, so the battle must exist
    // when the gun is built.
    iBulletsBattle* battle = getBulletsBattle();
    cBulletsManager* bullets = battle != nullptr ? battle->getBullets() : nullptr;
    const Engine::cXML* bullet =
        bullets != nullptr ? bullets->findDescription(m_bulletName) : nullptr;
    if (bullet == nullptr) {
        Engine::debugPrintString(where + ": the projectile is not in " + cBulletsManager::kPath +
                                 "; it fires nothing.");
        return;
    }
    m_spacing = readSubLevelFloats(bullet, "range", 10.0f);
    m_shellSpeed = readSubLevelFloats(bullet, "speed", 100.0f);
}

cKatysha::~cKatysha() = default;

unsigned cKatysha::getShells() const
{
    // Returns the odd counts left by the constructor's rounding.
    return m_shells.at(m_subLevel);
}

void cKatysha::setTarget(cEnemyBase* target)
{
    // During a salvo the gun keeps its target; the shells go to the aim distance fixed in
    // aimAtTarget.
    if (!m_salvoActive)
        cGun::setTarget(target);
}

bool cKatysha::pathPoint(float distance, Engine::cVector2& out) const
{
    // A distance along m_path. A missing path, a negative distance or a point the path refuses all
    // count as no point.
    return m_path != nullptr && distance >= 0.0f && m_path->getPoint(distance, out);
}

void cKatysha::aimAtTarget(cEnemyBase* target)
{
    if (target == nullptr || target->getPath() == nullptr)
        return;
    // The path is kept for pathPoint, so the rest of the salvo still lands along it.
    m_path = target->getPath();
    const float spacing = m_spacing.at(m_subLevel);
    const float speed = m_shellSpeed.at(m_subLevel);
    const float aiming = m_aimingTime.at(m_subLevel);
    // half reaches from the centre past the outermost landing point by half a landing gap.
    // Example: 5 shells put the outer landings 4·kSpread·spacing away and half at
    // 5·kSpread·spacing.
    const float half = kSpread * spacing * float(getShells());
    const float distance = (target->getPosition() - m_position).length();
    const float flight = speed > 0.0f ? distance / speed : 0.0f;
    // The target's position along its path after the shells' flight plus the aiming time, moved
    // back by half. Example: progress 100, speed 20, flight 0.5 s, aiming 1 s, half 30 gives
    // 1.5·20 + 70 = 100.
    m_aimPosition = (flight + aiming) * target->getSpeed() + (target->getProgress() - half);
    // The path's sample count serves as its length, and the clamp keeps centre ± half on the path.
    // On a path shorter than 2·half, the first branch wins and the centre stays at half.
    const float length = float(m_path->getSampleCount());
    if (m_aimPosition - half < 0.0f)
        m_aimPosition = half;
    else if (m_aimPosition + half > length)
        m_aimPosition = length - half;
    // The first step waits the aiming time, which update counts down.
    m_shellTimer = aiming;
    m_salvoActive = true;
    Engine::cVector2 point;
    if (pathPoint(m_aimPosition, point))
        m_targetAngle = (point - m_position).angle();
}

void cKatysha::update(float dt, bool active)
{
    // reloaded is true only in an active frame that begins with nothing left to reload. The reload
    // and the shell timer run only while active, so an inactive gun neither reloads nor fires.
    bool reloaded = false;
    if (active) {
        if (m_reloadLeft > 0.0f)
            m_reloadLeft -= dt;
        else
            reloaded = true;
        m_shellTimer -= dt;
    }
    // Aiming starts once the reload left falls to the aiming time, so the two overlap. Example:
    // with 2 s of aiming, the gun aims with 2 s of reload left, and both timers end together.
    if (m_salvoActive)
        turnToTarget(dt);
    // At or below 0, not only below: a fresh gun (nothing left to reload)
    // with no aiming time would otherwise never aim.
    else if (m_reloadLeft - m_aimingTime.at(m_subLevel) <= 0.0f && m_target != nullptr)
        aimAtTarget(m_target);
    // A step fires only when the reload is done and the step timer has passed below zero.
    if (m_salvoActive && reloaded && m_shellTimer < 0.0f)
        fireStep();
}

void cKatysha::fireShell(const Engine::cVector2& landing, float side, float flightTime)
{
    // Shells start at the launcher's side: half the frame width across and a share of the frame
    // height along it, growing with the step and mirrored by side. Example: frame 40×60, 5 shells,
    // step 2, side −1 gives (20, −12) before rotation.
    const Engine::cVector2 size =
        m_animated ? m_animated->getFrameSize() : Engine::cVector2(0.0f, 0.0f);
    const float lateral = size.x / 2.0f;
    const float along = size.y / (2.0f * float(getShells())) * float(m_stepIndex) * side;
    // The gun angle is negated and turned into degrees for rotate. The flash below uses the
    // mirrored lateral offset, on the other side of the launcher.
    const float degrees = -m_angle * 180.0f / kPi;
    Engine::cVector2 start(lateral, along);
    start.rotate(degrees);
    start += m_position;

    iBulletsBattle* battle = getBulletsBattle();
    cBulletsManager* bullets = battle != nullptr ? battle->getBullets() : nullptr;
    if (bullets != nullptr) {
        if (cBulletBase* shell =
                bullets->createTowerBullet(m_bulletName, start.x, start.y, landing.x, landing.y,
                                           m_node, m_subLevel, nullptr)) {
            // The speed makes every shell of the step take the same flight time, measured from the
            // gun to the centre point, whatever its own start and landing. A zero flight time
            // gives speed 0.
            shell->setSpeed(flightTime > 0.0f ? (landing - start).length() / flightTime : 0.0f);
            shell->setShooter(m_tower);
        }
    }
    if (!m_fireEffectName.empty() && g_explodingManager != nullptr) {
        Engine::cVector2 flash(-lateral, along);
        flash.rotate(degrees);
        flash += m_position;
        if (cEmitter* effect = g_explodingManager->addEmitter(m_fireEffectName, &flash))
            effect->setAngle(m_angle);
    }
}

void cKatysha::fireStep()
{
    const unsigned shells = getShells();
    const float spacing = m_spacing.at(m_subLevel);
    const float speed = m_shellSpeed.at(m_subLevel);
    Engine::cVector2 centre;
    // Without speed or a centre point no shells fly, but the step still counts, so the salvo still
    // ends and reloads.
    if (speed > 0.0f && pathPoint(m_aimPosition, centre)) {
        const float flightTime = (centre - m_position).length() / speed;
        // Step 0 fires the middle shell; step k fires the pair k landing gaps behind and ahead of
        // the centre. Example: 5 shells fire 1, then 2, then 2 shells.
        if (m_stepIndex == 0) {
            fireShell(centre, 1.0f, flightTime);
        } else {
            const float offset = 2.0f * kSpread * spacing * float(m_stepIndex);
            Engine::cVector2 landing;
            if (pathPoint(m_aimPosition - offset, landing))
                fireShell(landing, -1.0f, flightTime);
            if (pathPoint(m_aimPosition + offset, landing))
                fireShell(landing, 1.0f, flightTime);
        }
    }
    m_shellTimer = m_stepDelay.at(m_subLevel);
    ++m_stepIndex;
    // m_stepIndex is at least 1 here, so the unsigned subtraction cannot wrap. Example: with 5
    // shells, 2·3−1 ≥ 5 first holds at index 3, after steps 0, 1 and 2; with 1 shell, after step
    // 0.
    if (2 * m_stepIndex - 1 >= shells) {
        m_salvoActive = false;
        // The reload starts only after the last step.
        m_reloadLeft = m_reloadPeriod;
        m_stepIndex = 0;
    }
}

void cKatysha::draw(int layer)
{
    cGun::draw(layer);
    // cTowerBase::draw calls this for layers 0 and 1, and the areas are drawn with each call.
    drawTargetAreas(nullptr);
}

void cKatysha::drawPassPicture()
{
    // The pass picture is the base gun's layer 0 alone, without target areas.
    cGun::draw(0);
}

void cKatysha::addEffects(cEmitterGroups& effects)
{
    cGun::addEffects(effects);
    // The target areas of both of the tower's draw calls.
    drawTargetAreas(&effects);
    drawTargetAreas(&effects);
}

void cKatysha::drawTargetAreas(cEmitterGroups* into)
{
    if (!m_targetArea)
        return;
    // Example: spacing 53 gives scale 1; spacing 10 gives about 0.19.
    const float spacing = m_spacing.at(m_subLevel);
    // A shell's target area is as wide as two shell spacings; the effect's
    // picture is kTargetAreaSize pixels across.
    if (BlazeParticles::IBlazeParticleEmitter* kit = m_targetArea->getKitEmitter())
        kit->SetScale(2.0f * spacing / kTargetAreaSize);
    // Target areas show only while aiming, before the first step fires.
    if (!m_salvoActive || m_stepIndex != 0)
        return;
    // One area per shell, at each landing distance fireStep uses, 2·kSpread·spacing apart.
    // Example: 5 shells give i = −2 … 2.
    const int half = int(getShells() / 2);
    for (int i = -half; i <= half; ++i) {
        Engine::cVector2 point;
        if (!pathPoint(m_aimPosition + 2.0f * kSpread * spacing * float(i), point))
            continue;
        // With groups, the one emitter is queued at each point. Without groups, it is moved to
        // each point in turn and drawn there.
        if (into != nullptr) {
            into->add(m_targetArea.get(), point);
            continue;
        }
        m_targetArea->setOrigin(point);
        m_targetArea->draw(-1);
    }
}

// Defaults are radius 1, damage 100 per second and no weakness. The description may replace the
// speed, the offset and both effect names. The sound started here is stopped by the destructor.
cToxicCloud::cToxicCloud(cTowerBase* tower, const Engine::cXML* element)
    : cGun(tower, element), m_acidRadius(readSubLevelFloats(element, "acid_radius", 1.0f)),
      m_acidDamage(readSubLevelFloats(element, "acid_damage", 100.0f)),
      m_weaknessTime(readSubLevelFloats(element, "weakness_time", 0.0f)),
      m_weaknessBonus(readSubLevelFloats(element, "weakness_damage_bonus", 0.0f)),
      m_cloudEffectName("mage_attack_rain_cloud"),
      m_groundEffectName("mage_attack_rain_cloud_shadow")
{
    if (element != nullptr) {
        shotxml::value(element, "cloud_speed", m_cloudSpeed);
        shotxml::value(element, "cloud_delta", m_cloudOffset);
        shotxml::text(element, "cloud_effect", m_cloudEffectName);
        shotxml::text(element, "ground_effect", m_groundEffectName);
    }
    if (iBulletsBattle* battle = getBulletsBattle()) {
        m_sound = battle->playSound("toxic_cloud", true);
        // The list is sized to the enemies present at construction; hurtEnemiesUnderCloud grows it
        // when the field grows.
        if (const cEnemiesManager* enemies = battle->getEnemies())
            m_underCloud.reserve(enemies->getEnemies().size());
    }
}

cToxicCloud::~cToxicCloud()
{
    if (iBulletsBattle* battle = getBulletsBattle(); battle != nullptr && m_sound != nullptr)
        battle->stopSound(m_sound);
}

void cToxicCloud::hurtEnemiesUnderCloud(float dt)
{
    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    sShotValues values;
    // Without enemies, shot values or hit coefficients, the cloud hurts nothing this frame.
    if (enemies == nullptr || !battle->getShotValues(m_node, m_subLevel, values) ||
        values.hitCoefficients == nullptr)
        return;
    // Room for every enemy of the field at once: the list then grows only
    // when the field does, never step by step as the cloud drifts.
    if (m_underCloud.capacity() < enemies->getEnemies().size())
        m_underCloud.reserve(enemies->getEnemies().size());
    // damageInArea collects into m_underCloud the enemies within the acid radius of the cloud's
    // ground point. Each one then takes damage scaled by its unit's coefficient and by dt.
    // Example: coefficient 0.5, damage 100, dt 0.02 gives 1 per frame.
    enemies->damageInArea(m_cloudPosition.x, m_cloudPosition.y, m_acidRadius.at(m_subLevel),
                          *values.hitCoefficients, m_underCloud);
    for (cEnemyBase* enemy : m_underCloud) {
        const float c = perUnitValue(values.hitCoefficients, enemy->getUnitId());
        enemy->damage(c * m_acidDamage.at(m_subLevel) * dt, cEnemyBase::kPlain, m_tower);
        // Weakness is applied again on every frame that the enemy spends under the cloud.
        enemy->weaken(m_weaknessTime.at(m_subLevel), m_weaknessBonus.at(m_subLevel), kAcidEffect);
    }
}

void cToxicCloud::update(float dt, bool active)
{
    // m_state 1 means no cloud. The next target makes the cloud appear on it, creates any effect
    // that was dropped and switches to 0. In state 0 the cloud drifts towards the target. Losing
    // the target returns to 1, and the effects last kLinger seconds longer.
    if (!active)
        return;
    // Damage comes before the move, at the position the cloud had at the end of the last frame.
    if (m_state == 0)
        hurtEnemiesUnderCloud(dt);
    if (m_target != nullptr) {
        if (m_state == 1) {
            m_cloudPosition = m_target->getPosition();
            m_state = 0;
            if (m_animated)
                m_animated->attack();
            if (!m_cloudEffect)
                m_cloudEffect.reset(makeEmitter(m_cloudEffectName));
            if (!m_groundEffect)
                m_groundEffect.reset(makeEmitter(m_groundEffectName));
            m_linger = kLinger;
        } else {
            Engine::cVector2 step = m_target->getPosition() - m_cloudPosition;
            // The step is cut to this frame's travel. Example: speed 50 and dt 0.02 move the cloud
            // 1 unit, even when the target is closer.
            step.setLength(m_cloudSpeed * dt);
            m_cloudPosition += step;
        }
        turnToTarget(dt);
    } else if (m_state == 0) {
        m_state = 1;
    }
    // m_linger is only set when a cloud forms, so this runs once per lost target. Afterwards the
    // effects are released and the animation goes idle.
    if (m_state == 1 && m_linger > 0.0f) {
        m_linger -= dt;
        if (m_linger <= 0.0f) {
            if (m_animated)
                m_animated->idle();
            m_cloudEffect.reset();
            m_groundEffect.reset();
        }
    }
    // The cloud is shown at m_cloudOffset from the ground point where its shadow sits.
    const Engine::cVector2 cloud = m_cloudPosition + m_cloudOffset;
    if (m_cloudEffect)
        m_cloudEffect->setEmitPosition(&cloud);
    if (m_groundEffect)
        m_groundEffect->setEmitPosition(&m_cloudPosition);
}

void cToxicCloud::draw(int layer)
{
    // The effects are drawn first, and the gun over them.
    if (m_cloudEffect)
        m_cloudEffect->draw(-1);
    if (m_groundEffect)
        m_groundEffect->draw(-1);
    cGun::draw(layer);
}

void cToxicCloud::drawPassPicture()
{
    cGun::draw(0);
}

void cToxicCloud::addEffects(cEmitterGroups& effects)
{
    // The cloud and its shadow of both of the tower's draw calls.
    for (int layer = 0; layer < 2; ++layer) {
        effects.add(m_cloudEffect.get());
        effects.add(m_groundEffect.get());
    }
    cGun::addEffects(effects);
}
