// The level model: what a level file builds, the levels it refuses, the place
// hit test, the wave questions and the finish reward.
#include "game/level/World.h"

#include "Profile.h"
#include "common/AppSettings.h"
#include "game/castle/Castle.h"
#include "game/level/TowerPlace.h"
#include "game/path/SplinePath.h"
#include "support/ui/guiWidgetsTestSupport.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

// Units "goblin" (id 0, speed 100) and "bird" (id 6, speed 50); spawns are counted.
class cUnitsHost final : public iWaveHost
{
  public:
    // No path is given by the host; the paths these tests check come from the level text through
    // the world.
    const cPath* findPath(int) const override { return nullptr; }
    // Any name but these two is unknown, which is how the "dragon" groups below are dropped or
    // refused.
    bool findUnit(const std::string& name, uint8_t& unitId, float& speed) const override
    {
        if (name != "goblin" && name != "bird")
            return false;
        // The goblin's speed of 100 is what the walk time check at 358 divides by.
        unitId = name == "goblin" ? 0 : 6;
        speed = name == "goblin" ? 100.0f : 50.0f;
        return true;
    }
    float getTrackDelta(uint8_t) const override { return 0.0f; }
    uint8_t getUnitKind(uint8_t unitId) const override { return unitId == 6 ? 2 : 0; }
    bool isBattleRunning() const override { return true; }
    // Spawned enemies are only counted, never built; 362 checks the count after the frames at 360.
    cEnemyBase* spawnEnemy(const sWaveGroup&) override
    {
        ++spawned;
        return nullptr;
    }
    void addNameLabel(cEnemyBase*, const std::u16string&, const std::u16string&) override {}
    void onBossSpawn() override {}
    void onGroupSpawned(uint32_t, uint8_t, float) override {}
    float getNewWaveBonus() const override { return 0.0f; }
    int spawned = 0;
};

// Path 1 has four points and the only marker attributes; they are read back through the path and
// the world at 225 to 228.
const char* const pathA = "<p1 id=\"1\" end_marker_shift=\"5 6\" revert_markers=\"1\">"
                          "<a pos=\"0 100\"/><b pos=\"300 100\"/><c pos=\"600 100\"/>"
                          "<d pos=\"900 100\"/></p1>";
// Path 2 has three points and no marker attributes, so its markers are not reverted; three points
// is enough, while the two-point path at 284 is refused.
const char* const pathB = "<p2 id=\"2\"><a pos=\"0 300\"/><b pos=\"300 300\"/>"
                          "<c pos=\"600 300\"/></p2>";
// Bonus kinds 1, none and 9; the test at 239 expects the 9 to become 0.
const char* const places = "<tower_places><a pos=\"100 200\" bonus=\"1\"/>"
                           "<b pos=\"400 200\"/><c pos=\"700 200\" bonus=\"9\"/></tower_places>";
// w2 names a unit the host does not know, so it is dropped; waves 0 and 1 of the world are then w1
// (four goblins on path 1, one second apart, money factor 2) and w3 (two birds on path 2).
const char* const waves = "<waves>"
                          "<w1><enemies><g enemy_id=\"goblin\" path_id=\"1\" count=\"4\" "
                          "delta_time=\"1\" factor_money=\"2\"/></enemies></w1>"
                          "<w2><enemies><g enemy_id=\"dragon\" count=\"1\"/></enemies></w2>"
                          "<w3><enemies><g enemy_id=\"bird\" path_id=\"2\" count=\"2\"/>"
                          "</enemies></w3>"
                          "</waves>";

// Passing an empty string as wavesText gives a level with no waves element at all, which the
// refusal cases use.
std::string level(const std::string& background, const std::string& wavesText = waves,
                  const std::string& root = "money_start=\"150\" lives=\"3\"")
{
    return "<level " + root + ">" + background + wavesText + "</level>";
}

std::string background(const std::string& inside)
{
    return "<background screen_offset=\"0 0\">" + inside + "</background>";
}

class WorldTest : public ::testing::Test
{
  protected:
    // The host is set before any load, since loading a wave asks it for every unit name.
    void SetUp() override { world.setWaveHost(&host); }

    // The text is parsed in memory; the file path passed here is the one the warnings at 262 name.
    bool load(const std::string& text)
    {
        Engine::cXML root(text.c_str(), text.size());
        return world.loadLevelFrom(root, "test", "game/worlds/test.xml");
    }

    cUnitsHost host;
    cWorld world;
};

} // namespace

TEST_F(WorldTest, LevelBuildsPathsPlacesCastleAndWaves)
{
    ASSERT_TRUE(load(level(
        background(std::string("<castle/><pathes>") + pathA + pathB + "</pathes>" + places))));
    // Both paths of the background are kept, looked up by their id attribute, not their element
    // name.
    ASSERT_EQ(world.getPaths().size(), 2u);
    const cPath* first = world.findPath(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getEndMarkerShift(), Engine::cVector2(5, 6));
    EXPECT_TRUE(first->isRevertMarkers());
    EXPECT_EQ(world.getPathEndMarkerShift(1), Engine::cVector2(5, 6));
    EXPECT_TRUE(world.isPathMarkersReverted(1));
    EXPECT_FALSE(world.isPathMarkersReverted(2));
    EXPECT_EQ(world.findPath(3), nullptr);
    EXPECT_EQ(world.getPathEndMarkerShift(3), Engine::cVector2());
    Engine::cVector2 start;
    ASSERT_TRUE(first->getSample(0, start));
    // Path samples and place positions both come back shifted by the field offset.
    EXPECT_EQ(start, Engine::cVector2(0, 100) + world.getFieldOffset());

    ASSERT_EQ(world.getCellPositions().size(), 3u);
    EXPECT_EQ(world.getCellPositions()[1], Engine::cVector2(400, 200) + world.getFieldOffset());
    EXPECT_EQ(world.getPlaceById(0)->getBonusKind(), 1);
    EXPECT_EQ(world.getPlaceById(2)->getBonusKind(), 0) << "an unknown bonus kind is none";
    EXPECT_EQ(world.getPlaceById(3), nullptr);

    ASSERT_NE(world.getCastle(), nullptr);
    EXPECT_FALSE(world.getCastle()->isDestroyed());

    // The wave of unknown units is dropped: two waves stay.
    EXPECT_EQ(world.getWavesCount(), 2);
    EXPECT_EQ(world.getWaveEnemyCount(0), 4);
    EXPECT_EQ(world.getWaveEnemyCount(1), 2);
    // A wave index past the last gives an enemy count of 0.
    EXPECT_EQ(world.getWaveEnemyCount(2), 0);
}

TEST_F(WorldTest, EveryDroppedGroupAndWaveIsLoggedOnceNamingTheFileAndTheElement)
{
    // The trace collects the debug lines written while loading.
    widgetTest::cTrace trace;
    ASSERT_TRUE(load(level(background(std::string("<castle/><pathes>") + pathA + "</pathes>"),
                           "<waves><w1><enemies><g enemy_id=\"goblin\" path_id=\"1\" count=\"2\"/>"
                           "<zero enemy_id=\"goblin\" count=\"0\"/></enemies></w1>"
                           "<w2><enemies><dr enemy_id=\"dragon\" count=\"1\"/></enemies></w2>"
                           "</waves>")));
    // w1 keeps its goblin group after the zero-count group is skipped; w2 loses its only group and
    // is left out, so one wave stays.
    EXPECT_EQ(world.getWavesCount(), 1);
    const char* const lines[] = {
        "(WW) game/worlds/test.xml, wave 1 ('w1'), group 'zero': count 0; the group is skipped.",
        "(WW) game/worlds/test.xml, wave 2 ('w2'), group 'dr': unknown enemy_id 'dragon'; the "
        "group is skipped.",
        "(WW) game/worlds/test.xml, wave 2 ('w2'): no group is left; the wave is left out.",
    };
    for (const char* line : lines)
        EXPECT_EQ(trace.count("debug", line), 1u) << line << "\n" << trace.text();
    // Exactly three lines name the file, so no other warning is written for this level.
    EXPECT_EQ(trace.count("debug", "game/worlds/test.xml"), 3u) << trace.text();
}

TEST_F(WorldTest, LevelsTheBattleCannotRunAreRefused)
{
    // The smallest background that loads: 301 loads it with the default waves.
    const std::string castlePaths = std::string("<castle/><pathes>") + pathA + "</pathes>";
    struct sCase {
        const char* what;
        std::string text;
    };
    // Each case breaks a single requirement of a level that otherwise loads.
    const sCase cases[] = {
        {"no background", level("")},
        {"no castle", level(background(std::string("<pathes>") + pathA + "</pathes>"))},
        {"no pathes", level(background("<castle/>"))},
        {"empty pathes", level(background("<castle/><pathes/>"))},
        {"only a two-point path",
         level(background("<castle/><pathes><p id=\"1\"><a pos=\"0 0\"/><b pos=\"9 9\"/></p>"
                          "</pathes>"))},
        {"no waves", level(background(castlePaths), "")},
        {"empty waves", level(background(castlePaths), "<waves/>")},
        {"waves of unknown units",
         level(background(castlePaths),
               "<waves><w><enemies><g enemy_id=\"dragon\" count=\"2\"/></enemies></w></waves>")},
        {"enemies without health",
         level(background(castlePaths), "<waves><w><enemies><g enemy_id=\"goblin\" count=\"2\" "
                                        "factor_health=\"0\"/></enemies></w></waves>")},
        {"enemies that cannot move",
         level(background(castlePaths), "<waves><w><enemies><g enemy_id=\"goblin\" count=\"2\" "
                                        "factor_speed_move=\"-1\"/></enemies></w></waves>")},
    };
    for (const sCase& c : cases)
        EXPECT_FALSE(load(c.text)) << c.what;
    EXPECT_TRUE(load(level(background(castlePaths)))) << "the same level whole";
}

TEST_F(WorldTest, LevelNamesThatAreNotPlainNamesAreRefused)
{
    // Every one of these names makes loadLevel return false.
    for (const char* name : {"../../etc/passwd", "forest/1", "", "a.xml", "missing_level"})
        EXPECT_FALSE(world.loadLevel(name)) << name;
}

TEST_F(WorldTest, PlaceHitTestFollowsTheFilter)
{
    ASSERT_TRUE(load(level(
        background(std::string("<castle/><pathes>") + pathA + "</pathes>" +
                   "<tower_places><a pos=\"100 200\"/><b pos=\"400 200\"/></tower_places>"))));
    const Engine::cVector2 offset = world.getFieldOffset();
    // Points at 0.9 and 1.1 cell radii from the first place's centre lie just inside and just
    // outside its hit circle.
    const float r = world.getCellRadius();
    const Engine::cVector2 onFirst = Engine::cVector2(100 + r * 0.9f, 200) + offset;
    const Engine::cVector2 besideFirst = Engine::cVector2(100 + r * 1.1f, 200) + offset;
    const Engine::cVector2 onSecond = Engine::cVector2(400, 200 - r * 0.5f) + offset;
    struct sCase {
        int filter;
        Engine::cVector2 point;
        bool hit;
    };
    // Filter -1 allows every place, a filter of 0 or more allows only the place of that index, and
    // 3 (past the two places), 2 and -2 allow none.
    const sCase cases[] = {
        {-1, onFirst, true}, {-1, onSecond, true}, {-1, besideFirst, false},
        {0, onFirst, true},  {0, onSecond, false}, {1, onSecond, true},
        {3, onFirst, false}, {2, onSecond, false}, {-2, onFirst, false},
    };
    for (const sCase& c : cases) {
        world.setPlaceFilter(c.filter);
        EXPECT_EQ(world.isPointOnAllowedPlace(c.point), c.hit)
            << "filter " << c.filter << " at " << c.point.x;
    }
    // Blocking all places is the filter -2, allowing all is -1.
    world.blockAllPlaces();
    EXPECT_EQ(world.getPlaceFilter(), -2);
    world.allowAllPlaces();
    EXPECT_EQ(world.getPlaceFilter(), -1);
}

TEST_F(WorldTest, WavesThroughTheWorld)
{
    ASSERT_TRUE(
        load(level(background(std::string("<castle/><pathes>") + pathA + pathB + "</pathes>"))));
    // After starting wave 0 of two, the next wave can still be invoked.
    world.startWave(0);
    EXPECT_EQ(world.getCurrentWaveIndex(), 0);
    EXPECT_FALSE(world.isLastWave());
    EXPECT_TRUE(world.invokeNextWave());
    EXPECT_FALSE(world.noWaveSpawning());
    // Four goblins one second apart: the last spawns at 3 s.
    EXPECT_FLOAT_EQ(world.getTimeToLastSpawn(), 3.0f);
    EXPECT_TRUE(world.isUnitInSpawningWave(0));
    EXPECT_FALSE(world.isUnitInSpawningWave(6));
    // The bird's next group is w3's, of two birds.
    EXPECT_EQ(world.getNextWaveGroupForUnit(6).count, 2u);
    // The walk of the last goblin: path 1's samples at speed 100 times the
    // last-enemy coefficient (1 without the setting).
    const float samples = static_cast<float>(world.findPath(1)->getSampleCount());
    // The tolerance allows for the float division of the sample count.
    EXPECT_NEAR(world.getLastEnemyWalkTime(), samples / 100.0f, 1e-3f);
    EXPECT_EQ(world.getInvokeMoney(), 8) << "4 goblins x money factor 2";
    // 240 frames of 1/60 s are four seconds, past the last spawn at 3 s, so all four goblins have
    // spawned.
    for (int i = 0; i < 240; ++i)
        world.update(1.0f / 60.0f);
    EXPECT_EQ(host.spawned, 4);
    // update returns true once no wave is spawning.
    EXPECT_TRUE(world.update(1.0f / 60.0f)) << "no wave spawns any more";
    EXPECT_LE(world.getTimeToLastSpawn(), 0.0f);
    // Wave 1 is the last of the two, so no next wave can be invoked and it brings no money.
    world.startWave(1);
    EXPECT_TRUE(world.isLastWave());
    EXPECT_FALSE(world.invokeNextWave());
    EXPECT_EQ(world.getInvokeMoney(), 0);
}

TEST_F(WorldTest, ReloadReplacesTheLevel)
{
    ASSERT_TRUE(load(level(
        background(std::string("<castle/><pathes>") + pathA + pathB + "</pathes>" + places))));
    // The filter is set before the reload to show that loading a level does not reset it.
    world.setPlaceFilter(1);
    ASSERT_TRUE(load(level(background(std::string("<castle/><pathes>") + pathB + "</pathes>"),
                           "<waves><w><enemies><g enemy_id=\"bird\" path_id=\"2\" count=\"1\"/>"
                           "</enemies></w></waves>")));
    EXPECT_EQ(world.getPaths().size(), 1u);
    EXPECT_EQ(world.findPath(1), nullptr);
    // The new background has no tower_places, so no cell positions are left from the first level.
    EXPECT_TRUE(world.getCellPositions().empty());
    EXPECT_EQ(world.getWavesCount(), 1);
    EXPECT_EQ(world.getPlaceFilter(), 1) << "the filter survives a reload";
}

TEST(WorldReward, ResultLevels)
{
    // Percent bands: 95 to 100 give 6, 51 to 94 give 5, 1 to 50 give 4, and 0 or below give 2.
    const std::pair<int, int> levels[] = {{100, 6}, {95, 6}, {94, 5}, {51, 5},
                                          {50, 4},  {1, 4},  {0, 2},  {-5, 2}};
    for (const auto& [percent, result] : levels)
        EXPECT_EQ(getResultLevel(percent), result) << percent;
}

TEST_F(WorldTest, FinishMoneyFromTheThreeRewardParts)
{
    // The settings are global, so they are saved here and restored at 413.
    const std::map<std::string, std::u16string> saved = appSettingsMap;
    struct sCase {
        const char16_t* setting;
        int percent;
        int money;
    };
    // "10 20 30" at 95 percent gives 10+20+30 = 60, at 94 gives 30, at 1 gives 10 and at 0 gives
    // nothing; with two parts the third counts as 0 (100 percent gives 30), a fourth part is
    // ignored (60), and an empty setting gives 0.
    const sCase cases[] = {
        {u"10 20 30", 95, 60}, {u"10 20 30", 94, 30},     {u"10 20 30", 1, 10}, {u"10 20 30", 0, 0},
        {u"10 20", 100, 30},   {u"10 20 30 40", 100, 60}, {u"", 100, 0},
    };
    for (const sCase& c : cases) {
        // The whole map is replaced, so cell_radius is set again alongside money_finish.
        appSettingsMap = {{"money_finish", c.setting}, {"cell_radius", u"40"}};
        ASSERT_TRUE(
            load(level(background(std::string("<castle/><pathes>") + pathA + "</pathes>"))));
        // The world always keeps three reward parts, whatever the setting holds.
        EXPECT_EQ(world.getFinishMoneyParts().size(), 3u);
        EXPECT_EQ(world.getFinishMoney(c.percent), c.money) << c.percent;
    }
    appSettingsMap = saved;
}

TEST_F(WorldTest, DifficultyFactorsScaleTheGroupsAndNeverZeroThem)
{
    // A game state is needed for the difficulty and the world name; it is deleted and the profile
    // values cleared at the end.
    g_gameState = new cGameState();
    const std::string castlePaths = std::string("<castle/><pathes>") + pathA + "</pathes>";
    struct sCase {
        const char* world;
        const char* record;
        float health, speed;
    };
    // Complexity 0 uses the "easy" factors (health 1.5, speed 1), multiplied by the world's
    // record: health 2 x 1.5 = 3 and speed 0.5 x 1 = 0.5.
    const sCase cases[] = {
        {"dangerousForest", "factor_health=\"2\" factor_speed_move=\"0.5\"", 2.0f * 1.5f, 0.5f},
        // Zero factors of the data count as 1.
        {"dangerousForest", "factor_health=\"0\" factor_speed_move=\"1\"", 1.5f, 1.0f},
        {"dangerousForest", "factor_health=\"1\" factor_speed_move=\"0\"", 1.5f, 1.0f},
        // A world without a record plays with neutral factors.
        {"winter_world", "factor_health=\"0\" factor_speed_move=\"0\"", 1.5f, 1.0f},
    };
    for (const sCase& c : cases) {
        const std::string text =
            std::string("<complexity><own_complexity>"
                        "<easy factor_health=\"1.5\" factor_hit_power=\"1\" "
                        "factor_speed_attack=\"1\" factor_speed_move=\"1\"/>"
                        "<hard factor_health=\"3\" factor_hit_power=\"1\" "
                        "factor_speed_attack=\"1\" factor_speed_move=\"1\"/>"
                        "</own_complexity><auto_balance_complexity>"
                        "<dangerousForest factor_hit_power=\"1\" factor_speed_attack=\"1\" ") +
            c.record + "/></auto_balance_complexity></complexity>";
        Engine::cXML complexity(text.c_str(), text.size());
        g_gameState->loadComplexityFrom(complexity);
        g_gameState->setComplexity(0);
        g_gameState->setWorldName(c.world);
        ASSERT_TRUE(load(level(background(castlePaths)))) << c.world << " " << c.record;
        // The factors of the first group of the first wave are the ones scaled.
        const sWaveFactors& f = world.getWaves()->getWave(0)->getGroups()[0].factors;
        EXPECT_FLOAT_EQ(f.factorHealth, c.health) << c.record;
        EXPECT_FLOAT_EQ(f.factorSpeedMove, c.speed) << c.record;
    }
    // In a tournament nothing is scaled.
    g_gameState->setTournamentBattle(true);
    ASSERT_TRUE(load(level(background(castlePaths))));
    EXPECT_FLOAT_EQ(world.getWaves()->getWave(0)->getGroups()[0].factors.factorHealth, 1.0f);
    delete g_gameState;
    g_gameState = nullptr;
    Engine::cProfile::clearValues();
}
