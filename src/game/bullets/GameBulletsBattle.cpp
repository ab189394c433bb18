/*
 * Answers the battle's questions by forwarding to the game's enemies, projectiles and towers
 * managers, the world's castle, the tower-hierarchy nodes, and the global game state and sound
 * manager; when one of these is absent, each answer falls back to null, false, zero or no action.
 * Four mutable buffers (explode units, explosion table, live towers, gun aim) are reused by every
 * call, so the pointers a shot's values hold into them stay valid only until the next
 * getShotValues call. getLiveTower reads the list the last getLiveTowerCount built, so the count
 * must be asked first. setExperienceFactor records one tower and its share, and experienceShare
 * reports that share for that tower only.
 */
#include "game/bullets/GameBulletsBattle.h"

#include "common/GameObjects.h"
#include "game/Game.h"
#include "game/castle/Castle.h"
#include "game/level/World.h"
#include "game/towers/Gun.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerBonuses.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "missionselector/WorldTypes.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"

// The world type's effects postfix is copied once here, so it stays fixed for this object's life.
cGameBulletsBattle::cGameBulletsBattle(cGame& game)
    : m_game(game), m_postfix(getCurrentWorldType().effectsPostfix)
{
    // Room for one value per unit id, so refilling the explode list for each shot does not
    // allocate in the usual case.
    m_explodeUnits.reserve(cNode::kUnitIds);
    m_aim.weights.reserve(cNode::kUnitIds);
}

cGameBulletsBattle::~cGameBulletsBattle() = default;

// A null tower never matches, and m_shareTower is null whenever the factor is 1, so every tower
// gets 1 outside a shot.
float cGameBulletsBattle::experienceShare(const cTowerBase* tower) const
{
    return tower != nullptr && tower == m_shareTower ? m_share : 1.0f;
}

cEnemiesManager* cGameBulletsBattle::getEnemies() const
{
    return m_game.getEnemiesManager();
}

cBulletsManager* cGameBulletsBattle::getBullets() const
{
    return m_game.getBulletsManager();
}

// The level indexes each per-level array of the node. The hit and slow tables point into the node
// itself, while the explode and explosion lists point into this object's buffers, which the next
// call overwrites.
bool cGameBulletsBattle::getShotValues(const cNode* node, unsigned level, sShotValues& out) const
{
    if (node == nullptr)
        return false;
    const int s = static_cast<int>(level);
    out.attackRadius = node->m_attackRadius[s];
    out.slow = node->m_slow[s];
    out.slowTime = node->m_slowTime[s];
    out.slowProbability = node->m_slowProbability[s];
    out.critChance = node->m_critChance[s];
    out.critKoef = node->m_critFactor[s];
    out.dotDamage = node->m_dotDamage[s];
    out.dotTime = node->m_dotTime[s];
    out.killChance = node->m_killChance[s];
    out.explodeChance = node->m_explodeChance[s];
    out.explodeDamage = node->m_explodeDamage[s];
    out.hitCoefficients = &node->getHitTable(s).values();
    out.slowPerUnit = &node->m_slowUnits.values();
    m_explodeUnits.clear();
    // The node keeps the per-unit explode flags as unsigned values, and the shot reads floats: for
    // example, a flag of 1 becomes 1.0f.
    for (const unsigned flag : node->m_explodeUnits.values())
        m_explodeUnits.push_back(float(flag));
    out.explodeChancePerUnit = &m_explodeUnits;
    node->getExplosionTable(s, m_explosion);
    out.explosionCoefficients = &m_explosion.values();
    return true;
}

const cNode* cGameBulletsBattle::getTowerNode(const cTowerBase* tower) const
{
    return tower != nullptr ? tower->getNode() : nullptr;
}

// The target is compared as an iTarget pointer against standing towers and then ruins, so a shot
// aimed at a ruined tower still resolves, while an enemy or an unknown pointer gives null.
cTowerBase* cGameBulletsBattle::asTower(iTarget* target) const
{
    const cTowersManager* towers = m_game.getTowersManager();
    if (towers == nullptr || target == nullptr)
        return nullptr;
    for (const auto& tower : towers->getTowers())
        if (static_cast<iTarget*>(tower.get()) == target)
            return tower.get();
    for (const auto& tower : towers->getRuins())
        if (static_cast<iTarget*>(tower.get()) == target)
            return tower.get();
    return nullptr;
}

bool cGameBulletsBattle::isTowerAlive(const cTowerBase* tower) const
{
    const cTowersManager* towers = m_game.getTowersManager();
    return towers != nullptr && tower != nullptr && towers->isTowerAlive(tower);
}

float cGameBulletsBattle::applyTowerBonuses(float value, int kind, const cTowerBase* tower) const
{
    return ::applyTowerBonuses(value, kind, tower);
}

void cGameBulletsBattle::setExperienceFactor(cTowerBase* tower, float factor)
{
    // A factor of exactly 1 clears the recorded tower. For example, a cone that hits 4 enemies
    // sets 0.25 for its shooter, and setting 1.0 afterwards restores 1 for everyone.
    m_shareTower = factor == 1.0f ? nullptr : tower;
    m_share = factor;
}

cEnemyBase* cGameBulletsBattle::findTargetForGun(const cTowerBase* tower, const tEnemyList& taken,
                                                 bool allowShared)
{
    cEnemiesManager* enemies = m_game.getEnemiesManager();
    if (enemies == nullptr || tower == nullptr || tower->getNode() == nullptr)
        return nullptr;
    // The castle's tower looks for targets around its range circle's centre.
    m_aim.centre = tower->getPosition() + tower->getRangeOffset();
    // The aim is refilled on every call, and the weights are copied from the hit table of the
    // tower's current sub-level, so the enemies manager weighs targets as this tower would hurt
    // them.
    m_aim.range = tower->getRange();
    m_aim.rate = tower->getAttackSpeed();
    const std::vector<float>& weights =
        tower->getNode()->getHitTable(tower->getSubLevel()).values();
    m_aim.weights.assign(weights.begin(), weights.end());
    return enemies->findTargetForGun(m_aim, taken, allowShared);
}

size_t cGameBulletsBattle::getLiveTowerCount() const
{
    // Only standing towers are listed here, not ruins, and the list is rebuilt on every count.
    m_live.clear();
    if (const cTowersManager* towers = m_game.getTowersManager())
        for (const auto& tower : towers->getTowers())
            m_live.push_back(tower.get());
    return m_live.size();
}

cTowerBase* cGameBulletsBattle::getLiveTower(size_t index) const
{
    return index < m_live.size() ? m_live[index] : nullptr;
}

Engine::cVector2 cGameBulletsBattle::getTowerPosition(const cTowerBase* tower) const
{
    // The tower must not be null here, and hitTower requires the same.
    return tower->getPosition();
}

void cGameBulletsBattle::hitTower(cTowerBase* tower, float damage)
{
    tower->hit(damage);
}

void cGameBulletsBattle::hitCastle(float power)
{
    cWorld* world = m_game.getWorld();
    // Without a world or a castle, the castle's damage is dropped.
    if (world != nullptr && world->getCastle() != nullptr)
        world->getCastle()->takeDamage(power);
}

bool cGameBulletsBattle::isFastSpeed() const
{
    return g_gameState != nullptr && g_gameState->isFastSpeed();
}

bool cGameBulletsBattle::hasSound(const std::string& name) const
{
    return g_gameSoundManager != nullptr && g_gameSoundManager->hasSound(name);
}

Engine::sSoundHandle* cGameBulletsBattle::playSound(const std::string& name, bool loop)
{
    return g_gameSoundManager != nullptr ? g_gameSoundManager->play(name, loop) : nullptr;
}

void cGameBulletsBattle::stopSound(Engine::sSoundHandle* handle)
{
    if (g_gameSoundManager != nullptr && handle != nullptr)
        g_gameSoundManager->stop(handle);
}

namespace
{
std::unique_ptr<iTowerGun> makeGun(const Engine::cXML& element, cTowerBase& tower)
{
    // The tower's gun factory hands in references, and createGun takes pointers; this adapter
    // passes their addresses on.
    return createGun(&tower, &element);
}
} // namespace

void registerGunFactory()
{
    // This must run before any tower builds its gun from a description, or the factory is not yet
    // set.
    setTowerGunFactory(&makeGun);
}
