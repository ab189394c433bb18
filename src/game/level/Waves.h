// A level's enemies come in waves. cWaves holds the waves of the loaded level
// in file order and knows which one is current; each cWave holds its spawn
// groups (so many enemies of one unit on one path, from a start time at a fixed
// interval, with factors that scale the unit's values) and spawns them while
// its own clock runs. Several waves spawn at once when the player calls the
// next wave early.
#pragma once

#include "game/units/WaveFactors.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cEnemyBase;
class cPath;

// One spawn group, a plain record copied by value.
struct sWaveGroup {
    uint8_t unitId = 255;
    uint32_t color = 0xFFFFFFFFu;
    uint32_t countLeft = 0;
    uint32_t pathId = 0;
    uint32_t bossPending = 0;
    float nextSpawnTime = 0.0f;
    float deltaTime = 0.0f;
    sWaveFactors factors;
    uint32_t count = 0;
    float startTime = 0.0f;
    float unitSpeed = 0.0f;
    std::u16string title;
    std::u16string name;
    uint32_t labelIndex = 0;
};

// One entry of a wave's spawn schedule, for the entry-point markers.
struct sSpawnEntry {
    float nextSpawnTime = 0.0f;
    float factorHealth = 0.0f;
    uint8_t unitKind = 0;
    uint8_t unitId = 0;
    uint32_t bossPending = 0;
};

using tSpawnSchedule = std::map<uint32_t, std::vector<sSpawnEntry>>;

// What the waves ask of the level and the battle around them. The level model
// answers the path and unit questions; spawning goes to the battle's enemies
// manager, and without a running battle isBattleRunning is false.
class iWaveHost
{
  public:
    virtual ~iWaveHost() = default;
    // Null when no path has the id.
    virtual const cPath* findPath(int id) const = 0;
    // The unit of that catalogue name: its id and its "speed" in
    // game/units.xml (0 when absent); false when the catalogue has no such unit.
    virtual bool findUnit(const std::string& name, uint8_t& unitId, float& speed) const = 0;
    // The unit's track_delta: the samples before its path's end where it stops.
    virtual float getTrackDelta(uint8_t unitId) const = 0;
    // 0 soldier, 1 technics, 2 air.
    virtual uint8_t getUnitKind(uint8_t unitId) const = 0;
    virtual bool isBattleRunning() const = 0;
    // Spawns one enemy of the group at the start of its path with the group's
    // factors applied; null when none was created.
    virtual cEnemyBase* spawnEnemy(const sWaveGroup& group) = 0;
    virtual void addNameLabel(cEnemyBase* enemy, const std::u16string& title,
                              const std::u16string& name) = 0;
    // The boss music and the boss notification sound.
    virtual void onBossSpawn() = 0;
    // The group's last enemy has been spawned (entry-point markers).
    virtual void onGroupSpawned(uint32_t pathId, uint8_t unitId, float startTime) = 0;
    // The value of the castle upgrade "new_wave_bonus" at its bought level.
    virtual float getNewWaveBonus() const = 0;
};

class cWave
{
  public:
    explicit cWave(iWaveHost* host);

    // Reads the groups of a wave element; the health factor is set before.
    // A group of an unknown unit or of no enemies is skipped with a warning
    // naming `where` (the level file and the wave) and the group.
    void load(const Engine::cXML& element, const std::string& where = {});
    // True when every group has spawned all its enemies.
    bool update(float dt);
    void setScoreFactor(float f);
    // Only the first call per wave acts.
    void markFactorAdjusted(int type);
    void getSpawnSchedule(tSpawnSchedule& schedule) const;
    int getMoneyWeight() const;

    void setHealthFactor(float f) { m_healthFactor = f; }
    void addGroup(const sWaveGroup& group) { m_groups.push_back(group); }
    // Finds the group whose last enemy reaches the end of its path latest.
    void computeLastEnemy();
    void start() { m_spawning = true; }

    bool isSpawning() const { return m_spawning; }
    bool hasUnit(uint8_t unitId) const
    {
        return unitId < m_unitInWave.size() && m_unitInWave[unitId] != 0;
    }
    float getElapsed() const { return m_elapsed; }
    float getLastSpawnTime() const { return m_lastSpawnTime; }
    float getScoreFactor() const { return m_scoreFactor; }
    int getFactorAdjustment() const { return m_factorAdjustment; }
    int getLastPathId() const { return m_lastPathId; }
    float getLastEnemySpeed() const { return m_lastEnemySpeed; }
    const std::vector<sWaveGroup>& getGroups() const { return m_groups; }
    // The first group of the unit; a default group when none.
    sWaveGroup findGroup(uint8_t unitId) const;
    // Enemies still to spawn; a group of unit id 1 counts three times.
    int getEnemyCount() const;

  private:
    iWaveHost* m_host = nullptr;
    std::array<uint8_t, 9> m_unitInWave{};
    float m_elapsed = 0.0f;
    std::vector<sWaveGroup> m_groups;
    float m_lastSpawnTime = 0.0f;
    bool m_spawning = false;
    float m_scoreFactor = 1.0f;
    float m_moneyWeight = 0.0f;
    float m_healthFactor = 1.0f;
    int32_t m_factorAdjustment = 0;
    int32_t m_lastPathId = 0;
    float m_lastEnemySpeed = 0.0f;
};

class cWaves
{
  public:
    explicit cWaves(iWaveHost* host) : m_host(host) {}

    void addWave(std::unique_ptr<cWave> wave);
    // Starts wave n (taken modulo the wave count; nothing without waves).
    void startWave(int n);
    void update(float dt);
    cWave* getWave(int index) const;
    cWave* getCurrentWave() const { return getWave(static_cast<int>(m_current)); }
    bool noWaveSpawning() const;
    int getInvokeMoney() const;
    sWaveGroup getActiveGroupForUnit(uint8_t unitId) const;
    sWaveGroup getNextWaveGroupForUnit(uint8_t unitId) const;
    bool isUnitInSpawningWave(uint8_t unitId) const;
    void getSpawnSchedule(tSpawnSchedule& schedule) const;

    unsigned getCurrentIndex() const { return m_current; }
    int getCount() const { return static_cast<int>(m_waves.size()); }

  private:
    // Index of the last wave that spawns; -1 when none.
    int lastSpawningIndex() const;

    iWaveHost* m_host = nullptr;
    uint32_t m_current = 0;
    std::vector<std::unique_ptr<cWave>> m_waves;
};
