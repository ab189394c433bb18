// The saved battle's bytes: what the writer produces reads back equal, and a
// file that is cut short or damaged anywhere is refused whole, never read past
// its end and never trusted for a count or a name.
#include "game/BattleSaveFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

// A tower with none of the optional parts set, so it adds only the fixed tower bytes to a save;
// the other tests copy it and switch parts on one at a time.
sSavedTower bareTower()
{
    sSavedTower tower;
    tower.type = 2;
    tower.node = "balista_1";
    tower.place = 3;
    tower.subLevel = 1;
    tower.x = 410.5f;
    tower.y = 220.25f;
    tower.health = 75.0f;
    tower.experience = 12.5f;
    return tower;
}

// Sets at least one of each optional part (a tower with healing, immortality and a commander, a
// ruin, two spell slots), so the round trip also covers the bytes that appear only when a flag is
// set.
sBattleSaveData fullSave()
{
    sBattleSaveData save;
    save.mission = "forest_2";
    save.worldIndex = 1;
    save.wave = 4;
    save.score = 1234.5f;
    save.castle = {62.5f, {3.0f, 1.5f, 0.0f}, 7};
    sSavedTower healed = bareTower();
    healed.freeUpgrade = true;
    healed.hasHealing = true;
    healed.healing = {5.0f, 2.0f, 0.1f};
    healed.hasImmortality = true;
    healed.immortality = {4.0f, 3.0f, 0.0f};
    healed.hasCommander = true;
    healed.commanderId = 17;
    healed.commanderName = "Ada";
    save.towers = {bareTower(), healed};
    sSavedTower ruin = bareTower();
    ruin.type = 0;
    ruin.node = "archer_0";
    ruin.health = 0.0f;
    save.ruins = {ruin};
    save.spells[1] = {{30.0f, 12.0f, 0.0f}, 2};
    save.spells[3] = {{45.0f, 0.0f, 0.0f}, 0};
    save.money = 340;
    return save;
}

bool decode(const std::vector<uint8_t>& bytes, sBattleSaveData& out, std::string& error)
{
    return decodeBattleSave(bytes.data(), bytes.size(), out, error);
}

// A failed ASSERT_LE returns from this helper only, not from the test; the damage is then skipped
// and the decode of the unchanged bytes fails the case's EXPECT_FALSE. The value is copied in the
// machine's own byte order, as the decoder reads it back here.
void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    ASSERT_LE(at + 4, bytes.size());
    std::memcpy(&bytes[at], &value, 4);
}

void putFloat(std::vector<uint8_t>& bytes, size_t at, float value)
{
    ASSERT_LE(at + 4, bytes.size());
    std::memcpy(&bytes[at], &value, 4);
}

} // namespace

TEST(BattleSaveFormat, WhatIsWrittenReadsBackEqual)
{
    const sBattleSaveData save = fullSave();
    sBattleSaveData read;
    std::string error;
    ASSERT_TRUE(decode(encodeBattleSave(save), read, error)) << error;
    EXPECT_EQ(read, save);
}

TEST(BattleSaveFormat, SizesFollowTheLayout)
{
    sBattleSaveData save;
    save.mission = "forest_1";
    // An otherwise empty save takes 117 fixed bytes plus the mission name at its own length, here
    // 8 for "forest_1". A bare tower adds 264 + 24 bytes, healing 12 more (three floats), and a
    // commander 4 for the id plus 256 for the name field.
    EXPECT_EQ(encodeBattleSave(save).size(), 117u + 8u);
    save.towers = {bareTower()};
    EXPECT_EQ(encodeBattleSave(save).size(), 117u + 8u + 264u + 24u);
    save.towers[0].hasHealing = true;
    save.towers[0].hasCommander = true;
    EXPECT_EQ(encodeBattleSave(save).size(), 117u + 8u + 264u + 24u + 12u + 4u + 256u);
}

TEST(BattleSaveFormat, EveryCutShortFileIsRefused)
{
    const std::vector<uint8_t> bytes = encodeBattleSave(fullSave());
    // Every prefix from 0 bytes up to one byte short is tried, so each field's bounds check is
    // hit. A refusal must also leave an error message.
    for (size_t size = 0; size < bytes.size(); ++size) {
        sBattleSaveData read;
        std::string error;
        EXPECT_FALSE(decodeBattleSave(bytes.data(), size, read, error)) << "cut at " << size;
        EXPECT_FALSE(error.empty()) << "cut at " << size;
    }
}

TEST(BattleSaveFormat, DamagedFieldsAreRefused)
{
    const sBattleSaveData base = fullSave();
    // Offsets into the good bytes, built from the field sizes. With "forest_2" (8 characters),
    // mission = 12 is the world index, castle = 12 + 17 = 29, towers = 49 is the tower count,
    // firstNode = 57 follows the count and the first tower's type, and firstFlags = 57 + 256 + 8 =
    // 321.
    const size_t mission = 4 + base.mission.size();
    const size_t castle = mission + 17;
    const size_t towers = castle + 20;
    const size_t firstNode = towers + 4 + 4;
    const size_t firstFlags = firstNode + 256 + 8;
    struct sCase {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* error;
    };
    // The countdown case writes -nan, so a NaN with its sign bit set must be refused too, not only
    // the positive one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case names the substring the error must contain. "tower count past the bytes" uses 200
    // towers so that the count check passes and only the lack of bytes refuses it. The last two
    // cases work from the end of the file, where the battle money is the final four bytes.
    const std::vector<sCase> cases = {
        {"mission length 0", [](auto& b) { putInt(b, 0, 0); }, "mission name length"},
        {"mission length past 128", [](auto& b) { putInt(b, 0, 129); }, "mission name length"},
        {"negative mission length", [](auto& b) { putInt(b, 0, -8); }, "mission name length"},
        {"mission path", [](auto& b) { std::memcpy(&b[4], "../../x1", 8); }, "plain name"},
        {"mission with a slash", [](auto& b) { b[9] = '/'; }, "plain name"},
        {"world index below 0", [=](auto& b) { putInt(b, mission, -1); }, "world index"},
        {"world index far away", [=](auto& b) { putInt(b, mission, 1 << 30); }, "world index"},
        {"tournament flag 2", [=](auto& b) { b[mission + 4] = 2; }, "tournament flag"},
        {"end state 7", [=](auto& b) { putInt(b, mission + 5, 7); }, "end state"},
        {"negative wave", [=](auto& b) { putInt(b, mission + 9, -1); }, "wave index"},
        {"score NaN", [=](auto& b) { putFloat(b, mission + 13, nan); }, "score"},
        {"castle health infinite", [=](auto& b) { putFloat(b, castle, inf); }, "castle health"},
        {"countdown NaN", [=](auto& b) { putFloat(b, castle + 8, -nan); }, "invulnerability"},
        {"tower count huge", [=](auto& b) { putInt(b, towers, 0x7fffffff); }, "tower count"},
        {"tower count past the bytes", [=](auto& b) { putInt(b, towers, 200); }, "more bytes"},
        {"negative tower count", [=](auto& b) { putInt(b, towers, -1); }, "tower count"},
        {"tower type 5", [=](auto& b) { putInt(b, towers + 4, 5); }, "tower type"},
        {"node name without its zero", [=](auto& b) { std::memset(&b[firstNode], 'a', 256); },
         "terminating zero"},
        {"empty node name", [=](auto& b) { b[firstNode] = 0; }, "node name is empty"},
        {"sub-level 99", [=](auto& b) { putInt(b, firstNode + 260, 99); }, "sub-level"},
        {"healing flag 3", [=](auto& b) { b[firstFlags + 1] = 3; }, "healing flag"},
        {"tower position NaN", [=](auto& b) { putFloat(b, firstFlags + 3, nan); }, "position"},
        {"trailing byte", [](auto& b) { b.push_back(0); }, "follow the battle money"},
        {"negative money", [](auto& b) { putInt(b, b.size() - 4, -5); }, "battle money"},
    };
    const std::vector<uint8_t> good = encodeBattleSave(base);
    for (const sCase& c : cases) {
        // Each case damages a fresh copy, so one case's change never leaks into the next.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        sBattleSaveData read;
        std::string error;
        EXPECT_FALSE(decode(bytes, read, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BattleSaveFormat, ACountPastTheBytesReservesNothing)
{
    // Only the bytes of one tower follow, however many the count claims.
    sBattleSaveData save;
    save.mission = "m";
    save.towers = {bareTower()};
    std::vector<uint8_t> bytes = encodeBattleSave(save);
    // With mission "m", the tower count sits at 4 + 1 + 17 + 20 = 42. Setting it to
    // battleSaveLimits::kTowers leaves only one tower's bytes behind it. The refused decode must
    // leave read.towers empty.
    putInt(bytes, 4 + 1 + 17 + 20, battleSaveLimits::kTowers);
    sBattleSaveData read;
    std::string error;
    EXPECT_FALSE(decode(bytes, read, error));
    EXPECT_TRUE(read.towers.empty());
}

TEST(BattleSaveFormat, NamesLongerThanTheirFieldsAreCutToFit)
{
    sBattleSaveData save;
    save.mission = std::string(200, 'm');
    save.towers = {bareTower()};
    save.towers[0].node = std::string(300, 'n');
    save.towers[0].hasCommander = true;
    save.towers[0].commanderName = std::string(256, 'c');
    sBattleSaveData read;
    std::string error;
    ASSERT_TRUE(decode(encodeBattleSave(save), read, error)) << error;
    // The encoder cuts names to fit: 128 characters of the mission stay. The node and commander
    // fields are 256 bytes with a terminating zero, so 255 characters stay, even for a name of
    // exactly 256.
    EXPECT_EQ(read.mission, std::string(128, 'm'));
    EXPECT_EQ(read.towers[0].node, std::string(255, 'n'));
    EXPECT_EQ(read.towers[0].commanderName, std::string(255, 'c'));
}
