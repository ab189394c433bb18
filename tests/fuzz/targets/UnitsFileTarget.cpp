// Fuzz target: the units file game/units.xml as XML text. The catalogue either
// refuses it with an error naming the file, or every unit it lists can be
// made, walked to the castle, hurt, slowed, weakened and killed without a
// crash: ids stay within 0 to 8, speeds stay positive, rewards are paid once.
#include "fuzz/FuzzTarget.h"

#include "game/path/SplinePath.h"
#include "game/units/EnemiesManager.h"
#include "game/units/EnemyBattle.h"
#include "game/units/UnitsCatalogue.h"
#include "math/Random.h"
#include "xml/XML.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{

class cCountingBattle : public iEnemyBattle
{
  public:
    cCountingBattle()
    {
        path.setId(0);
        for (int i = 0; i < 4; ++i)
            path.addBasePoint(Engine::cVector2(float(i) * 40.0f, 0.0f));
        path.build();
    }
    const cPath* findPath(int pathId) const override { return pathId == 0 ? &path : nullptr; }
    void onEnemyKilled() override { ++kills; }
    void payReward(float, int, const Engine::cVector2&) override { ++rewards; }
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

    cPath path{4};
    int kills = 0;
    int rewards = 0;
};

int fuzzUnitsFile(const uint8_t* data, size_t size)
{
    Engine::cXML document;
    std::string error;
    document.parse(reinterpret_cast<const char*>(data), size, error);

    resetUnitRecords();
    Engine::randSeed(1);
    cUnitsCatalogue& catalogue = getUnitsCatalogueObject();
    if (!catalogue.load(document, "game/units.xml")) {
        if (catalogue.getError().find("game/units.xml") == std::string::npos)
            fuzz::fail("a refusal that does not name the file: " + catalogue.getError());
        if (!catalogue.getNames().empty())
            fuzz::fail("a refused file left units in the catalogue");
        catalogue.clear();
        return 0;
    }
    {
        cCountingBattle battle;
        cEnemiesManager manager(&battle);
        for (const auto& [name, id] : catalogue.getNames()) {
            if (!isValidUnitId(id))
                fuzz::fail("unit '" + name + "' has id " + std::to_string(id));
            cEnemyBase* enemy = manager.spawnEnemy(id, 0xFFFFFFFF, 0, 0.0f);
            if (enemy == nullptr)
                continue;
            if (!(enemy->getSpeed() > 0.0f))
                fuzz::fail("unit '" + name + "' was accepted with a speed of 0 or less");
            enemy->slowDown(0.5f, 1.0f, "", "");
            enemy->weaken(1.0f, 2.0f, "");
            enemy->addDamageOverTime(1.0f, 1.0f, "");
        }
        // Long enough for every unit to reach the castle and for carriers to
        // release their troops; the bound keeps a slow input fast.
        for (int step = 0; step < 600 && !manager.getEnemies().empty(); ++step)
            manager.update(1.0f / 30.0f);
        const int before = battle.rewards;
        manager.killAllAfter(0.0f);
        manager.killAllAfter(0.0f);
        if (battle.rewards - before > int(manager.getEnemies().size() + manager.getQueued().size()))
            fuzz::fail("an enemy was paid for twice");
    }
    catalogue.clear();
    resetUnitRecords();
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("units_file", fuzzUnitsFile)
