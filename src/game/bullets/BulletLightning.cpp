// The chain lightning: it strikes its first target, then every interval
// jumps to the enemy nearest to its optimal jump length, until its charges
// are spent or no enemy qualifies, and lingers a moment before it goes.
#include "Platform.h"
#include "common/gfxAnimation2.h"
#include "game/ExplodingManager.h"
#include "game/bullets/Attributes.h"
#include "game/bullets/BulletKinds.h"
#include "game/units/EnemyBase.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

namespace
{
// Reads one picture of the lightning. If the description or the child element is missing, it warns
// and returns null. The animation is set playing here, so every segment copied from it starts out
// animated.
std::unique_ptr<gfxAnimation2> readTemplate(const Engine::cXML* description, const char* child)
{
    const Engine::cXML* element = nullptr;
    if (description == nullptr || !description->getChild(child, element)) {
        Engine::debugPrint("(WW) A lightning description lacks its \"%s\" picture", child);
        return nullptr;
    }
    auto animation = std::make_unique<gfxAnimation2>(element);
    animation->setPlaying(true);
    return animation;
}

// With no target, the end point is the start point, so the base projectile gets a flight of zero
// length.
Engine::cVector2 positionOf(const iTarget* target, const Engine::cVector2& fallback)
{
    return target != nullptr ? target->getPosition() : fallback;
}
} // namespace

// The lightning does not strike in the constructor. The first strike waits for the first update,
// so m_firstTarget keeps the enemy that the base constructor took. Chain point 0 is the start
// point, so chain point i+1, hit-list entry i and segment i always describe the same jump. The
// "charges" text is read per level. For example, "2 3 5" at level 1 gives 3 charges, and level 4
// also gives 3 because the level is taken modulo 3. The jump interval is 1.0 unless
// "time_to_next_target" is given.
cBulletLightning::cBulletLightning(const Engine::cXML* description, const Engine::cVector2& from,
                                   unsigned level, const cNode* node, iTarget* target)
    : cBulletBase(description, from, positionOf(target, from), level, node, target)
{
    m_big = readTemplate(description, "lightning");
    m_small = readTemplate(description, "small_lightning");
    if (description != nullptr) {
        shotxml::value(description, "max_distance", m_maxDistance);
        shotxml::value(description, "optimal_distance", m_optimalDistance);
        shotxml::value(description, "end_time", m_endTime);
    }
    std::string charges;
    if (description != nullptr && shotxml::text(description, "charges", charges))
        m_chargesLeft = int(sLevelTriple::read(description, "charges").at(level));
    float interval = 1.0f;
    if (description != nullptr)
        shotxml::value(description, "time_to_next_target", interval);
    m_nextTarget.init(interval);
    m_nextTarget.restart();
    m_chainPoints.push_back(from);
    if (g_explodingManager != nullptr)
        m_nodeEmitters.emplace_back(g_explodingManager->createEmitterById(m_endEffect, &from));
    m_firstTarget = m_enemy;
}

cBulletLightning::~cBulletLightning() = default;

int cBulletLightning::drawnWidth(const gfxAnimation2& animation)
{
    return animation.drawnWidth();
}

// A null enemy ends the chain by setting the charges to zero. Otherwise the enemy becomes the
// target and the aim point, and one chain point, one hit-list entry and one segment are added. A
// jump longer than the small picture's drawn width uses the big picture. For example, with a width
// of 40 and a jump of (30, 40), the squared length 2500 is above 1600, so the big picture is used.
// A null segment is stored when there is no picture, so the indices stay aligned. Every strike
// spends one charge, the first one included.
void cBulletLightning::addTarget(cEnemyBase* enemy)
{
    if (enemy == nullptr) {
        m_chargesLeft = 0;
        return;
    }
    setTarget(enemy);
    const Engine::cVector2 point = enemy->getPosition();
    m_targetPoint = point;
    const Engine::cVector2 previous = m_chainPoints.back();
    m_chainPoints.push_back(point);
    m_hitList.push_back(enemy);

    const float limit = m_small ? float(drawnWidth(*m_small)) : 0.0f;
    const Engine::cVector2 step = point - previous;
    const gfxAnimation2* source =
        step.x * step.x + step.y * step.y > limit * limit ? m_big.get() : m_small.get();
    if (source != nullptr) {
        auto segment = std::make_unique<gfxAnimation2>(*source);
        segment->setFrame(0);
        segment->setTime(0.0f);
        segment->setPlaying(true);
        m_segments.push_back(std::move(segment));
    } else {
        m_segments.push_back(nullptr);
    }
    if (g_explodingManager != nullptr)
        m_nodeEmitters.emplace_back(g_explodingManager->createEmitterById(m_endEffect, &point));

    // Only the first strike earns the tower experience.
    iBulletsBattle* battle = getBulletsBattle();
    cTowerBase* shooter = getShooter();
    const bool shareNothing = battle != nullptr && shooter != nullptr && m_hitList.size() >= 2;
    if (shareNothing)
        battle->setExperienceFactor(shooter, 0.0f);
    hitTarget();
    if (shareNothing)
        battle->setExperienceFactor(shooter, 1.0f);
    --m_chargesLeft;
}

// The countdown restarts first, so the next jump waits a full interval. Candidates are the enemies
// that damageInArea finds within m_maxDistance of the last chain point. Enemies already struck are
// skipped. The winner is the one whose distance is closest to m_optimalDistance, and it must miss
// by strictly less than m_maxDistance. For example, with optimal 50, an enemy at 30 misses by 20
// and one at 65 misses by 15, so the enemy at 65 is chosen.
void cBulletLightning::findNextTarget()
{
    m_nextTarget.restart();
    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    sShotValues values;
    if (enemies == nullptr || !readShotValues(values) || values.hitCoefficients == nullptr) {
        addTarget(nullptr);
        return;
    }
    const Engine::cVector2 last = m_chainPoints.back();
    tEnemyList& candidates = candidateList();
    enemies->damageInArea(last.x, last.y, m_maxDistance, *values.hitCoefficients, candidates);
    cEnemyBase* best = nullptr;
    float bestMiss = m_maxDistance;
    for (cEnemyBase* candidate : candidates) {
        if (std::find(m_hitList.begin(), m_hitList.end(), candidate) != m_hitList.end())
            continue;
        const float miss =
            std::fabs(m_optimalDistance - (candidate->getPosition() - last).length());
        if (miss < bestMiss) {
            bestMiss = miss;
            best = candidate;
        }
    }
    addTarget(best);
}

// With no enemies manager, the lightning finishes at once. On the first update it strikes
// m_firstTarget, or ends the chain if that enemy is dead.
bool cBulletLightning::update(float dt)
{
    iBulletsBattle* battle = getBulletsBattle();
    cEnemiesManager* enemies = battle != nullptr ? battle->getEnemies() : nullptr;
    if (enemies == nullptr)
        return true;
    if (m_hitList.empty())
        addTarget(enemies->isEnemyAlive(m_firstTarget) ? m_firstTarget : nullptr);
    // Chain points follow their enemies while they live. A dead enemy's entry is set to null, and
    // its point stays where the enemy was last seen.
    for (size_t i = 0; i < m_hitList.size(); ++i) {
        if (m_hitList[i] == nullptr)
            continue;
        if (enemies->isEnemyAlive(m_hitList[i]))
            m_chainPoints[i + 1] = m_hitList[i]->getPosition();
        else
            m_hitList[i] = nullptr;
    }
    for (auto& segment : m_segments)
        if (segment)
            segment->update(dt);
    // The lightning reports unfinished as long as charges remain. After they are spent, m_endTime
    // counts down. With the default of 0, it finishes on the same update in which the charges run
    // out.
    if (m_chargesLeft > 0) {
        if (m_nextTarget.update(dt))
            findNextTarget();
        if (m_chargesLeft > 0)
            return false;
    }
    m_endTime -= dt;
    return m_endTime <= 0.0f;
}

// Each segment starts at its chain point, turns to the angle of the jump and stretches
// horizontally by the jump's length over its width. For example, a jump of 100 with a picture 40
// wide gives a scale of 2.5. Emitters are moved to their chain point on every draw, so they follow
// moving enemies.
void cBulletLightning::draw()
{
    for (size_t i = 0; i < m_segments.size() && i + 1 < m_chainPoints.size(); ++i) {
        gfxAnimation2* segment = m_segments[i].get();
        if (segment == nullptr)
            continue;
        const int width = drawnWidth(*segment);
        // A picture without width cannot be stretched over the jump.
        if (width <= 0)
            continue;
        const Engine::cVector2 step = m_chainPoints[i + 1] - m_chainPoints[i];
        segment->draw(m_chainPoints[i].x, m_chainPoints[i].y, step.angle(),
                      step.length() / float(width), 1.0f);
    }
    for (size_t i = 0; i < m_nodeEmitters.size() && i < m_chainPoints.size(); ++i) {
        if (!m_nodeEmitters[i])
            continue;
        m_nodeEmitters[i]->setEmitPosition(&m_chainPoints[i]);
        m_nodeEmitters[i]->draw(-1);
    }
}
