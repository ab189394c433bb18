// A heavy battle for the speed and allocation checks of one battle step: the
// enemies' crowd (300 enemies, or as many as asked, that never die on four
// long paths), 40 towers
// of every kind built from the shipped tower hierarchy and tower
// descriptions with their guns, the shipped projectiles, and 200 of them in
// flight. The battle the guns and projectiles see answers from these parts
// the way the battle scene does.
#pragma once

#include "support/game/EnemyCrowd.h"

#include "game/bullets/BulletBase.h"
#include "game/bullets/BulletsBattle.h"
#include "game/bullets/BulletsManager.h"
#include "game/bullets/GameBulletsBattle.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerBonuses.h"
#include "game/towers/TowersHierarchy.h"
#include "xml/XML.h"

#include <memory>
#include <string>
#include <vector>

namespace battlecrowd
{

// Answers the guns' and projectiles' questions about the battle from the crowd, the towers and the
// projectiles it owns. The constructor registers this object as the bullets battle and the
// destructor clears it again, so projectiles made here report to this object.
class cCrowdBattle : public iBulletsBattle
{
  public:
    // Towers stand in rows of ten (i % 10 picks the column, i / 10 the row), so 40 towers make
    // four rows.
    static constexpr int kTowers = 40;
    // refill() adds projectiles until the manager holds this many.
    static constexpr int kFlying = 200;

    explicit cCrowdBattle(const std::string& dataDir, int enemies = enemycrowd::cCrowd::kEnemies)
        : crowd(enemies), m_bulletsFile(dataDir + "/game/bullets.xml"),
          m_towersFile(dataDir + "/game/towers.xml"),
          m_hierarchyFile(dataDir + "/game/towers_hierarchy.xml")
    {
        // The gun factory is registered before any tower is built below. The destructor clears it
        // with setTowerGunFactory(nullptr).
        setBulletsBattle(this);
        registerGunFactory();
        // Both managers get the address of a member document, not a copy of it.
        hierarchy = std::make_unique<cTowersHierarchy>(&m_hierarchyFile);
        bullets = std::make_unique<cBulletsManager>(&m_bulletsFile);
        const Engine::cXML* groups = nullptr;
        // If towers.xml has no "towers" child, groups stays null and every tower below is built
        // without a description.
        m_towersFile.getChild("towers", groups);
        // Indexed by tower type 0 to 3.
        const char* const groupNames[] = {"tower_a", "tower_b", "tower_c", "tower_d"};
        m_weights.assign(9, 1.0f);
        for (int i = 0; i < kTowers; ++i) {
            // Types cycle 0, 1, 2, 3. Towers whose index is not a multiple of 3 (two in every
            // three) take child i % 2 of the root, when that child exists. For example, i = 4 is
            // type 0 and takes child 0, while i = 3 stays on the root of type 3.
            const int type = i % 4;
            cNode* node = hierarchy->getRootNode(type);
            // Every third tower stands on a branch of its tree.
            if (i % 3 != 0 && node->getChild(i % 2) != nullptr)
                node = node->getChild(i % 2);
            const Engine::cXML* group = nullptr;
            const Engine::cXML* description = nullptr;
            // The description is found by the node's name inside the group of its type. If either
            // is missing, the description stays null.
            if (groups != nullptr && groups->getChild(groupNames[type], group))
                group->getChild(node->getName(), description);
            auto tower = std::make_unique<cTowerBase>(description, nullptr, type, node, nullptr);
            // Sub-levels cycle 0, 1, 2, so every sub-level is used by every type over the 40
            // towers.
            tower->setSubLevel(i % 3);
            // For example, i = 23 gives x = 100 + 180·3 = 640 and y = 150 + 300·2 = 750.
            tower->setPosition(
                Engine::cVector2(100.0f + 180.0f * float(i % 10), 150.0f + 300.0f * float(i / 10)));
            towers.push_back(std::move(tower));
        }
        // Reserved up front, so getLiveTowerCount and findTargetForGun fill these vectors during a
        // step without growing them, as long as hit tables hold at most nine values.
        m_live.reserve(kTowers);
        m_explodeUnits.reserve(9);
        m_aim.weights.reserve(9);
        refill();
    }
    ~cCrowdBattle() override
    {
        // Projectiles go first, while the towers they name as shooters still exist. The global
        // registrations are cleared last.
        bullets->clear();
        towers.clear();
        setTowerGunFactory(nullptr);
        setBulletsBattle(nullptr);
    }

    // Keeps kFlying projectiles in the air: arrows from far away at enemies.
    void refill()
    {
        const auto& enemies = crowd.manager->getEnemies();
        // Pairs enemy i modulo the crowd size with tower i modulo 40. For example, i = 41 uses
        // enemy 41, tower 1 and a "stone". An empty crowd adds nothing.
        for (size_t i = 0; bullets->getCount() < size_t(kFlying) && !enemies.empty(); ++i) {
            cEnemyBase* enemy = enemies[i % enemies.size()].get();
            cTowerBase* shooter = towers[i % towers.size()].get();
            const Engine::cVector2 from = shooter->getPosition();
            const Engine::cVector2 at = enemy->getPosition();
            // Each projectile starts 600 units to the left of its shooter and heads for the
            // enemy's current position.
            if (cBulletBase* bullet =
                    bullets->createTowerBullet(i % 2 == 0 ? "arrow" : "stone", from.x - 600.0f,
                                               from.y, at.x, at.y, shooter->getNode(), 0, enemy))
                bullet->setShooter(shooter);
        }
    }
    // One 1/60 s step: enemies, towers (target search, turning, firing) and
    // projectiles (flight and hits).
    void step()
    {
        const float dt = 1.0f / 60.0f;
        // Enemies move first, so the towers aim at this step's positions and the projectiles fly
        // after them.
        crowd.manager->update(dt);
        for (auto& tower : towers)
            tower->update(dt, true);
        bullets->update(dt);
    }

    cEnemiesManager* getEnemies() const override { return crowd.manager.get(); }
    cBulletsManager* getBullets() const override { return bullets.get(); }
    // A null node gives false. Otherwise the value at index `level` is read from each per-level
    // array. The hit table and the slow-per-unit list are handed over as pointers into the node.
    bool getShotValues(const cNode* node, unsigned level, sShotValues& out) const override
    {
        if (node == nullptr)
            return false;
        const int s = static_cast<int>(level);
        out.attackRadius = node->m_attackRadius[s];
        out.hitCoefficients = &node->getHitTable(s).values();
        out.slowPerUnit = &node->m_slowUnits.values();
        out.slow = node->m_slow[s];
        out.slowTime = node->m_slowTime[s];
        out.slowProbability = node->m_slowProbability[s];
        out.critChance = node->m_critChance[s];
        out.critKoef = node->m_critFactor[s];
        out.dotDamage = node->m_dotDamage[s];
        out.dotTime = node->m_dotTime[s];
        out.killChance = node->m_killChance[s];
        return true;
    }
    const cNode* getTowerNode(const cTowerBase* tower) const override
    {
        return tower != nullptr ? tower->getNode() : nullptr;
    }
    // Any target that is not one of these towers, an enemy for example, gives null.
    cTowerBase* asTower(iTarget* target) const override
    {
        for (const auto& tower : towers)
            if (static_cast<iTarget*>(tower.get()) == target)
                return tower.get();
        return nullptr;
    }
    // Towers are never removed here, so every tower in the list counts as alive.
    bool isTowerAlive(const cTowerBase* tower) const override
    {
        for (const auto& t : towers)
            if (t.get() == tower)
                return true;
        return false;
    }
    float applyTowerBonuses(float value, int kind, const cTowerBase* tower) const override
    {
        return ::applyTowerBonuses(value, kind, tower);
    }
    void setExperienceFactor(cTowerBase*, float) override {}
    // Reuses m_aim: the tower's position, range, attack speed and the hit table of its current
    // sub-level are copied into the same weights vector on each search before the enemies manager
    // picks.
    cEnemyBase* findTargetForGun(const cTowerBase* tower, const tEnemyList& taken,
                                 bool allowShared) override
    {
        m_aim.centre = tower->getPosition();
        m_aim.range = tower->getRange();
        m_aim.rate = tower->getAttackSpeed();
        const std::vector<float>& w = tower->getNode()->getHitTable(tower->getSubLevel()).values();
        m_aim.weights.assign(w.begin(), w.end());
        return crowd.manager->findTargetForGun(m_aim, taken, allowShared);
    }
    // Rebuilds the snapshot that getLiveTower indexes, so a caller asks for the count before
    // asking for towers.
    size_t getLiveTowerCount() const override
    {
        m_live.clear();
        for (const auto& t : towers)
            m_live.push_back(t.get());
        return m_live.size();
    }
    cTowerBase* getLiveTower(size_t index) const override { return m_live[index]; }
    Engine::cVector2 getTowerPosition(const cTowerBase* tower) const override
    {
        return tower->getPosition();
    }
    // The castle, speed-up and sound answers do nothing, so a step measures only enemies, towers
    // and projectiles.
    void hitTower(cTowerBase* tower, float damage) override { tower->hit(damage); }
    void hitCastle(float) override {}
    bool isFastSpeed() const override { return false; }
    const std::string& getEffectsPostfix() const override { return m_postfix; }
    bool hasSound(const std::string&) const override { return false; }
    Engine::sSoundHandle* playSound(const std::string&, bool) override { return nullptr; }
    void stopSound(Engine::sSoundHandle*) override {}

    enemycrowd::cCrowd crowd;
    std::unique_ptr<cTowersHierarchy> hierarchy;
    std::unique_ptr<cBulletsManager> bullets;
    std::vector<std::unique_ptr<cTowerBase>> towers;

  private:
    Engine::cXML m_bulletsFile;
    Engine::cXML m_towersFile;
    Engine::cXML m_hierarchyFile;
    std::string m_postfix;
    std::vector<float> m_weights;
    mutable std::vector<float> m_explodeUnits;
    mutable std::vector<cTowerBase*> m_live;
    sGunAim m_aim;
};

} // namespace battlecrowd
