// A small battle for enemy tests: a units file with a walker, a tower
// shooter, a troop carrier and a flyer, straight paths made on demand, and a
// battle that records what the enemies do to it.
#pragma once

#include "support/xml/XMLTestSupport.h"

#include "game/path/SplinePath.h"
#include "game/units/EnemiesManager.h"
#include "game/units/EnemyBattle.h"
#include "game/units/UnitsCatalogue.h"
#include "math/Random.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace enemytest
{

// Unit ids of the fixture.
inline constexpr int kWalker = 0;
// Each id here must equal the internal_id attribute of its node in unitsText(); no unit in the
// fixture uses ids 1, 4, 5 or 6.
inline constexpr int kShooter = 2;
inline constexpr int kCarrier = 3;
inline constexpr int kFlyer = 7;

// Death animations run three frames at 10 fps, once: 0.3 s.
inline const std::string kAnimations =
    "<base><idle><d rect='0 0 8 8' frames='2' fps='10'/></idle>"
    "<attack><d rect='0 0 8 8' frames='2' fps='10' mode='1'/></attack>"
    "<death><d rect='0 0 8 8' frames='3' fps='10' mode='1'/></death></base>";

inline std::string unitsText()
{
    // The first literal is a const char*, and adding kAnimations, a std::string, turns each later
    // + into string concatenation; the literals between two pluses join at compile time as
    // adjacent literals.
    return "<units>"
           "<walker internal_id='0' kind='0' speed='10' health='100' money='7'"
           " scores='10 20 30 40 50' length_attack='5' attack_time='3' damage_to_base='4'"
           " self_radius='10' path_deviation='0' freeze_color='ff00ffff'>" +
           kAnimations +
           "<cannon bullet_name='arrow' pre_shoot='1'/></walker>"
           "<shooter internal_id='2' kind='0' speed='10' health='50' shoot_period='3'"
           " scores='1 1 1 1 1' self_radius='10' path_deviation='0'>" +
           kAnimations +
           "<cannon bullet_name='spear' attack_radius='100' pre_shoot='0.5' post_shoot='0.5'"
           " half_attack_sector='90'/></shooter>"
           "<carrier internal_id='3' kind='1' speed='5' health='200' money='20'"
           " scores='5 5 5 5 5' self_radius='20' path_deviation='0'>" +
           kAnimations +
           "<troop_carrier count='3' contain_id='walker' delta_time='1.5'/></carrier>"
           "<flyer internal_id='7' kind='2' speed='20' health='30' scores='3 3 3 3 3'"
           " self_radius='15' path_deviation='0'>" +
           kAnimations + "</flyer></units>";
}

// Tests drive enemies against this battle and then read its counters and shot lists; the one tower
// is a fake address that towerAlive switches on and off.
class cRecordingBattle : public iEnemyBattle
{
  public:
    // One shot at the castle or a tower; power holds the power or the power factor given, and time
    // copies `now` at the call, so a test that checks times must advance `now` itself.
    struct sShot {
        std::string bullet;
        Engine::cVector2 from;
        float power = 0.0f;
        float time = 0.0f;
    };

    // A straight path from `from` along +x (or `direction`), `length` units.
    cPath* addPath(int id, Engine::cVector2 from, Engine::cVector2 direction = {1.0f, 0.0f},
                   float length = 400.0f)
    {
        auto path = std::make_unique<cPath>(4);
        path->setId(id);
        // The direction is scaled to a third of the length so that the four points at steps 0 to 3
        // span it: the default 400 puts points at from.x plus 0, 133.3, 266.7 and 400.
        direction.setLength(length / 3.0f);
        for (int i = 0; i < 4; ++i)
            path->addBasePoint(from + direction * float(i));
        // EXPECT_TRUE only records a failure, so the path is stored and returned even if build()
        // failed.
        EXPECT_TRUE(path->build());
        cPath* raw = path.get();
        // An earlier path with the same id is replaced and destroyed, so a pointer returned for it
        // dangles.
        paths[id] = std::move(path);
        return raw;
    }

    // An id that addPath never added gives nullptr.
    const cPath* findPath(int pathId) const override
    {
        const auto found = paths.find(pathId);
        return found != paths.end() ? found->second.get() : nullptr;
    }
    void onEnemyKilled() override { ++kills; }
    void payReward(float score, int money, const Engine::cVector2&) override
    {
        scoreTotal += score;
        moneyTotal += money;
    }
    void countGoblinKilledByFire() override { ++goblinsBurnt; }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    void addFootprint(const Engine::cVector2&, float, const std::string&) override { ++footprints; }
    void fireAtCastle(const std::string& bullet, const Engine::cVector2& from, float power) override
    {
        castleShots.push_back({bullet, from, power, now});
    }
    cTowerBase* findTowerForEnemy(const Engine::cVector2&, float, float, float) override
    {
        ++towerSearches;
        // Every search is counted, and while towerAlive is set each one returns the same tower.
        return towerAlive ? tower() : nullptr;
    }
    // Clearing towerAlive makes an enemy that still holds the tower's pointer see it as dead.
    bool isTowerAlive(const cTowerBase* t) const override { return towerAlive && t == tower(); }
    Engine::cVector2 getTowerPosition(const cTowerBase*) const override { return towerPosition; }
    float applyDamageBonus(float amount, const cTowerBase*) const override
    {
        // The amount is scaled by towerBonus: a bonus of 2 turns 10 into 20, and the default 1
        // leaves it unchanged.
        return amount * towerBonus;
    }
    void addTowerExperience(cTowerBase*, float amount) override { experience += amount; }
    void fireAtTower(const std::string& bullet, const Engine::cVector2& from, cTowerBase*,
                     float powerFactor) override
    {
        towerShots.push_back({bullet, from, powerFactor, now});
    }

    // Only its address is used: the enemies never look inside a tower.
    cTowerBase* tower() const { return reinterpret_cast<cTowerBase*>(towerStorage.get()); }

    std::map<int, std::unique_ptr<cPath>> paths;
    int kills = 0;
    float scoreTotal = 0.0f;
    int moneyTotal = 0;
    int goblinsBurnt = 0;
    int footprints = 0;
    int towerSearches = 0;
    std::vector<std::string> sounds;
    std::vector<sShot> castleShots;
    std::vector<sShot> towerShots;
    bool towerAlive = false;
    Engine::cVector2 towerPosition;
    float towerBonus = 1.0f;
    float experience = 0.0f;
    // The test's clock, for the times of shots.
    float now = 0.0f;
    // The heap int gives the fake tower an address that stays unique and fixed for the battle's
    // lifetime; tower() only casts it and is never dereferenced here.
    std::unique_ptr<int> towerStorage = std::make_unique<int>(0);
};

// The units catalogue on the fixture's units; kept for the test's lifetime.
class cUnitsFixture
{
  public:
    // Records and shoot counters are reset and the random seed fixed at 1 before loading, so each
    // test starts from the same state; a failed load prints the catalogue's error.
    cUnitsFixture()
    {
        resetUnitRecords();
        resetShootCounters();
        Engine::randSeed(1);
        document = xmltest::parseText(unitsText());
        EXPECT_TRUE(getUnitsCatalogueObject().load(*document, "game/units.xml"))
            << getUnitsCatalogueObject().getError();
    }
    // The catalogue is cleared in the destructor body, so this happens before the document member
    // is destroyed.
    ~cUnitsFixture()
    {
        getUnitsCatalogueObject().clear();
        resetUnitRecords();
    }

    std::unique_ptr<Engine::cXML> document;
};

} // namespace enemytest
