// Waves: spawn timing, the early-call factor, the last group's walk, the
// enemy counts, the spawn schedule and the questions about units.
#include "game/level/Waves.h"

#include "game/path/SplinePath.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace
{

// One spawn as the fake host saw it: its clock at the call, and the group's unit, path and score
// factor.
struct sSpawn {
    float time;
    uint8_t unitId;
    uint32_t pathId;
    float factorScore;
};

// Units "goblin" (id 0, speed 10), "carrier" (id 1), "bird" (id 6, air) and
// "statue" (id 3, no speed); path 1 of 301 samples-ish, path 2 shorter.
class cFakeHost final : public iWaveHost
{
  public:
    // Builds paths 1 and 2 as straight lines along x, 300 and 100 units long, each from four
    // evenly spaced base points.
    cFakeHost()
    {
        for (int id : {1, 2}) {
            auto path = std::make_unique<cPath>();
            path->setId(id);
            const float length = id == 1 ? 300.0f : 100.0f;
            for (float x : {0.0f, length / 3.0f, 2.0f * length / 3.0f, length})
                path->addBasePoint({x, 0.0f});
            path->build();
            paths[id] = std::move(path);
        }
    }
    const cPath* findPath(int id) const override
    {
        const auto found = paths.find(id);
        return found != paths.end() ? found->second.get() : nullptr;
    }
    bool findUnit(const std::string& name, uint8_t& unitId, float& speed) const override
    {
        // Unit table by name, giving id and speed. "statue" has speed 0, and unknown names return
        // false and leave the outputs unset.
        const std::map<std::string, std::pair<uint8_t, float>> units = {{"goblin", {0, 10.0f}},
                                                                        {"carrier", {1, 5.0f}},
                                                                        {"bird", {6, 20.0f}},
                                                                        {"statue", {3, 0.0f}}};
        const auto found = units.find(name);
        if (found == units.end())
            return false;
        unitId = found->second.first;
        speed = found->second.second;
        return true;
    }
    // Every unit reports a track delta of 10; only unit 6 has kind 2, and all others have 0.
    float getTrackDelta(uint8_t) const override { return 10.0f; }
    uint8_t getUnitKind(uint8_t unitId) const override { return unitId == 6 ? 2 : 0; }
    bool isBattleRunning() const override { return running; }
    // Records the spawn and returns the record's address, so the wave gets a non-null handle for
    // each enemy.
    cEnemyBase* spawnEnemy(const sWaveGroup& group) override
    {
        spawns.push_back({clock, group.unitId, group.pathId, group.factors.factorScore});
        return reinterpret_cast<cEnemyBase*>(&spawns.back());
    }
    void addNameLabel(cEnemyBase*, const std::u16string& title, const std::u16string&) override
    {
        labels.push_back(title);
    }
    void onBossSpawn() override { ++bossSpawns; }
    // Called after a group has spawned its enemies; only the path is kept.
    void onGroupSpawned(uint32_t pathId, uint8_t, float) override
    {
        finishedPaths.push_back(pathId);
    }
    // Extra early-call bonus, 0 unless a test sets it.
    float getNewWaveBonus() const override { return newWaveBonus; }

    std::map<int, std::unique_ptr<cPath>> paths;
    bool running = true;
    float clock = 0.0f;
    float newWaveBonus = 0.0f;
    std::vector<sSpawn> spawns;
    std::vector<std::u16string> labels;
    std::vector<uint32_t> finishedPaths;
    int bossSpawns = 0;
};

std::unique_ptr<cWave> loadWave(cFakeHost& host, const std::string& groups)
{
    // Wraps the groups in the wave and enemies elements that load expects; the wave calls back
    // into host, so host must outlive it.
    const std::string text = "<wave><enemies>" + groups + "</enemies></wave>";
    Engine::cXML element(text.c_str(), text.size());
    auto wave = std::make_unique<cWave>(&host);
    wave->load(element);
    return wave;
}

// Runs the wave frame by frame and records the frame time of each spawn.
void run(cFakeHost& host, cWave& wave, float seconds, float dt)
{
    // The clock advances before update, so a spawn is stamped with the end of the frame it happens
    // in; the float loop can run one extra frame.
    for (float t = 0.0f; t < seconds; t += dt) {
        host.clock += dt;
        wave.update(dt);
    }
}

std::vector<float> spawnTimes(const cFakeHost& host)
{
    std::vector<float> times;
    for (const sSpawn& s : host.spawns)
        times.push_back(s.time);
    return times;
}

} // namespace

TEST(Waves, GroupsSpawnAtTheirTimes)
{
    struct sCase {
        const char* group;
        float dt;
        std::vector<float> expected;
    };
    // With dt 0.375, frames end at 1.875 and 2.25, so the first enemy comes at 2.25. The next are
    // due at 2.5 and 3.0, not 0.5 after that late first one, giving 2.625 and 3.0.
    const sCase cases[] = {
        // Each enemy in the first frame at or after its time.
        {"<g enemy_id=\"goblin\" path_id=\"1\" start_time=\"2\" delta_time=\"0.5\" count=\"3\"/>",
         0.25f,
         {2.0f, 2.5f, 3.0f}},
        {"<g enemy_id=\"goblin\" path_id=\"1\" start_time=\"2\" delta_time=\"0.5\" count=\"3\"/>",
         0.375f,
         {2.25f, 2.625f, 3.0f}},
        // No interval: one enemy per frame.
        {"<g enemy_id=\"goblin\" path_id=\"1\" start_time=\"1\" count=\"3\"/>",
         0.25f,
         {1.0f, 1.25f, 1.5f}},
    };
    for (const sCase& c : cases) {
        cFakeHost host;
        auto wave = loadWave(host, c.group);
        wave->start();
        run(host, *wave, 5.0f, c.dt);
        const std::vector<float> times = spawnTimes(host);
        ASSERT_EQ(times.size(), c.expected.size()) << c.group;
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.expected[i], 1e-3f) << c.group << " #" << i;
        EXPECT_FALSE(wave->isSpawning());
        // There is one notification for the group, after its enemies have spawned.
        EXPECT_EQ(host.finishedPaths, std::vector<uint32_t>{1});
    }
}

TEST(Waves, GroupsThatCannotSpawnAreLeftOut)
{
    cFakeHost host;
    auto wave = loadWave(host, "<a enemy_id=\"dragon\" count=\"3\"/>"
                               "<b enemy_id=\"goblin\" count=\"0\"/>"
                               "<c enemy_id=\"goblin\" count=\"2\" path_id=\"9\"/>");
    // Only the group on the missing path stays; it still spawns.
    ASSERT_EQ(wave->getGroups().size(), 1u);
    wave->start();
    run(host, *wave, 1.0f, 0.1f);
    EXPECT_EQ(host.spawns.size(), 2u);
    // Without a battle nothing spawns, the clock still runs.
    cFakeHost idle;
    idle.running = false;
    auto waiting = loadWave(idle, "<g enemy_id=\"goblin\" path_id=\"1\" count=\"1\"/>");
    waiting->start();
    EXPECT_FALSE(waiting->update(1.0f));
    EXPECT_TRUE(idle.spawns.empty());
    EXPECT_FLOAT_EQ(waiting->getElapsed(), 1.0f);
}

TEST(Waves, BossNotificationOnceAtTheFirstEnemy)
{
    cFakeHost host;
    auto wave = loadWave(host, "<g enemy_id=\"goblin\" path_id=\"1\" boss=\"2\" count=\"3\" "
                               "delta_time=\"0.1\" title=\"Chief\"/>");
    EXPECT_EQ(wave->getGroups()[0].factors.boss, 2);
    wave->start();
    run(host, *wave, 1.0f, 0.1f);
    // Three enemies spawn, yet the host hears of the boss once and gets the title once.
    EXPECT_EQ(host.bossSpawns, 1);
    EXPECT_EQ(host.spawns.size(), 3u);
    EXPECT_EQ(host.labels, std::vector<std::u16string>{u"Chief"}) << "one labelled enemy";
}

TEST(Waves, TwoWavesSpawnOnSeparateClocks)
{
    cFakeHost host;
    cWaves waves(&host);
    // Wave 0 has goblins at 1, 2 and 3 s; wave 1 has one bird at 0.25 s on path 2.
    waves.addWave(loadWave(host, "<g enemy_id=\"goblin\" path_id=\"1\" start_time=\"1\" "
                                 "delta_time=\"1\" count=\"3\"/>"));
    waves.addWave(
        loadWave(host, "<g enemy_id=\"bird\" path_id=\"2\" start_time=\"0.25\" count=\"1\"/>"));
    waves.startWave(0);
    // Twelve steps of 0.125 s reach 1.5 s; only the first goblin, at 1 s, has spawned.
    for (int i = 0; i < 12; ++i) {
        host.clock += 0.125f;
        waves.update(0.125f);
    }
    // Called early at 1.5 s; the second wave's clock starts at 0.
    waves.startWave(1);
    EXPECT_EQ(waves.getCurrentIndex(), 1u);
    for (int i = 0; i < 24; ++i) {
        host.clock += 0.125f;
        waves.update(0.125f);
    }
    // Wave 0 keeps spawning after wave 1 starts: the bird at 1.5 + 0.25 = 1.75 s falls between the
    // goblins at 1, 2 and 3 s.
    ASSERT_EQ(host.spawns.size(), 4u);
    EXPECT_EQ(host.spawns[1].unitId, 6);
    EXPECT_FLOAT_EQ(host.spawns[1].time, 1.75f) << "0.25 s on its own clock";
    EXPECT_FLOAT_EQ(host.spawns[2].time, 2.0f);
    EXPECT_FLOAT_EQ(host.spawns[3].time, 3.0f);
    EXPECT_TRUE(waves.noWaveSpawning());
}

TEST(Waves, EarlyCallFactorScalesTheScore)
{
    struct sCase {
        float elapsedPercent;
        float bonus;
        float factor;
    };
    // At 25 percent of the way to the last spawn the factor is 1.75, and at 50 percent it is 1.5.
    // A 0.5 bonus turns 1.75 into 1.75 x 1.5 = 2.625, and at or past 100 percent the factor stays
    // 1.
    const sCase cases[] = {
        {25.0f, 0.0f, 1.75f}, {50.0f, 0.0f, 1.5f},  {25.0f, 0.5f, 2.625f},
        {100.0f, 0.0f, 1.0f}, {150.0f, 0.0f, 1.0f},
    };
    for (const sCase& c : cases) {
        cFakeHost host;
        host.newWaveBonus = c.bonus;
        cWaves waves(&host);
        // Last spawn at 2 + 4 x 2 = 10 s.
        waves.addWave(loadWave(host, "<g enemy_id=\"goblin\" path_id=\"1\" start_time=\"2\" "
                                     "delta_time=\"2\" count=\"5\"/>"));
        waves.addWave(loadWave(
            host, "<g enemy_id=\"goblin\" path_id=\"1\" factor_score=\"2\" count=\"1\"/>"));
        waves.startWave(0);
        // The first wave, started with no wave before it, keeps factor 1.
        EXPECT_FLOAT_EQ(waves.getWave(0)->getScoreFactor(), 1.0f);
        // Elapsed time as a share of the 10 s last spawn, e.g. 25 percent is 2.5 s, run in 100
        // equal steps.
        const float seconds = 10.0f * c.elapsedPercent / 100.0f;
        for (int i = 0; i < 100; ++i)
            waves.update(seconds / 100.0f);
        waves.startWave(1);
        EXPECT_NEAR(waves.getWave(1)->getScoreFactor(), c.factor, 1e-3f) << c.elapsedPercent;
        // The group's own factor_score of 2 is scaled by the wave factor, e.g. 2 x 1.75 = 3.5.
        EXPECT_NEAR(waves.getWave(1)->getGroups()[0].factors.factorScore, 2.0f * c.factor, 2e-3f);
    }
}

TEST(Waves, LastGroupIsTheOneThatArrivesLatest)
{
    cFakeHost host;
    // Path 1 has about 600 samples, path 2 about 200. The goblins on path 1
    // (speed 10) arrive near 1 + 59; the bird (speed 20 x 2) on path 2 at 30.
    auto wave =
        loadWave(host, "<b enemy_id=\"bird\" path_id=\"2\" start_time=\"30\" "
                       "factor_speed_move=\"2\" count=\"1\"/>"
                       "<g enemy_id=\"goblin\" path_id=\"1\" start_time=\"1\" count=\"1\"/>"
                       "<s enemy_id=\"statue\" path_id=\"1\" start_time=\"100\" count=\"1\"/>");
    // The bird arrives at about 30 + 200 / 40 = 35 s and the goblin near 60 s, so path 1 is the
    // last.
    EXPECT_EQ(wave->getLastPathId(), 1);
    // The statue spawns at 100 on path 1 but has speed 0, and the last spawn time is the goblin's
    // 1 s, not the statue's 100.
    EXPECT_FLOAT_EQ(wave->getLastSpawnTime(), 1.0f);
    // speed_coefficient_for_last_enemy is not set in this test: 1.
    EXPECT_FLOAT_EQ(wave->getLastEnemySpeed(), 10.0f);
    // hasUnit is true for any unit id used in a group, the speedless statue included, and false
    // for ids that no group uses.
    EXPECT_TRUE(wave->hasUnit(0));
    EXPECT_TRUE(wave->hasUnit(6));
    EXPECT_TRUE(wave->hasUnit(3));
    EXPECT_FALSE(wave->hasUnit(1));
    EXPECT_FALSE(wave->hasUnit(200));
}

TEST(Waves, EnemyCountsAndInvokeMoney)
{
    cFakeHost host;
    cWaves waves(&host);
    waves.addWave(
        loadWave(host, "<a enemy_id=\"carrier\" path_id=\"1\" count=\"2\" factor_money=\"1.5\"/>"
                       "<b enemy_id=\"goblin\" path_id=\"1\" count=\"4\" factor_money=\"0.6\"/>"));
    waves.addWave(loadWave(host, "<g enemy_id=\"goblin\" path_id=\"1\" count=\"1\"/>"));
    // A carrier counts three times.
    EXPECT_EQ(waves.getWave(0)->getEnemyCount(), 2 * 3 + 4);
    // 2 x 1.5 + 4 x 0.6 = 5.4, truncated; the coefficient is not set here: 1.
    EXPECT_EQ(waves.getWave(0)->getMoneyWeight(), 5);
    waves.startWave(0);
    // After wave 0 starts, the invoke money is 5, wave 0's own money weight.
    EXPECT_EQ(waves.getInvokeMoney(), 5);
    waves.startWave(1);
    EXPECT_EQ(waves.getInvokeMoney(), 0) << "no wave follows the last";
    // Wave numbers past the end wrap around.
    waves.startWave(5);
    EXPECT_EQ(waves.getCurrentIndex(), 1u);
    // Without waves starting does nothing.
    cWaves none(&host);
    none.startWave(3);
    EXPECT_EQ(none.getCurrentWave(), nullptr);
    EXPECT_TRUE(none.noWaveSpawning());
}

TEST(Waves, SpawnScheduleSortsByTimeThenHealth)
{
    cFakeHost host;
    auto wave =
        loadWave(host, "<a enemy_id=\"goblin\" path_id=\"1\" start_time=\"3\" count=\"1\"/>"
                       "<b enemy_id=\"bird\" path_id=\"1\" start_time=\"1\" count=\"1\"/>"
                       "<c enemy_id=\"goblin\" path_id=\"1\" start_time=\"1\" "
                       "factor_health=\"2\" count=\"1\"/>"
                       "<d enemy_id=\"goblin\" path_id=\"2\" start_time=\"5\" count=\"1\"/>");
    // Keyed by path id; paths 7 and 2 are pre-filled to show which lists the wave overwrites.
    tSpawnSchedule schedule;
    schedule[7] = {sSpawnEntry{}};
    schedule[2] = {sSpawnEntry{}, sSpawnEntry{}};
    wave->getSpawnSchedule(schedule);
    // Path 1 gets three entries: at the shared time 1 the goblin with factor_health 2 comes before
    // the bird, and the goblin at 3 s comes last.
    ASSERT_EQ(schedule[1].size(), 3u);
    EXPECT_FLOAT_EQ(schedule[1][0].nextSpawnTime, 1.0f);
    EXPECT_FLOAT_EQ(schedule[1][0].factorHealth, 2.0f);
    EXPECT_EQ(schedule[1][1].unitId, 6);
    EXPECT_EQ(schedule[1][1].unitKind, 2);
    EXPECT_FLOAT_EQ(schedule[1][2].nextSpawnTime, 3.0f);
    EXPECT_EQ(schedule[2].size(), 1u) << "replaced";
    EXPECT_EQ(schedule[7].size(), 1u) << "other paths stay";
}

TEST(Waves, QuestionsAboutUnitsOfTheSpawningWave)
{
    cFakeHost host;
    cWaves waves(&host);
    waves.addWave(
        loadWave(host, "<g enemy_id=\"goblin\" path_id=\"1\" count=\"9\" delta_time=\"1\"/>"));
    waves.addWave(
        loadWave(host, "<g enemy_id=\"bird\" path_id=\"2\" count=\"1\" color=\"ff0000\"/>"));
    // Before any wave starts nothing is spawning, and a group that is not found comes back with
    // unitId 255.
    EXPECT_FALSE(waves.isUnitInSpawningWave(0));
    EXPECT_EQ(waves.getActiveGroupForUnit(0).unitId, 255);
    waves.startWave(0);
    EXPECT_TRUE(waves.isUnitInSpawningWave(0));
    EXPECT_FALSE(waves.isUnitInSpawningWave(6));
    EXPECT_EQ(waves.getActiveGroupForUnit(0).count, 9u);
    // The next wave is searched: the bird is in it and the goblin is not, which gives 255.
    const sWaveGroup next = waves.getNextWaveGroupForUnit(6);
    EXPECT_EQ(next.unitId, 6);
    // Six hex digits get an alpha of FF on top: ff0000 becomes 0xFFFF0000.
    EXPECT_EQ(next.color, 0xFFFF0000u) << "six digits stay opaque";
    EXPECT_EQ(waves.getNextWaveGroupForUnit(0).unitId, 255);
}

TEST(Waves, FactorAdjustmentOnlyOncePerWave)
{
    cFakeHost host;
    auto wave = loadWave(host, "<g enemy_id=\"goblin\" path_id=\"1\" count=\"1\"/>");
    // The second mark is ignored and the first adjustment stays.
    wave->markFactorAdjusted(1);
    wave->markFactorAdjusted(2);
    EXPECT_EQ(wave->getFactorAdjustment(), 1);
}
