// What the level benchmarks share: a wave host that knows every unit name
// (so that every group of the shipped waves is read) and the reading of a
// shipped file as text.
#pragma once

#include "game/level/World.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Unit names answer by their length.
class cAnyUnitHost final : public iWaveHost
{
  public:
    const cPath* findPath(int) const override { return nullptr; }
    bool findUnit(const std::string& name, uint8_t& unitId, float& speed) const override
    {
        unitId = static_cast<uint8_t>(name.size() % 9);
        speed = 40.0f;
        return true;
    }
    float getTrackDelta(uint8_t) const override { return 10.0f; }
    uint8_t getUnitKind(uint8_t) const override { return 0; }
    bool isBattleRunning() const override { return false; }
    cEnemyBase* spawnEnemy(const sWaveGroup&) override { return nullptr; }
    void addNameLabel(cEnemyBase*, const std::u16string&, const std::u16string&) override {}
    void onBossSpawn() override {}
    void onGroupSpawned(uint32_t, uint8_t, float) override {}
    float getNewWaveBonus() const override { return 0.0f; }
};

inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
