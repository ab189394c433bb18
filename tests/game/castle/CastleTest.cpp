// The castle's core: hits, the fall and its destroying time, invulnerability
// after a resurrection, the slow repair, and its record in the battle save.
#include "game/castle/Castle.h"
#include "system/GameState.h"
#include "tournament/TournamentManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Each case starts from a new castle at 100 health. Health stops at 0 rather than going negative:
// three hits of 60 leave 0, not -80. The castle falls only at 0, so 99.5 damage leaves it standing
// at 0.5. The percent keeps a sliver visible: 0.5 health reads as 1, and 99.5 health reads as 100.
TEST(Castle, HitsLowerHealthUntilItFalls)
{
    struct sCase {
        std::vector<float> hits;
        float health;
        bool destroyed;
        int percent;
    };
    const std::vector<sCase> cases = {
        {{}, 100.0f, false, 100},           {{0.5f}, 99.5f, false, 100},
        {{30.0f, 30.0f}, 40.0f, false, 40}, {{99.5f}, 0.5f, false, 1},
        {{100.0f}, 0.0f, true, 0},          {{60.0f, 60.0f, 60.0f}, 0.0f, true, 0},
    };
    for (const sCase& c : cases) {
        cCastle castle;
        // The castle's position is the point given here; the destroying-time test checks this with
        // (500, 300).
        castle.load(500.0f, 300.0f);
        for (const float hit : c.hits)
            castle.takeDamage(hit);
        EXPECT_FLOAT_EQ(castle.getHealth(), c.health) << c.hits.size() << " hits";
        EXPECT_EQ(castle.isDestroyed(), c.destroyed);
        EXPECT_EQ(castle.getHealthPercent(), c.percent);
    }
}

TEST(Castle, WithoutADestroyingTimeTheFallIsFinishedAtOnce)
{
    cCastle castle;
    castle.load(500.0f, 300.0f);
    // A standing castle's destruction is not finished. Only a fall can finish it.
    EXPECT_FALSE(castle.isDestructionFinished());
    castle.takeDamage(150.0f);
    EXPECT_TRUE(castle.isDestroyed());
    EXPECT_TRUE(castle.isDestructionFinished());
    EXPECT_EQ(castle.getTargetType(), iTarget::kCastle);
    EXPECT_EQ(castle.getPosition(), Engine::cVector2(500.0f, 300.0f));
}

TEST(Castle, AResurrectionMakesItInvulnerableForItsSeconds)
{
    cCastle castle;
    castle.load(0.0f, 0.0f);
    castle.takeDamage(100.0f);
    // The first argument is the share of maximum health restored: 0.5 × 100 = 50. The second is
    // the number of invulnerable seconds.
    castle.resurrect(0.5f, 2.0f);
    EXPECT_FALSE(castle.isDestroyed());
    EXPECT_FLOAT_EQ(castle.getHealth(), 50.0f);
    castle.takeDamage(30.0f);
    EXPECT_FLOAT_EQ(castle.getHealth(), 50.0f);
    // At 1.9 of the 2 seconds the castle is still invulnerable. After 0.2 more, 2.1 seconds have
    // passed and the next hit of 30 leaves 20.
    castle.update(1.9f);
    castle.takeDamage(30.0f);
    EXPECT_FLOAT_EQ(castle.getHealth(), 50.0f);
    castle.update(0.2f);
    castle.takeDamage(30.0f);
    EXPECT_FLOAT_EQ(castle.getHealth(), 20.0f);
    // A resurrection never lifts health past the maximum.
    castle.resurrect(5.0f, 0.0f);
    EXPECT_FLOAT_EQ(castle.getHealth(), cCastle::kMaxHealth);
}

TEST(Castle, RepairHealsAtItsRateForItsSecondsOnly)
{
    cCastle castle;
    castle.load(0.0f, 0.0f);
    castle.takeDamage(50.0f);
    // The rate is a share of maximum health per second: 0.1 × 100 = 10 a second for 2 seconds.
    // From 50, one second gives 60 and another half second gives 65.
    castle.startRepair(0.1f, 2.0f);
    castle.update(1.0f);
    EXPECT_FLOAT_EQ(castle.getHealth(), 60.0f);
    castle.update(0.5f);
    EXPECT_FLOAT_EQ(castle.getHealth(), 65.0f);
    // The step in which the repair runs out heals no more.
    castle.update(1.0f);
    castle.update(5.0f);
    EXPECT_FLOAT_EQ(castle.getHealth(), 65.0f);
}

TEST(Castle, ItsSaveRecordRestoresHealthAndInvulnerability)
{
    cCastle castle;
    castle.load(0.0f, 0.0f);
    castle.takeDamage(100.0f);
    // Resurrecting at 0.7 gives 70 health. After one of its 4 invulnerable seconds, the record
    // holds a period of 4 and 3 remaining.
    castle.resurrect(0.7f, 4.0f);
    castle.update(1.0f);
    sSavedCastle saved;
    castle.saveState(saved);
    EXPECT_FLOAT_EQ(saved.health, 70.0f);
    EXPECT_FLOAT_EQ(saved.invulnerability.period, 4.0f);
    EXPECT_FLOAT_EQ(saved.invulnerability.remaining, 3.0f);

    cCastle restored;
    restored.load(0.0f, 0.0f);
    restored.loadState(saved);
    EXPECT_FLOAT_EQ(restored.getHealth(), 70.0f);
    EXPECT_TRUE(restored.isInvulnerable());
    sSavedCastle again;
    restored.saveState(again);
    // Saving the restored castle gives back the same record, so the round trip loses nothing.
    EXPECT_EQ(again, saved);

    // A record claiming more than the maximum health is held to it.
    saved.health = 1e9f;
    restored.loadState(saved);
    EXPECT_FLOAT_EQ(restored.getHealth(), cCastle::kMaxHealth);
}

TEST(Castle, ATournamentBattlesCastleTakesTheHealthOfTheTournamentService)
{
    struct sCase {
        bool manager;
        bool tournamentBattle;
        float health;
    };
    // Only a running manager together with a tournament battle raises the castle to the service's
    // 150. Every other combination keeps the default 100.
    const sCase cases[] = {
        {true, true, 150.0f}, {true, false, 100.0f}, {false, true, 100.0f}, {false, false, 100.0f}};
    // One game state serves all cases and is deleted after the loop. It is only detached while the
    // manager is built.
    auto* const state = new cGameState();
    for (const sCase& c : cases) {
        // The service's answer reaches a manager without a profile here.
        g_gameState = nullptr;
        std::unique_ptr<cTournamentManager> manager;
        if (c.manager) {
            manager = std::make_unique<cTournamentManager>(nullptr, nullptr);
            sTournamentInfo info;
            info.tournamentId = 3;
            info.running = true;
            info.castleHealth = 150;
            manager->applyTournamentInfo(info);
        }
        g_gameState = state;
        g_gameState->setTournamentBattle(c.tournamentBattle);
        cCastle castle;
        castle.load(0.0f, 0.0f);
        EXPECT_FLOAT_EQ(castle.getHealth(), c.health) << c.manager << c.tournamentBattle;
        EXPECT_FLOAT_EQ(castle.getMaxHealth(), c.health);
        // Half of the maximum reads as 50 percent, whether the maximum is 100 or 150.
        castle.takeDamage(c.health / 2.0f);
        EXPECT_EQ(castle.getHealthPercent(), 50);
    }
    delete g_gameState;
    g_gameState = nullptr;
}
