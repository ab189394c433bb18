/*
 * Carries one enemy's life on the field. loadParameters reads its parameters and animations from
 * the unit XML, and the enemy then walks its path, shoots towers or the castle, takes slows,
 * weakness, damage over time and death timers, and pays its reward through the battle when it
 * dies. update runs the timed statuses, then the tower attack or movement, then picks the
 * animation state and returns whether the enemy stays. damage and killNow both end in die, which
 * stops the emitters, releases the troops and pays out. Changes of path or speed go to the
 * manager's place list through refreshPlace.
 */
#include "game/units/EnemyBase.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/AppSettings.h"
#include "common/gfxIsometryAnimation.h"
#include "common/gfxRenderer.h"
#include "game/ExplodingManager.h"
#include "game/bullets/BulletsBattle.h"
#include "game/path/SplinePath.h"
#include "game/units/AnimationPrototypes.h"
#include "game/units/EnemiesManager.h"
#include "game/units/EnemyBattle.h"
#include "game/units/UnitsCatalogue.h"
#include "math/Random.h"
#include "system/ValueLists.h"
#include "ui/guiButtonParticles.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// Child names of the base element in animation slot order; the state values of update index the
// same slots.
const char* const kAnimationNames[] = {"idle", "attack", "death"};

template <typename T> void readAttribute(const Engine::cXML& node, const char* name, T& out)
{
    fromWString(out, node.getAttribute(name));
}

// Gives no emitter without a name or without the global exploding manager; callers keep the null
// result, so a missing effect just draws nothing.
cEmitter* makeEmitter(const std::string& name, const Engine::cVector2& at)
{
    if (name.empty() || g_explodingManager == nullptr)
        return nullptr;
    return g_explodingManager->createEmitter(name, &at);
}

// Read from the settings on the first call and kept from then on.
float flyingShadowDelta()
{
    static const float delta = getAppSettingFloat("flying_enemies_shadow_delta", 0.0f);
    return delta;
}

// Units whose attack animation at the castle loops by restarting it.
bool loopsCastleAttack(int unitId)
{
    return unitId == 6 || unitId == 8;
}

} // namespace

// Shared by all enemies; each fire hit adds to it and the dev message prints it.
float cEnemyBase::s_fireDamageTotal = 0.0f;

// A unit id outside the catalogue leaves the record null.
cEnemyBase::cEnemyBase(tUnitId unitId, cEnemiesManager* manager)
    : m_unitId(unitId), m_kind(::getUnitKind(unitId)),
      m_record(isValidUnitId(unitId) ? &getUnitRecord(unitId) : nullptr), m_manager(manager)
{
}

cEnemyBase::~cEnemyBase() = default;

float cEnemyBase::getRadius() const
{
    return getRecord().selfRadius;
}

// Does nothing for a null unit element. Money, speed and health belong to this enemy, but the
// timing, track, radius, colour, score, cannon and effect keys go into the record shared by every
// enemy of the unit, so each newly loaded enemy writes them for all.
void cEnemyBase::loadParameters(const Engine::cXML* unit, uint32_t argb,
                                cAnimationPrototypes* prototypes)
{
    if (unit == nullptr)
        return;
    readAttribute(*unit, "money", m_money);
    readAttribute(*unit, "speed", m_speed);
    readAttribute(*unit, "health", m_health);
    // Max health starts at the loaded health; applyWaveFactors scales both.
    m_maxHealth = m_health;

    sUnitRecord& record = getUnitRecord(m_unitId);
    readAttribute(*unit, "damage_to_base", record.damageToBase);
    readAttribute(*unit, "attack_time", record.attackTime);
    readAttribute(*unit, "health_delta", record.healthDelta);
    readAttribute(*unit, "track_delta", record.trackDelta);
    readAttribute(*unit, "track_name", record.trackName);
    readAttribute(*unit, "self_radius", record.selfRadius);
    readAttribute(*unit, "length_attack", record.lengthAttack);
    // Without a freeze_color key the record keeps its colour.
    Engine::cColor freeze(record.freezeColor);
    if (!unit->getAttribute("freeze_color").empty()) {
        // Six digits leave alpha 0, eight give it.
        freeze = Engine::cColor(0u);
        fromWString(freeze, unit->getAttribute("freeze_color"));
        record.freezeColor = freeze.getArgb();
    }
    // Scores are read only while the record has none or starts with -1, so the first enemy whose
    // scores key is not empty sets them.
    if (record.scores.empty() || record.scores.front() == -1.0f) {
        std::vector<float> scores;
        parseFloatVector(scores, unit->getAttribute("scores"));
        if (!scores.empty())
            record.scores = std::move(scores);
    }

    Engine::cXML* base = nullptr;
    // Each animation whose child exists is built from the prototype for that child, or from the
    // XML when there are no prototypes, and tinted with the enemy colour. Slots without a child
    // stay empty and draw nothing. The walk animation starts at once.
    if (unit->getChild("base", base)) {
        for (size_t slot = 0; slot < m_animations.size(); ++slot) {
            Engine::cXML* child = nullptr;
            if (!base->getChild(kAnimationNames[slot], child))
                continue;
            if (prototypes != nullptr)
                m_animations[slot].emplace(prototypes->get(child));
            else
                m_animations[slot].emplace(child);
            m_animations[slot]->setColor(argb);
        }
        m_state = kWalk;
        restartAnimation(animationOf(kWalk));
    }
    Engine::cXML* cannon = nullptr;
    const bool hasCannon = unit->getChild("cannon", cannon);
    if (hasCannon) {
        readAttribute(*cannon, "bullet_name", record.bulletName);
        readAttribute(*cannon, "pre_shoot", record.preShoot);
    }
    m_ownColor = argb;

    // shoot_period defaults to 1, so every enemy of the unit shoots. With 3, only counter values
    // 0, 3, 6 and so on get a tower attack, and 0 turns it off.
    unsigned shootPeriod = 1;
    readAttribute(*unit, "shoot_period", shootPeriod);
    const unsigned counter = takeShootCounter(m_unitId);
    const bool shooter = shootPeriod != 0 && counter % shootPeriod == 0;

    m_troopCarrier.load(*unit, argb);
    // An enemy that is not a shooter but has a cannon still fires at the castle with the record's
    // bullet; only shooters get their own tower attack state.
    if (shooter && hasCannon) {
        m_towerAttack.emplace();
        m_towerAttack->load(*cannon);
    }
    Engine::cXML* effect = nullptr;
    if (unit->getChild("effect_back", effect))
        readAttribute(*effect, "name", record.effectBack);
    if (unit->getChild("effect_front", effect))
        readAttribute(*effect, "name", record.effectFront);

    // Each axis gets an offset between -deviation and deviation. With the default 10 and draws r1
    // = 4, r2 = 17 the offset is (6, -7). It is added to every path point, so enemies on one path
    // spread side by side.
    float deviation = 10.0f;
    readAttribute(*unit, "path_deviation", deviation);
    const float r1 = Engine::randomFloat(0.0f, 2.0f * deviation);
    const float r2 = Engine::randomFloat(0.0f, 2.0f * deviation);
    m_deviation = Engine::cVector2(deviation - r1, deviation - r2);
}

// Passes on only when m_noted is set and there is a manager.
void cEnemyBase::passOnPathOrSpeed() const
{
    if (m_noted && m_manager != nullptr)
        m_manager->refreshPlace(*this);
}

// Scales health, money and attack by the wave; the speed change is passed on so that the manager's
// range queries see it.
void cEnemyBase::applyWaveFactors(const sWaveFactors& factors)
{
    m_speed *= factors.factorSpeedMove;
    passOnPathOrSpeed();
    m_health = factors.factorHealth * m_health;
    m_maxHealth = m_health;
    m_boss = factors.boss;
    m_scoreFactor = factors.factorScore;
    // Rounded to the nearest value: 7 money with factor 1.5 gives int(10.5 + 0.5) = 11.
    const int money = int(float(m_money) * factors.factorMoney + 0.5f);
    // A factor below 1 never lowers the reward.
    if (money >= int(m_money))
        m_money = unsigned(money);
    m_troopCarrier.factors = factors;
    // Factor 2 halves the default 20 second period to 10; the power factor goes with every shot
    // fired at a tower.
    if (m_towerAttack.has_value()) {
        // A rate of 0 or less would stop the attack: the period stays.
        if (factors.factorSpeedAttack > 0.0f)
            m_towerAttack->period /= factors.factorSpeedAttack;
        m_towerAttack->powerFactor = factors.factorHitPower;
    }
}

// False without a path or when the path gives no point at that progress; move reads a false answer
// for the point ahead as arrival at the castle.
bool cEnemyBase::pathPoint(float progress, Engine::cVector2& out) const
{
    return m_path != nullptr && m_path->getPoint(progress, out);
}

// Starts at the path's first sample, then a zero-step update sets position, heading and animation
// before the first draw. Emitters are made only when the enemy has none yet.
void cEnemyBase::setPath(const cPath* path, float startProgress)
{
    m_path = path;
    m_progress = startProgress;
    m_lastTrackProgress = startProgress;
    if (path != nullptr) {
        path->getSample(0, m_position);
        update(0.0f);
    }
    // Comes before the null check so that clearing the path is passed on too.
    passOnPathOrSpeed();
    if (path == nullptr)
        return;
    const sUnitRecord& record = getRecord();
    if (m_frontEmitter == nullptr)
        m_frontEmitter.reset(makeEmitter(record.effectFront, m_position));
    if (m_backEmitter == nullptr)
        m_backEmitter.reset(makeEmitter(record.effectBack, m_position));
}

// Returns kNoPath without a path, kRemove once a dead enemy's animation has ended and it carries
// no troops, and kKeep otherwise. Statuses tick first, then the tower attack or movement, then the
// animation state.
int cEnemyBase::update(float dt)
{
    if (m_deathTimer) {
        sTimedStatus& timer = *m_deathTimer;
        if (timer.countDown.update(dt)) {
            m_deathTimer.reset();
            killNow();
        } else {
            // The death timer drains health linearly: 100 health with a 4 s timer is 3 * 100 / 4 =
            // 75 after 1 s.
            m_health = timer.countDown.m_remaining * timer.value / timer.countDown.m_period;
        }
    }
    if (m_path == nullptr) {
        Engine::debugPrint("(EE) Incorrect enemy (type %d) path!", int(m_unitId));
        return kNoPath;
    }
    const sUnitRecord& record = getRecord();
    if (m_weakness && m_weakness->countDown.update(dt)) {
        m_weakness.reset();
        replaceFrontEmitter(record.effectFront);
    }
    if (m_damageOverTime) {
        damage(m_damageOverTime->value * dt, kPlain, nullptr);
        if (m_damageOverTime->countDown.update(dt)) {
            m_damageOverTime.reset();
            replaceFrontEmitter(record.effectFront);
        }
    }
    if (m_manager != nullptr)
        m_troopCarrier.update(dt, *m_manager);
    // A slow of value 0 is a full stop: while it runs, a living enemy skips attack, movement and
    // animation for the step.
    if (m_slow) {
        if (m_slow->countDown.update(dt)) {
            m_slow.reset();
            // The end of a slow restores both of the unit's own effects, which slowDown may have
            // replaced.
            replaceFrontEmitter(record.effectFront);
            replaceBackEmitter(record.effectBack);
        } else if (m_slow->value == 0.0f && m_health > 0.0f) {
            return kKeep;
        }
    }
    // Dead enemies neither move nor shoot; only their animation goes on.
    if (m_health > 0.0f) {
        if (m_towerAttack.has_value()) {
            m_towerAttack->shooterPosition = m_position;
            m_shootingAtTower =
                !m_towerAttack->update(dt, m_manager != nullptr ? m_manager->getBattle() : nullptr);
        } else {
            m_shootingAtTower = false;
        }
        if (!m_shootingAtTower)
            move(dt);
        updateTracks();
    }

    uint8_t state = kWalk;
    if (m_health <= 0.0f) {
        state = kDeath;
    } else if (m_shootingAtTower) {
        state = kAttack;
        // Faces the target tower while aiming and recovering.
        m_heading = m_towerAttack->angle;
    } else if (m_castleAttack) {
        // For units whose castle attack loops, the attack animation is restarted here once it has
        // stopped.
        if (needsAttackLoop())
            restartAnimation(animationOf(kAttack));
        state = kAttack;
    }
    // Restarts only on a change of state, so a walking enemy's animation keeps its frame from step
    // to step.
    if (state != m_state) {
        m_state = state;
        restartAnimation(currentAnimation());
    }
    gfxIsometryAnimation* animation = currentAnimation();
    if (animation != nullptr)
        animation->update(dt);

    const bool animationDone = animation == nullptr || !animation->isPlaying();
    // A dead enemy stays while its troop carrier still reports troops left.
    if (m_health <= 0.0f && animationDone && !m_troopCarrier.hasTroopsLeft())
        return kRemove;
    return kKeep;
}

// Progress grows by speed * dt * slow * the manager's speed factor: speed 2, dt 0.5, slow 0.5 and
// factor 1 give 0.5 samples.
void cEnemyBase::move(float dt)
{
    const sUnitRecord& record = getRecord();
    if (!m_castleAttack) {
        const float factor = m_manager != nullptr ? m_manager->getSpeedFactor() : 1.0f;
        m_progress += m_speed * dt * getSlowCoefficient() * factor;
        Engine::cVector2 ahead;
        // Progress below 0 is held at the path's start.
        if (m_progress < 0.0f) {
            m_progress = 0.0f;
        } else if (pathPoint(m_progress + record.lengthAttack, ahead)) {
            moveEmitters();
        } else {
            m_progress = std::max(0.0f, float(pathSampleCount() - 1) - record.lengthAttack);
            m_castleAttack.emplace();
            m_castleAttack->init(record.attackTime);
        }
    }
    Engine::cVector2 point;
    if (pathPoint(m_progress, point))
        m_position = point + m_deviation;
    if (!m_castleAttack)
        return;

    sCountDown& attack = *m_castleAttack;
    // Elapsed time before and after the tick. The castle shot fires in the step whose elapsed span
    // crosses preShoot, so with attack time 2 and preShoot 0.5 it fires once per cycle, about 0.5
    // s in.
    const float before = attack.m_period - std::max(attack.m_remaining, 0.0f);
    const bool ranOut = attack.update(dt);
    const float after = attack.m_period - std::max(attack.m_remaining, 0.0f);
    if (before < record.preShoot && record.preShoot < after)
        fireAtCastle();
    // After each cycle the countdown restarts. The attack animation restarts too, except for a
    // looping unit whose attack animation has already stopped; update restarts that one itself.
    if (ranOut) {
        attack.restart();
        const bool looped = loopsCastleAttack(m_unitId) && m_state == kAttack &&
                            m_animations[kAttack].has_value() &&
                            !m_animations[kAttack]->isPlaying();
        if (!looped)
            restartAnimation(animationOf(kAttack));
    }
}

// Needs a bullet name in the record and a battle; the damage is the record's damageToBase.
void cEnemyBase::fireAtCastle()
{
    const sUnitRecord& record = getRecord();
    if (record.bulletName.empty() || m_manager == nullptr || m_manager->getBattle() == nullptr)
        return;
    m_manager->getBattle()->fireAtCastle(record.bulletName, m_position, record.damageToBase);
}

// Leaves a footprint each time progress has moved more than trackDelta since the last one: with
// trackDelta 3 and the last footprint at 10, the next comes at 13.5 but not at 13.
void cEnemyBase::updateTracks()
{
    const sUnitRecord& record = getRecord();
    if (std::abs(m_lastTrackProgress - m_progress) > record.trackDelta &&
        !record.trackName.empty()) {
        m_lastTrackProgress = m_progress;
        if (m_manager != nullptr && m_manager->getBattle() != nullptr)
            m_manager->getBattle()->addFootprint(m_position, m_heading, record.trackName);
    }
    // The heading follows the path at the whole sample below the progress; while the enemy shoots
    // at a tower, update sets it to the attack angle instead.
    if (!m_shootingAtTower && m_path != nullptr)
        m_heading = m_path->getDirection(unsigned(m_progress));
}

bool cEnemyBase::needsAttackLoop() const
{
    return m_state == kAttack && m_animations[kAttack].has_value() &&
           !m_animations[kAttack]->isPlaying() && loopsCastleAttack(m_unitId);
}

// Null for a state past the slots, or for a slot the XML gave no animation.
gfxIsometryAnimation* cEnemyBase::animationOf(uint8_t state) const
{
    if (state >= m_animations.size() || !m_animations[state])
        return nullptr;
    return &*m_animations[state];
}

gfxIsometryAnimation* cEnemyBase::currentAnimation() const
{
    return animationOf(m_state);
}

void cEnemyBase::restartAnimation(gfxIsometryAnimation* animation)
{
    if (animation == nullptr)
        return;
    animation->setFrame(0);
    animation->setPlaying(true);
}

void cEnemyBase::replaceFrontEmitter(const std::string& name)
{
    m_frontEmitter.reset(makeEmitter(name, m_position));
}

void cEnemyBase::replaceBackEmitter(const std::string& name)
{
    m_backEmitter.reset(makeEmitter(name, m_position));
}

void cEnemyBase::moveEmitters()
{
    // They were made at a field position: they go on emitting at the unit's,
    // and what they emitted stays where it was born.
    if (m_frontEmitter != nullptr)
        m_frontEmitter->setEmitPosition(&m_position);
    if (m_backEmitter != nullptr) {
        m_backEmitter->setEmitPosition(&m_position);
        // The trail behind the unit points where it walks.
        m_backEmitter->setAngle(m_heading);
    }
}

// Without a current animation nothing is drawn, not even a shadow.
void cEnemyBase::draw()
{
    gfxIsometryAnimation* animation = currentAnimation();
    if (animation == nullptr)
        return;
    animation->draw(m_position.x, m_position.y, m_heading, 1.0f, 1.0f);
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (renderer == nullptr)
        return;
    float shadow = 0.0f;
    // A dying flyer's shadow shrinks as its death animation plays: with 10 frames at frame 4 it is
    // 6/10 of the delta.
    if (m_kind == kUnitAir) {
        shadow = flyingShadowDelta();
        const int frames = animation->getFrameCount();
        if (m_health <= 0.0f && frames > 0)
            shadow = shadow * float(frames - animation->getFrame()) / float(frames);
    }
    renderer->addShadow(shadow);
}

// Ignored when the enemy is dead, not alive, or the amount is 0. The tower bonus, the manager's
// damage factor and the weakness all apply before experience is credited, so the tower gains the
// final amount: 10 with factor 1.5 and weakness 2 gives 30 before any bonus.
void cEnemyBase::damage(float amount, int damageKind, cTowerBase* tower)
{
    if (m_health <= 0.0f || amount == 0.0f || !isAlive())
        return;
    showHitEffect(damageKind);
    iEnemyBattle* battle = m_manager != nullptr ? m_manager->getBattle() : nullptr;
    if (battle != nullptr && tower != nullptr)
        amount = battle->applyDamageBonus(amount, tower);
    if (m_manager != nullptr)
        amount *= m_manager->getDamageFactor();
    amount *= getWeaknessMultiplier();
    if (battle != nullptr && tower != nullptr)
        battle->addTowerExperience(tower, amount);
    if (damageKind == kFire) {
        s_fireDamageTotal += amount;
        devMessage("DAMAGE %f, total fire damage %f", double(amount), double(s_fireDamageTotal));
    }
    m_health -= amount;
    // Only a hit that brings health to 0 or below kills; the checks at the top keep a dead enemy
    // from dying twice.
    if (m_health > 0.0f)
        return;
    // The battle counts fire kills of unit 0 on their own.
    if (damageKind == kFire && m_unitId == 0 && battle != nullptr)
        battle->countGoblinKilledByFire();
    die(tower);
}

// Hit effects land at a random offset of up to 5 on each axis, named by the unit kind.
void cEnemyBase::showHitEffect(int damageKind)
{
    if (g_explodingManager == nullptr)
        return;
    if (damageKind == kHit) {
        static const char* const byKind[] = {"hit_soldier", "hit_tecnics", "hit_air"};
        const float r1 = Engine::randomFloat(0.0f, 10.0f);
        const float r2 = Engine::randomFloat(0.0f, 10.0f);
        const Engine::cVector2 at = m_position + Engine::cVector2(5.0f - r1, 5.0f - r2);
        if (m_kind >= kUnitSoldier && m_kind <= kUnitAir)
            g_explodingManager->addEmitter(byKind[m_kind], &at);
    } else if (damageKind == kRainCloud) {
        g_explodingManager->addEmitter("mage_attack_rain_cloud_hit", &m_position);
    }
}

// Zero seconds or coefficient 1 do nothing. A slow still running is replaced only by one at least
// as strong (coefficient lower or equal), which also restarts its time. The effects change only
// when the slow is new.
void cEnemyBase::slowDown(float coefficient, float seconds, const std::string& frontEffect,
                          const std::string& backEffect)
{
    if (seconds == 0.0f || coefficient == 1.0f)
        return;
    const bool created = !m_slow;
    if (created) {
        m_slow.emplace();
    } else if (m_slow->countDown.m_remaining > 0.0f && coefficient > m_slow->value) {
        // A weaker slow never replaces a stronger one that still runs.
        return;
    }
    m_slow->value = coefficient;
    m_slow->countDown.init(seconds);
    m_slow->countDown.restart();
    if (!created)
        return;
    if (!frontEffect.empty())
        replaceFrontEmitter(frontEffect);
    if (!backEffect.empty())
        replaceBackEmitter(backEffect);
}

// Keeps whichever remaining time is longer: a 3 s weaken during one with 5 s left changes nothing,
// not even the multiplier.
void cEnemyBase::weaken(float seconds, float multiplier, const std::string& effectName)
{
    if (seconds == 0.0f)
        return;
    const bool created = !m_weakness;
    if (created)
        m_weakness.emplace();
    if (seconds > m_weakness->countDown.m_remaining) {
        m_weakness->countDown.init(seconds);
        m_weakness->countDown.restart();
        m_weakness->value = multiplier;
    }
    if (created)
        replaceFrontEmitter(effectName);
}

// A new call replaces the rate and restarts the time of a damage over time already running; the
// two do not add up.
void cEnemyBase::addDamageOverTime(float seconds, float damagePerSecond,
                                   const std::string& effectName)
{
    if (seconds == 0.0f || damagePerSecond == 0.0f)
        return;
    const bool created = !m_damageOverTime;
    if (created)
        m_damageOverTime.emplace();
    m_damageOverTime->value = damagePerSecond;
    m_damageOverTime->countDown.init(seconds);
    m_damageOverTime->countDown.restart();
    if (created)
        replaceFrontEmitter(effectName);
}

// Zero seconds kills at once; otherwise the current health drains to 0 over the time in update,
// and killNow runs at the end.
void cEnemyBase::setDeathTimer(float seconds)
{
    if (seconds == 0.0f) {
        killNow();
        return;
    }
    m_deathTimer.emplace();
    m_deathTimer->value = m_health;
    m_deathTimer->countDown.init(seconds);
    m_deathTimer->countDown.restart();
}

// Troops still carried count as kills too: a carrier with 3 troops calls onEnemyKilled 3 times,
// and die calls it once more.
void cEnemyBase::killNow()
{
    // The state check alone would let an enemy that died this frame (its
    // death animation not chosen yet) pay its reward twice.
    if (m_state == kDeath || !isAlive())
        return;
    iEnemyBattle* battle = m_manager != nullptr ? m_manager->getBattle() : nullptr;
    if (m_troopCarrier.hasTroopsLeft()) {
        if (battle != nullptr)
            for (int troop = 0; troop < m_troopCarrier.count; ++troop)
                battle->onEnemyKilled();
        m_troopCarrier.count = 0;
    }
    die(nullptr);
}

// Without a battle the enemy still dies, with no sound, reward or count.
void cEnemyBase::die(cTowerBase* /*tower*/)
{
    m_health = 0.0f;
    // A death timer still running would raise the health of the dead again.
    m_deathTimer.reset();
    m_frontEmitter.reset();
    m_backEmitter.reset();
    // The troops are released at the current progress, with path id -1 when there is no path.
    m_troopCarrier.release(m_path != nullptr ? m_path->getId() : -1, m_progress);
    iEnemyBattle* battle = m_manager != nullptr ? m_manager->getBattle() : nullptr;
    if (battle == nullptr)
        return;
    battle->playSound(m_kind == kUnitSoldier ? "small_enemies" : "large_enemies");
    // The money bonus of towers leaves the reward as it is.
    const float score = getRecord().getScore(m_boss) * m_scoreFactor;
    // The score is the record's score for this boss value times the wave's score factor.
    battle->payReward(score, int(m_money), m_position);
    battle->onEnemyKilled();
}

void cEnemyBase::setColor(uint32_t argb)
{
    for (auto& animation : m_animations)
        if (animation)
            animation->setColor(argb);
}

float cEnemyBase::getSlowCoefficient() const
{
    return m_slow ? m_slow->value : 1.0f;
}

float cEnemyBase::getWeaknessMultiplier() const
{
    return m_weakness ? m_weakness->value : 1.0f;
}

// Only a walking enemy is moved ahead in the prediction; one shooting a tower or attacking the
// castle keeps its progress. Speed 2 over 1.5 s with no slow and factor 1 predicts 3 samples
// ahead.
Engine::cVector2 cEnemyBase::predictPosition(float seconds) const
{
    float progress = m_progress;
    if (!m_shootingAtTower && !m_castleAttack) {
        const float factor = m_manager != nullptr ? m_manager->getSpeedFactor() : 1.0f;
        progress += m_speed * seconds * getSlowCoefficient() * factor;
    }
    // Off the path's end the current position stands in for the path point.
    Engine::cVector2 point = m_position;
    pathPoint(progress, point);
    return point + m_deviation;
}
