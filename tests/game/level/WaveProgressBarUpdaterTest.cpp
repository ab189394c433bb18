// The wave progress bar: the walk timer that starts the next wave, the fill
// animation after an early call, the kill percent and the next-wave hint.
#include "game/level/WaveProgressBarUpdater.h"

#include "Profile.h"
#include "common/AppSettings.h"
#include "game/level/World.h"
#include "game/path/SplinePath.h"
#include "system/GameState.h"
#include "ui/guiProgressBar.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// Host that knows only "goblin", as unit 0 at speed 100. It creates no enemy objects and always
// reports a running battle, so the world's waves advance without a scene.
class cGoblinHost final : public iWaveHost
{
  public:
    const cPath* findPath(int) const override { return nullptr; }
    bool findUnit(const std::string& name, uint8_t& unitId, float& speed) const override
    {
        unitId = 0;
        speed = 100.0f;
        return name == "goblin";
    }
    float getTrackDelta(uint8_t) const override { return 0.0f; }
    uint8_t getUnitKind(uint8_t) const override { return 0; }
    bool isBattleRunning() const override { return true; }
    cEnemyBase* spawnEnemy(const sWaveGroup&) override { return nullptr; }
    void addNameLabel(cEnemyBase*, const std::u16string&, const std::u16string&) override {}
    void onBossSpawn() override {}
    void onGroupSpawned(uint32_t, uint8_t, float) override {}
    float getNewWaveBonus() const override { return 0.0f; }
};

// The battle scene as the bar sees it: it starts the waves it is asked to.
class cListener final : public iWaveProgressListener
{
  public:
    // Records each start, then tells the updater of the new wave before the world starts it, as
    // the battle scene would; starts the updater asks for itself reach both in the same way.
    void startWave(int n, bool save) override
    {
        starts.push_back({n, save});
        if (updater != nullptr)
            updater->onWaveStart(n);
        world->startWave(n);
    }
    // The first number is one-based: starting wave index 1 of three shows (2, 3).
    void setWaveText(int current, int count) override { texts.push_back({current, count}); }
    void showInvokeHint() override { ++hints; }
    void hideInvokeHint() override { ++hides; }
    void setInvokeButtonGlow(bool on) override { glow = on; }

    cWorld* world = nullptr;
    cWaveProgressBarUpdater* updater = nullptr;
    std::vector<std::pair<int, bool>> starts;
    std::vector<std::pair<int, int>> texts;
    int hints = 0;
    int hides = 0;
    bool glow = false;
};

// Three waves of goblins on one path of about 600 samples, walked in 6 s;
// waves 1 and 2 have 2 and 3 goblins one second apart.
const char* const kProgressLevelText =
    "<level><background><castle/><pathes><p id=\"1\"><a pos=\"0 0\"/><b pos=\"100 0\"/>"
    "<c pos=\"200 0\"/><d pos=\"300 0\"/></p></pathes></background><waves>"
    "<w1><enemies><g enemy_id=\"goblin\" path_id=\"1\" count=\"2\" "
    "delta_time=\"1\"/></enemies></w1>"
    "<w2><enemies><g enemy_id=\"goblin\" path_id=\"1\" count=\"3\" "
    "delta_time=\"1\"/></enemies></w2>"
    "<w3><enemies><g enemy_id=\"goblin\" path_id=\"1\" count=\"1\"/></enemies></w3>"
    "</waves></level>";

class WaveProgressTest : public ::testing::Test
{
  protected:
    // The world needs its host before the level loads. The listener and updater are then wired
    // both ways, so a start the updater asks for comes back to it.
    WaveProgressTest() : barXml("<b/>", 4), bar(6, &barXml, "progress")
    {
        world.setWaveHost(&host);
        Engine::cXML root(kProgressLevelText, std::strlen(kProgressLevelText));
        EXPECT_TRUE(world.loadLevelFrom(root, "test", "test.xml"));
        listener.world = &world;
        updater = std::make_unique<cWaveProgressBarUpdater>(&bar, &world, &listener);
        listener.updater = updater.get();
    }

    // Each frame advances the bar before the world, 60 frames per second by default; the float
    // loop can run one frame past seconds.
    void step(float seconds, float dt = 1.0f / 60.0f)
    {
        for (float t = 0.0f; t < seconds; t += dt) {
            updater->update(dt);
            world.update(dt);
        }
    }
    float walkSeconds() { return world.getLastEnemyWalkTime(); }

    cGoblinHost host;
    cWorld world;
    Engine::cXML barXml;
    guiProgressBar bar;
    cListener listener;
    std::unique_ptr<cWaveProgressBarUpdater> updater;
};

} // namespace

TEST_F(WaveProgressTest, NextWaveStartsWhenTheLastEnemyHasWalkedItsPath)
{
    listener.startWave(0, false);
    // The total is the wave's enemy count: wave index 0 has two goblins.
    EXPECT_EQ(updater->getTotal(), 2.0f);
    // While the wave spawns the bar stands.
    step(0.9f);
    EXPECT_EQ(bar.getProgress(), 0);
    EXPECT_FALSE(updater->isWaveSpawnDone());
    step(0.2f);
    // The second goblin spawns at 1 s, so spawning ends between 0.9 s and 1.1 s.
    EXPECT_TRUE(updater->isWaveSpawnDone());
    // From the last spawn the bar fills over the walk.
    const float walk = walkSeconds();
    ASSERT_GT(walk, 1.0f);
    step(walk / 2.0f);
    EXPECT_NEAR(bar.getProgress(), 50, 3);
    EXPECT_TRUE(listener.starts.size() == 1u);
    step(walk / 2.0f + 0.1f);
    ASSERT_EQ(listener.starts.size(), 2u);
    EXPECT_EQ(listener.starts[1], std::make_pair(1, false)) << "nothing killed: no save";
    EXPECT_EQ(listener.texts.back(), std::make_pair(2, 3));
    EXPECT_EQ(world.getCurrentWaveIndex(), 1);
    // The two goblins left alive still count.
    EXPECT_EQ(updater->getTotal(), 5.0f);
}

TEST_F(WaveProgressTest, KillsDecideTheSaveOfTheAutomaticStart)
{
    listener.startWave(0, false);
    updater->onEnemyKilled();
    // Each kill is a share of the total: 1 of 2 is 50 percent and 2 of 2 is 100.
    EXPECT_FLOAT_EQ(updater->getKillPercent(), 50.0f);
    updater->onEnemyKilled();
    EXPECT_FLOAT_EQ(updater->getKillPercent(), 100.0f);
    // Covers the 1 s of spawning, the walk and a margin, which is enough for the automatic start.
    step(1.1f + walkSeconds() + 0.2f);
    ASSERT_EQ(listener.starts.size(), 2u);
    EXPECT_EQ(listener.starts[1], std::make_pair(1, true));
    // The new wave starts the kill count over; with both goblins dead, the total is only wave
    // index 1's three.
    EXPECT_EQ(updater->getKilled(), 0.0f);
    EXPECT_EQ(updater->getTotal(), 3.0f);
}

TEST_F(WaveProgressTest, EarlyCallRunsTheBarUpInOneSecond)
{
    listener.startWave(0, false);
    step(1.1f + walkSeconds() * 0.4f);
    const int before = bar.getProgress();
    ASSERT_NEAR(before, 40, 2);
    // Called early: the bar fills the rest in one second.
    listener.startWave(1, false);
    EXPECT_TRUE(updater->isFilling());
    // Seconds per percent when the rest of the bar fills in 1 s: at 40 percent each is 1/60 s, so
    // 10.5 of them add 10 whole percent.
    const float perPercent = 1.0f / static_cast<float>(100 - before);
    updater->update(perPercent * 10.5f);
    EXPECT_EQ(bar.getProgress(), before + 10);
    // A long frame never passes 100; at 100 the bar drops to 0 and the
    // counter shows the new wave.
    listener.texts.clear();
    updater->update(0.1f);
    EXPECT_LE(bar.getProgress(), 100);
    updater->update(2.0f);
    EXPECT_FALSE(updater->isFilling());
    EXPECT_EQ(bar.getProgress(), 0);
    ASSERT_EQ(listener.texts.size(), 1u);
    EXPECT_EQ(listener.texts[0], std::make_pair(2, 3));
}

TEST_F(WaveProgressTest, LastWaveStartsNothingByItself)
{
    // Wave index 2 is the last of three.
    listener.startWave(2, false);
    step(0.1f);
    step(walkSeconds() + 1.0f);
    EXPECT_EQ(listener.starts.size(), 1u);
    EXPECT_EQ(bar.getProgress(), 0);
}

TEST_F(WaveProgressTest, WithoutAWorldOnlyTheHintAndTheIndexReset)
{
    cListener alone;
    // With a null world, onWaveStart only hides the hint; kills are still counted, but with a
    // total of 0 the percent stays 0.
    cWaveProgressBarUpdater lonely(&bar, nullptr, &alone);
    lonely.onWaveStart(3);
    lonely.onEnemyKilled();
    EXPECT_EQ(alone.hides, 1);
    EXPECT_FALSE(lonely.isWaveSpawnDone());
    EXPECT_EQ(lonely.getTotal(), 0.0f);
    EXPECT_EQ(lonely.getKillPercent(), 0.0f);
    EXPECT_EQ(lonely.getKilled(), 1.0f);
}

TEST_F(WaveProgressTest, NextWaveHintAfterTheLastKill)
{
    // The hint rules read global state: a fresh game state with the mission name, and app settings
    // replaced by only the tutorial time, restored at the end.
    g_gameState = new cGameState();
    g_gameState->setMissionName("forest_2");
    const std::map<std::string, std::u16string> saved = appSettingsMap;
    appSettingsMap = {{"invoke_wave_tuttorial_time", u"1"}};
    struct sCase {
        int presses;
        int wave;
        // Seconds of the walk left at the last kill.
        float walkLeft;
        int hints;
        bool glow;
    };
    // With no presses the hint shows if enough of the walk is left. Once the button has been
    // pressed only the glow shows, and with 5 presses on the listed mission only at wave index 0,
    // not 1.
    const sCase cases[] = {
        {0, 0, 1.5f, 1, false},
        // Too little of the walk left for the hint to matter.
        {0, 0, 0.5f, 0, false},
        {1, 0, 1.5f, 0, true},
        // Listed mission up to wave index 0.
        {5, 0, 1.5f, 0, true},
        {5, 1, 1.5f, 0, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.presses << " presses, wave " << c.wave);
        g_gameState->setInt("count_press_on_next_wave_button", c.presses);
        cWorld fresh;
        fresh.setWaveHost(&host);
        Engine::cXML root(kProgressLevelText, std::strlen(kProgressLevelText));
        ASSERT_TRUE(fresh.loadLevelFrom(root, "test", "test.xml"));
        cListener watcher;
        // No bar is given; the updater still drives the hint and the glow.
        cWaveProgressBarUpdater progress(nullptr, &fresh, &watcher);
        // Lists "forest_2", the mission set above, with wave index 0.
        progress.configure({"forest_2"}, 0);
        progress.onWaveStart(c.wave);
        fresh.startWave(c.wave);
        const int enemies = static_cast<int>(progress.getTotal());
        // Spawning ends on the world's clock; the zero step then lets the updater see this with no
        // time passing.
        while (!progress.isWaveSpawnDone())
            fresh.update(1.0f / 60.0f);
        progress.update(0.0f);
        const float walk = fresh.getLastEnemyWalkTime();
        ASSERT_GT(walk, 3.0f);
        // Only the updater advances, leaving walkLeft seconds of the last enemy's walk when every
        // enemy is killed.
        for (float t = 0.0f; t < walk - c.walkLeft; t += 1.0f / 60.0f)
            progress.update(1.0f / 60.0f);
        // Cleared, so the check sees only what the kills switch on.
        watcher.glow = false;
        for (int k = 0; k < enemies; ++k)
            progress.onEnemyKilled();
        EXPECT_EQ(watcher.hints, c.hints);
        EXPECT_EQ(watcher.glow, c.glow);
    }
    // Restores the globals, so later tests see no game state, the old settings and no stored
    // profile values.
    appSettingsMap = saved;
    delete g_gameState;
    g_gameState = nullptr;
    Engine::cProfile::clearValues();
}

TEST_F(WaveProgressTest, AWaveStartCountsThePreviousWavesKillsForTheTournament)
{
    g_gameState = new cGameState();
    // Game state key under which the tournament kill total is kept.
    const char* const kills = "count_killed_enemies_in_tournamnet";
    // Outside a tournament battle kills are not the tournament's.
    updater->onWaveStart(0);
    updater->onEnemyKilled();
    updater->onEnemyKilled();
    updater->onWaveStart(1);
    EXPECT_EQ(g_gameState->getInt(kills, 0), 0);

    g_gameState->setTournamentBattle(true);
    updater->onEnemyKilled();
    updater->onEnemyKilled();
    updater->onEnemyKilled();
    // Counted when the next wave starts, before the count begins anew.
    EXPECT_EQ(g_gameState->getInt(kills, 0), 0);
    updater->onWaveStart(2);
    EXPECT_EQ(g_gameState->getInt(kills, 0), 3);
    EXPECT_EQ(updater->getKilled(), 0.0f);
    // A wave started again with nothing killed adds nothing.
    updater->onWaveStart(2);
    EXPECT_EQ(g_gameState->getInt(kills, 0), 3);
    // Clears the globals as the hint test does.
    delete g_gameState;
    g_gameState = nullptr;
    Engine::cProfile::clearValues();
}
