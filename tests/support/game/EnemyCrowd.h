// A crowd for the enemies' speed and allocation checks: 300 enemies (or as
// many as asked) of four units (one a flyer) spread over four long paths, with a battle that
// answers without doing anything, and the per-step work a battle asks of them: the manager's
// update, area and cone queries, gun targets and status effects.
#pragma once

#include "game/path/SplinePath.h"
#include "game/units/EnemiesManager.h"
#include "game/units/EnemyBattle.h"
#include "game/units/UnitsCatalogue.h"
#include "math/Random.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace enemycrowd
{

inline const char* const kUnits =
    "<units>"
    "<soldier internal_id='0' kind='0' speed='12' health='1e9' scores='1 1 1 1 1'>"
    "<base><idle><d rect='0 0 8 8' frames='4'/></idle><attack><d rect='0 0 8 8'/></attack>"
    "<death><d rect='0 0 8 8' mode='1'/></death></base></soldier>"
    "<archer internal_id='2' kind='0' speed='10' health='1e9' scores='1 1 1 1 1'>"
    "<base><idle><d rect='0 0 8 8' frames='4'/></idle><attack><d rect='0 0 8 8'/></attack>"
    "<death><d rect='0 0 8 8' mode='1'/></death></base>"
    "<cannon bullet_name='arrow' attack_radius='80'/></archer>"
    "<tank internal_id='4' kind='1' speed='6' health='1e9' scores='1 1 1 1 1'>"
    "<base><idle><d rect='0 0 8 8' frames='4'/></idle><attack><d rect='0 0 8 8'/></attack>"
    "<death><d rect='0 0 8 8' mode='1'/></death></base></tank>"
    "<bat internal_id='7' kind='2' speed='18' health='1e9' scores='1 1 1 1 1'>"
    "<base><idle><d rect='0 0 8 8' frames='4'/></idle><attack><d rect='0 0 8 8'/></attack>"
    "<death><d rect='0 0 8 8' mode='1'/></death></base></bat>"
    "</units>";

class cQuietBattle : public iEnemyBattle
{
  public:
    cQuietBattle()
    {
        // Four winding paths across a 2000 x 1500 field, thousands of samples
        // each, so that nobody reaches the castle while the crowd is measured.
        for (int id = 0; id < 4; ++id) {
            auto path = std::make_unique<cPath>(8);
            path->setId(id);
            for (int i = 0; i < 8; ++i)
                path->addBasePoint(
                    Engine::cVector2(float(i) * 280.0f, 200.0f + 300.0f * float(id) +
                                                            120.0f * std::sin(float(i + id))));
            path->build();
            paths.push_back(std::move(path));
        }
    }
    const cPath* findPath(int pathId) const override
    {
        return pathId >= 0 && pathId < int(paths.size()) ? paths[size_t(pathId)].get() : nullptr;
    }
    void onEnemyKilled() override {}
    void payReward(float, int, const Engine::cVector2&) override {}
    void countGoblinKilledByFire() override {}
    void playSound(const std::string&) override {}
    void addFootprint(const Engine::cVector2&, float, const std::string&) override {}
    void fireAtCastle(const std::string&, const Engine::cVector2&, float) override {}
    cTowerBase* findTowerForEnemy(const Engine::cVector2&, float, float, float) override
    {
        return nullptr;
    }
    bool isTowerAlive(const cTowerBase*) const override { return false; }
    Engine::cVector2 getTowerPosition(const cTowerBase*) const override { return {}; }
    float applyDamageBonus(float amount, const cTowerBase*) const override { return amount; }
    void addTowerExperience(cTowerBase*, float) override {}
    void fireAtTower(const std::string&, const Engine::cVector2&, cTowerBase*, float) override {}

    std::vector<std::unique_ptr<cPath>> paths;
};

class cCrowd
{
  public:
    static constexpr int kEnemies = 300;
    static constexpr int kGuns = 12;

    explicit cCrowd(int enemies = kEnemies)
        : document(kUnits, std::char_traits<char>::length(kUnits))
    {
        resetUnitRecords();
        Engine::randSeed(7);
        getUnitsCatalogueObject().load(document, "game/units.xml");
        manager = std::make_unique<cEnemiesManager>(&battle);
        const int units[] = {0, 2, 4, 7};
        // Three samples apart on each path: 3,000 enemies still start in the
        // first 2,250 samples, far from the end.
        for (int i = 0; i < enemies; ++i)
            manager->spawnEnemy(units[i % 4], 0xFFFFFFFF, i % 4, float(i / 4) * 3.0f);
        manager->update(0.0f);
        for (int g = 0; g < kGuns; ++g) {
            sGunAim gun;
            gun.centre =
                Engine::cVector2(150.0f + 160.0f * float(g), 200.0f + 100.0f * float(g % 10));
            gun.range = 160.0f;
            gun.rate = 1.0f;
            gun.weights = std::vector<float>(9, 1.0f);
            guns.push_back(gun);
        }
        found.reserve(size_t(std::max(enemies, 0)));
        excluded.reserve(4);
    }
    ~cCrowd()
    {
        manager.reset();
        getUnitsCatalogueObject().clear();
        resetUnitRecords();
    }

    // One 1/60 s step of what a battle with a dozen towers asks.
    void step()
    {
        manager->update(1.0f / 60.0f);
        for (const sGunAim& gun : guns)
            if (cEnemyBase* target = manager->findTargetForGun(gun, excluded, false))
                target->damage(1.0f, cEnemyBase::kHit, nullptr);
        const std::vector<float>& all = guns.front().weights;
        for (int i = 0; i < 4; ++i) {
            manager->damageInArea(300.0f + 400.0f * float(i), 400.0f, 120.0f, all, found);
            for (cEnemyBase* enemy : found)
                enemy->slowDown(0.5f, 2.0f, "", "");
            manager->damageInCone(100.0f, 300.0f * float(i), 1000.0f, 300.0f * float(i), 250.0f,
                                  0.5f, found);
            for (cEnemyBase* enemy : found)
                enemy->weaken(3.0f, 1.2f, "");
        }
    }

    Engine::cXML document;
    cQuietBattle battle;
    std::unique_ptr<cEnemiesManager> manager;
    std::vector<sGunAim> guns;
    tEnemyList found;
    tEnemyList excluded;
};

} // namespace enemycrowd
