// Fuzz target: a level file game/worlds/<level>.xml as XML text. The level
// model either refuses it or builds a level the battle can run: at least one
// path and one wave, every path answering points and directions along it,
// and every wave starting, spawning and reporting its clock without a crash.
#include "fuzz/FuzzTarget.h"

#include "game/level/World.h"
#include "game/path/SplinePath.h"
#include "math/Random.h"
#include "xml/XML.h"

#include <cmath>
#include <string>

namespace
{

// Units "goblin" (id 0), "supply_wagon" (id 1, counted three times) and
// "bat" (id 6); spawns are only counted.
class cCountingHost final : public iWaveHost
{
  public:
    const cPath* findPath(int) const override { return nullptr; }
    bool findUnit(const std::string& name, uint8_t& unitId, float& speed) const override
    {
        if (name == "goblin" || name == "supply_wagon" || name == "bat") {
            unitId = name == "goblin" ? 0 : name == "bat" ? 6 : 1;
            speed = name == "bat" ? 60.0f : 30.0f;
            return true;
        }
        return false;
    }
    float getTrackDelta(uint8_t) const override { return 10.0f; }
    uint8_t getUnitKind(uint8_t unitId) const override { return unitId == 6 ? 2 : 0; }
    bool isBattleRunning() const override { return true; }
    cEnemyBase* spawnEnemy(const sWaveGroup&) override
    {
        ++spawns;
        return nullptr;
    }
    void addNameLabel(cEnemyBase*, const std::u16string&, const std::u16string&) override {}
    void onBossSpawn() override {}
    void onGroupSpawned(uint32_t, uint8_t, float) override {}
    float getNewWaveBonus() const override { return 0.0f; }
    long spawns = 0;
};

int fuzzLevelFile(const uint8_t* data, size_t size)
{
    Engine::cXML document;
    std::string error;
    document.parse(reinterpret_cast<const char*>(data), size, error);
    Engine::randSeed(1);

    cCountingHost host;
    cWorld world;
    world.setWaveHost(&host);
    if (!world.loadLevelFrom(document, "fuzz", "game/worlds/fuzz.xml"))
        return 0;
    if (world.getPaths().empty() || world.getWavesCount() == 0)
        fuzz::fail("a level without paths or waves was accepted");
    for (const auto& path : world.getPaths()) {
        if (path->getSampleCount() == 0)
            fuzz::fail("an accepted path has no samples");
        Engine::cVector2 point;
        const float last = static_cast<float>(path->getSampleCount() - 1);
        if (!path->getPoint(last, point) || path->getPoint(last + 1.0f, point))
            fuzz::fail("a path answers points past its end");
        path->getDirection(0);
        path->getDirection(path->getSampleCount());
    }
    const Engine::cVector2 anywhere(100.0f, 100.0f);
    world.isPointOnAllowedPlace(anywhere);
    for (int wave = 0; wave < world.getWavesCount() && wave < 8; ++wave) {
        world.startWave(wave);
        tSpawnSchedule schedule;
        world.getSpawnSchedule(schedule);
        if (world.getWaveEnemyCount(wave) < 0)
            fuzz::fail("a negative enemy count");
        for (int step = 0; step < 120; ++step)
            world.update(1.0f / 30.0f);
        world.getTimeToLastSpawn();
        const float walk = world.getLastEnemyWalkTime();
        if (walk < 0.0f)
            fuzz::fail("a negative walking time");
        world.invokeNextWave();
        world.getInvokeMoney();
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("level_file", fuzzLevelFile)
