// A small battle for gun and projectile tests: the enemies fixture of
// EnemyTestSupport.h, a bullets manager on a projectiles file of the test's
// own, stand-in towers and tower-hierarchy nodes (only their addresses are
// handed around; the battle answers for them), and a record of what the shots
// do to towers, the castle, the sounds and the experience shares.
#pragma once

#include "support/game/EnemyTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "game/bullets/BulletBase.h"
#include "game/bullets/BulletsBattle.h"
#include "game/bullets/BulletsManager.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace bullettest
{

// The values a stand-in node gives every shot; lists are its own.
struct sFakeNode {
    // Copied whole into every shot. getShotValues then points the shot's lists at this node's own
    // vectors.
    sShotValues values;
    // Nine coefficients of 1, so by default no unit id changes the hit.
    std::vector<float> hits = std::vector<float>(9, 1.0f);
    std::vector<float> slowPerUnit;
    std::vector<float> explodePerUnit;
    std::vector<float> explosion;
};

// Its address stands in for a cTowerBase* and a node's for a cNode*. Every battle method turns
// such a pointer back with fake() or a cast before reading it.
struct sFakeTower : iTarget {
    float getRadius() const override { return 5.0f; }
    Engine::cVector2 getPosition() const override { return position; }
    int getTargetType() const override { return kTower; }

    Engine::cVector2 position;
    sFakeNode* node = nullptr;
    // If inManager is false, asTower, getTowerNode's lookup and isTowerAlive still find the tower,
    // but asTower and isTowerAlive refuse it. If live is false, the tower is only kept out of the
    // live list.
    bool inManager = true;
    bool live = true;
    // Scales range values only, in applyTowerBonuses.
    float rangeBonus = 1.0f;
    float damageTaken = 0.0f;
    std::vector<float> experienceFactors;
};

class cShotBattle : public iBulletsBattle
{
  public:
    explicit cShotBattle(const std::string& bulletsText = "<bullets/>")
    {
        // The bullets manager is handed the parsed document owned by `document`.
        document = xmltest::parseText(bulletsText);
        bullets = std::make_unique<cBulletsManager>(document.get());
        setBulletsBattle(this);
    }
    ~cShotBattle() override
    {
        // Projectiles are cleared while this object is still the registered battle.
        bullets->clear();
        setBulletsBattle(nullptr);
    }

    cEnemyBase* placeEnemy(int unitId, Engine::cVector2 at, Engine::cVector2 direction = {1, 0})
    {
        // Each enemy gets its own path, starting at `at` and heading along `direction`, with ids
        // from 1 upwards. The manager is then updated for zero time before the enemy is returned.
        const int id = nextPath++;
        enemyBattle.addPath(id, at, direction);
        cEnemyBase* enemy = enemies.spawnEnemy(unitId, 0xFFFFFFFF, id, 0.0f);
        enemies.update(0.0f);
        return enemy;
    }
    sFakeTower* addTower(Engine::cVector2 at, sFakeNode* node = nullptr)
    {
        towers.push_back(std::make_unique<sFakeTower>());
        towers.back()->position = at;
        towers.back()->node = node;
        return towers.back().get();
    }
    static cTowerBase* asPointer(sFakeTower* tower) { return reinterpret_cast<cTowerBase*>(tower); }
    static cNode* asPointer(sFakeNode* node) { return reinterpret_cast<cNode*>(node); }
    // A linear search. Any pointer not made by addTower gives null.
    sFakeTower* fake(const cTowerBase* tower) const
    {
        for (const auto& t : towers)
            if (reinterpret_cast<const cTowerBase*>(t.get()) == tower)
                return t.get();
        return nullptr;
    }

    // Tests set enemiesReachable to false to make the battle report no enemies manager.
    cEnemiesManager* getEnemies() const override { return enemiesReachable ? &enemies : nullptr; }
    cBulletsManager* getBullets() const override { return bullets.get(); }
    // The level is ignored, so every level shoots with the same values.
    bool getShotValues(const cNode* node, unsigned, sShotValues& out) const override
    {
        if (node == nullptr)
            return false;
        auto* fakeNode = reinterpret_cast<sFakeNode*>(const_cast<cNode*>(node));
        out = fakeNode->values;
        out.hitCoefficients = &fakeNode->hits;
        out.slowPerUnit = &fakeNode->slowPerUnit;
        out.explodeChancePerUnit = &fakeNode->explodePerUnit;
        out.explosionCoefficients = &fakeNode->explosion;
        return true;
    }
    const cNode* getTowerNode(const cTowerBase* tower) const override
    {
        sFakeTower* t = fake(tower);
        return t != nullptr && t->node != nullptr ? asPointer(t->node) : nullptr;
    }
    cTowerBase* asTower(iTarget* target) const override
    {
        for (const auto& t : towers)
            if (static_cast<iTarget*>(t.get()) == target && t->inManager)
                return asPointer(t.get());
        return nullptr;
    }
    bool isTowerAlive(const cTowerBase* tower) const override
    {
        sFakeTower* t = fake(tower);
        return t != nullptr && t->inManager;
    }
    float applyTowerBonuses(float value, int kind, const cTowerBase* tower) const override
    {
        sFakeTower* t = fake(tower);
        // Only kRange is scaled. For example, a bonus of 1.5 turns a value of 100 into 150. Other
        // kinds and unknown towers keep their value.
        return kind == kRange && t != nullptr ? value * t->rangeBonus : value;
    }
    void setExperienceFactor(cTowerBase* tower, float factor) override
    {
        // Factors are recorded in call order, one per call.
        if (sFakeTower* t = fake(tower))
            t->experienceFactors.push_back(factor);
    }
    // The tower is ignored, so range plays no part. The result is the first alive enemy in the
    // manager's order that is not in `taken`, or the first alive one if allowShared is set.
    cEnemyBase* findTargetForGun(const cTowerBase*, const tEnemyList& taken,
                                 bool allowShared) override
    {
        for (const auto& enemy : enemies.getEnemies())
            if (enemy->isAlive() &&
                (allowShared || std::find(taken.begin(), taken.end(), enemy.get()) == taken.end()))
                return enemy.get();
        return nullptr;
    }
    size_t getLiveTowerCount() const override
    {
        liveList.clear();
        for (const auto& t : towers)
            if (t->inManager && t->live)
                liveList.push_back(t.get());
        return liveList.size();
    }
    cTowerBase* getLiveTower(size_t index) const override { return asPointer(liveList[index]); }
    Engine::cVector2 getTowerPosition(const cTowerBase* tower) const override
    {
        // The tower must come from addTower, because fake's result is read without a null check.
        return fake(tower)->position;
    }
    void hitTower(cTowerBase* tower, float damage) override { fake(tower)->damageTaken += damage; }
    void hitCastle(float power) override { castleDamage += power; }
    bool isFastSpeed() const override { return fast; }
    const std::string& getEffectsPostfix() const override { return postfix; }
    bool hasSound(const std::string& name) const override
    {
        return std::find(knownSounds.begin(), knownSounds.end(), name) != knownSounds.end();
    }
    Engine::sSoundHandle* playSound(const std::string& name, bool loop) override
    {
        // A looping sound is recorded with " (loop)" after its name. Every call returns the same
        // handle, the address of soundHandle.
        sounds.push_back(loop ? name + " (loop)" : name);
        return reinterpret_cast<Engine::sSoundHandle*>(&soundHandle);
    }
    // Counts every stop, whatever the handle.
    void stopSound(Engine::sSoundHandle*) override { ++soundsStopped; }

    // Declared before the enemies manager, so it is built first and destroyed last.
    enemytest::cUnitsFixture units;
    enemytest::cRecordingBattle enemyBattle;
    // Mutable because the const getEnemies hands out a non-const pointer. It is built on
    // enemyBattle, which is declared just before it.
    mutable cEnemiesManager enemies{&enemyBattle};
    bool enemiesReachable = true;
    std::unique_ptr<Engine::cXML> document;
    std::unique_ptr<cBulletsManager> bullets;
    std::vector<std::unique_ptr<sFakeTower>> towers;
    mutable std::vector<sFakeTower*> liveList;
    float castleDamage = 0.0f;
    bool fast = false;
    std::string postfix;
    std::vector<std::string> knownSounds;
    std::vector<std::string> sounds;
    int soundsStopped = 0;
    int soundHandle = 0;
    int nextPath = 1;
};

// An iTarget standing still: a stand-in for a tower or the castle.
class cStillTarget : public iTarget
{
  public:
    cStillTarget(Engine::cVector2 at, int type) : m_at(at), m_type(type) {}
    float getRadius() const override { return 5.0f; }
    Engine::cVector2 getPosition() const override { return m_at; }
    int getTargetType() const override { return m_type; }

  private:
    Engine::cVector2 m_at;
    int m_type;
};

// Runs the manager until no projectile is left or the steps run out.
inline int runUntilEmpty(cBulletsManager& manager, float dt = 1.0f / 60.0f, int maxSteps = 10000)
{
    // Returns the number of updates run. A result of 0 means the manager was empty at the start; a
    // result equal to maxSteps may mean projectiles are still in flight.
    int steps = 0;
    while (manager.getCount() > 0 && steps < maxSteps) {
        manager.update(dt);
        ++steps;
    }
    return steps;
}

} // namespace bullettest
