// The bytes of a saved battle, as records the battle fills and reads back.
// The file is the player's to edit, so the reader trusts nothing: it parses
// the whole file into these records before anyone uses a field, and refuses
// the whole file on the first bad field (truncation, a count or length past
// the bytes present, NaN or infinite numbers, a name that is not a plain
// mission name, flags other than 0 and 1, unread trailing bytes). A tower
// entry is therefore always read whole, even when the battle cannot rebuild
// that tower, and no unknown entry can shift the ones after it.
//
// Layout, little-endian: mission length and bytes, world index, tournament
// flag, end state, wave index, score, castle record (20 bytes), live towers
// (count, entries), ruins (count, entries), four spell slots (16 bytes each),
// battle money. With no towers the file holds 117 bytes plus the mission.
//
// This file knows nothing of the battle itself so that the fuzz target can
// link it alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A countdown as the save stores it: period, remaining time and a third
// word whose meaning depends on the owner (a healing rate, say).
struct sSavedCountDown {
    float period = 0.0f;
    float remaining = 0.0f;
    float third = 0.0f;

    bool operator==(const sSavedCountDown&) const = default;
};

struct sSavedCastle {
    float health = 0.0f;
    sSavedCountDown invulnerability;
    int32_t stockadePoints = 0;

    bool operator==(const sSavedCastle&) const = default;
};

struct sSavedTower {
    // Root of the towers hierarchy: 0 to 3 field towers, 4 the castle's.
    int32_t type = 0;
    std::string node;
    int32_t place = 0;
    uint32_t subLevel = 0;
    bool freeUpgrade = false;
    bool hasHealing = false;
    sSavedCountDown healing;
    bool hasImmortality = false;
    sSavedCountDown immortality;
    float x = 0.0f;
    float y = 0.0f;
    float health = 0.0f;
    float experience = 0.0f;
    bool hasCommander = false;
    int32_t commanderId = 0;
    std::string commanderName;

    bool operator==(const sSavedTower&) const = default;
};

struct sSavedSpell {
    sSavedCountDown cooldown;
    int32_t resetCount = 0;

    bool operator==(const sSavedSpell&) const = default;
};

constexpr int kSavedSpellCount = 4;

struct sBattleSaveData {
    std::string mission;
    int32_t worldIndex = 0;
    bool tournament = false;
    // 0 while the battle runs, 1 once it is won.
    int32_t endState = 0;
    int32_t wave = 0;
    float score = 0.0f;
    sSavedCastle castle;
    std::vector<sSavedTower> towers;
    std::vector<sSavedTower> ruins;
    std::array<sSavedSpell, kSavedSpellCount> spells{};
    int32_t money = 0;

    bool operator==(const sBattleSaveData&) const = default;
};

namespace battleSaveLimits
{
// The mission name's field is 128 bytes at most.
constexpr size_t kMissionLength = 128;
// The node and commander names sit in 256-byte fields ending in a zero.
constexpr size_t kNameField = 256;
// A level has far fewer tower places than this.
constexpr int32_t kTowers = 256;
// Far more waves than any level has; a tournament goes on past the last one.
constexpr int32_t kWave = 100000;
constexpr int32_t kWorlds = 64;
constexpr int32_t kTowerTypes = 5;
constexpr uint32_t kSubLevel = 16;
constexpr int32_t kPlace = 1024;
// The largest file the reader looks at: every count at its bound.
constexpr size_t kFileBytes = 1u << 20;
} // namespace battleSaveLimits

// The file's bytes for the records. Names longer than their fields are cut
// to fit, so the writer never produces a file its reader refuses for them.
std::vector<uint8_t> encodeBattleSave(const sBattleSaveData& save);

// Parses the whole file. On any fault the result is false, `out` is left
// unspecified and `error` names the first bad field.
bool decodeBattleSave(const uint8_t* bytes, size_t size, sBattleSaveData& out, std::string& error);
