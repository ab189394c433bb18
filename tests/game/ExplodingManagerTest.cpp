// The effects manager: the catalogue and its ids, spawning by name with world
// variants and random variants, the repetition rules, the step cap, pause and
// speed, drawing order and thinning, unloading, and what broken files,
// unknown names and emitters that outlive the manager get.
#include "particles/ParticleTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/effects/EffectsTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include <gtest/gtest.h>

#include <map>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace effectstest;
using Engine::cVector2;
namespace gpu = Engine::platform::gpu;

namespace
{

// Steps the manager by dt until `seconds` have passed.
void run(cExplodingManager& manager, float seconds, float dt = 0.05f)
{
    // The small margin keeps float rounding from adding a step: run(1.5) with 0.05 makes exactly
    // 30 updates, and a zero or negative span makes none.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
        manager.update(dt);
}

} // namespace

TEST(ExplodingManager, EffectIdsAreFnvHashesOfTheNamesWithTheWorldsVariantFirst)
{
    // These three checks pin hashName to 32-bit FNV-1a.
    EXPECT_EQ(cExplodingManager::hashName(""), 0x811C9DC5u);
    EXPECT_EQ(cExplodingManager::hashName("a"), 0xE40C292Cu);
    EXPECT_EQ(cExplodingManager::hashName("foobar"), 0xBF9CF968u);

    sEffectsFixture fx(
        R"(<e name="burst" filename="b.blaze"/>
                          <e name="burst_winter" filename="bw.blaze"/>)",
        {{"b.blaze", burstEffect("plain", 4, 25)}, {"bw.blaze", burstEffect("snowy", 4, 25)}});
    std::string postfix;
    // The lambda reads `postfix` by reference, so each case below changes the variant the manager
    // sees.
    fx.manager->setPostfixSource([&] { return postfix; });
    struct sCase {
        const char* postfix;
        const char* name;
        uint32_t id;
    };
    // A variant is used only when an entry with the suffixed name exists: "desert" falls back to
    // the plain id, an already suffixed name stays as it is, and an unknown name gives id 0.
    const sCase cases[] = {
        {"", "burst", cExplodingManager::hashName("burst")},
        {"winter", "burst", cExplodingManager::hashName("burst_winter")},
        {"desert", "burst", cExplodingManager::hashName("burst")},
        {"winter", "burst_winter", cExplodingManager::hashName("burst_winter")},
        {"winter", "nothing", 0u},
    };
    for (const sCase& c : cases) {
        postfix = c.postfix;
        EXPECT_EQ(fx.manager->getParticleId(c.name), c.id) << c.postfix << " " << c.name;
    }
    postfix = "winter";
    // Spawning follows the same variant lookup as the ids, so the emitter comes from the winter
    // file.
    cEmitter* emitter = fx.manager->addEmitter("burst", nullptr);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getName(), "burst_winter");
    EXPECT_STREQ(emitter->getKitEmitter()->GetName(), "snowy");
}

TEST(ExplodingManager, SpawnsFireAndForgetAndCallerOwnedEmittersAndReportsUnknownNamesOnce)
{
    widgetTest::cTrace trace;
    sEffectsFixture fx(R"(<e name="pop" filename="pop.blaze" position="5 6" offset="1 2"/>)",
                       {{"pop.blaze", burstEffect("pop", 4, 25)}}, "max_particles=\"900\"");
    EXPECT_EQ(fx.manager->getMaxParticles(), 900);
    EXPECT_EQ(fx.manager->getCatalogueSize(), 1u);

    // addEmitter keeps the emitter itself; the entry's position and offset are applied when no
    // position is passed.
    cEmitter* lent = fx.manager->addEmitter("pop", nullptr);
    ASSERT_NE(lent, nullptr);
    EXPECT_FALSE(lent->isCallerOwned());
    ASSERT_TRUE(lent->getEmitPosition().has_value());
    EXPECT_EQ(lent->getEmitPosition()->x, 5.0f) << "the entry's position";
    float x = 0, y = 0, z = 0;
    lent->getKitEmitter()->GetOffset(&x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);

    const cVector2 at(70, 80);
    // createEmitter hands the emitter to the caller, and a passed position overrides the entry's.
    std::unique_ptr<cEmitter> owned(fx.manager->createEmitter("pop", &at));
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->isCallerOwned());
    EXPECT_EQ(owned->getEmitPosition()->x, 70.0f);
    // The manager lists its own and the caller-owned emitters apart, one of each here.
    EXPECT_EQ(fx.manager->getOwnedEmitters().size(), 1u);
    EXPECT_EQ(fx.manager->getCallerEmitters().size(), 1u);
    EXPECT_EQ(fx.opened["pop.blaze"], 1) << "one file shared by every spawn";

    const uint32_t id = fx.manager->getParticleId("pop");
    std::unique_ptr<cEmitter> byId(fx.manager->createEmitterById(id, nullptr));
    EXPECT_NE(byId, nullptr);
    EXPECT_NE(fx.manager->addEmitterById(id, nullptr), nullptr);
    // Id 0 and an id absent from the catalogue both give null.
    EXPECT_EQ(fx.manager->addEmitterById(0, nullptr), nullptr);
    EXPECT_EQ(fx.manager->addEmitterById(12345, nullptr), nullptr);

    // Three rounds of failed lookups still leave one log line per name.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fx.manager->addEmitter("nothing", nullptr), nullptr);
        EXPECT_EQ(fx.manager->createEmitter("nothing", nullptr), nullptr);
        EXPECT_EQ(fx.manager->findParticleId("nothing"), 0u);
        // A name the data gives for its id alone (a shot's end, a map
        // object's click) is reported as well, once.
        EXPECT_EQ(fx.manager->findParticleId("no_id"), 0u);
    }
    EXPECT_EQ(fx.manager->findParticleId("pop"), id);
    EXPECT_EQ(trace.count("debug", "can't find particle 'nothing'"), 1u);
    EXPECT_EQ(trace.count("debug", "can't find particle 'no_id'"), 1u);
    EXPECT_EQ(trace.count("debug", "can't find particle 'pop'"), 0u);

    // An owner deleting its emitter takes it off the manager's list.
    owned.reset();
    byId.reset();
    EXPECT_TRUE(fx.manager->getCallerEmitters().empty());
}

TEST(ExplodingManager, EntriesSharingANameAreChosenAtRandom)
{
    // Three entries share the name "spark", each with its own file.
    sEffectsFixture fx(R"(<a name="spark" filename="a.blaze"/><b name="spark" filename="b.blaze"/>
                          <c name="spark" filename="c.blaze"/>)",
                       {{"a.blaze", burstEffect("a", 1, 5)},
                        {"b.blaze", burstEffect("b", 1, 5)},
                        {"c.blaze", burstEffect("c", 1, 5)}});
    std::map<std::string, int> chosen;
    for (int i = 0; i < 600; ++i) {
        std::unique_ptr<cEmitter> emitter(fx.manager->createEmitter("spark", nullptr));
        ASSERT_NE(emitter, nullptr);
        ++chosen[emitter->getKitEmitter()->GetName()];
    }
    ASSERT_EQ(chosen.size(), 3u);
    for (const auto& [name, count] : chosen) {
        // With 600 picks each entry expects about 200; the wide bounds let a fair random choice
        // pass.
        EXPECT_GT(count, 140) << name;
        EXPECT_LT(count, 260) << name;
    }
}

TEST(ExplodingManager, RunsPausesAndRandomStartsFollowTheCatalogue)
{
    // The burst's particles live half a second; a run lasts at least a second.
    struct sCase {
        const char* attributes;
        float aliveAt;
        float goneBy;
        int runs;
    };
    // Each row is the entry's attributes, a time the emitter must still be alive, a time it must
    // be gone by, and how many runs it must have shown; the last row fixes the random start delay
    // at 1.5 by giving equal bounds.
    const sCase cases[] = {
        {R"(loop="1" period="2.7")", 0.9f, 1.2f, 1},
        {R"(loop="2")", 1.9f, 2.3f, 2},
        {R"(loop="3" period="2.7")", 6.9f, 7.3f, 3},
        {R"(loop="1" random="1" min_random_value="1.5" max_random_value="1.5")", 2.4f, 2.8f, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        sEffectsFixture fx(std::string("<e name=\"pop\" filename=\"pop.blaze\" ") + c.attributes +
                               "/>",
                           {{"pop.blaze", burstEffect("pop", 3, 25)}});
        cEmitter* emitter = fx.manager->addEmitter("pop", nullptr);
        ASSERT_NE(emitter, nullptr);
        int runs = 0;
        bool hadParticles = false;
        float t = 0.0f;
        for (; t < c.aliveAt; t += 0.05f) {
            fx.manager->update(0.05f);
            const bool has = emitter->getParticleCount() > 0;
            // A run is counted each time particles appear after a frame without any.
            runs += has && !hadParticles;
            hadParticles = has;
        }
        ASSERT_EQ(fx.manager->getOwnedEmitters().size(), 1u) << "still alive at " << c.aliveAt;
        EXPECT_EQ(runs, c.runs);
        // Runs on from where the loop stopped up to goneBy.
        run(*fx.manager, c.goneBy - t);
        EXPECT_TRUE(fx.manager->getOwnedEmitters().empty()) << "gone by " << c.goneBy;
    }
}

TEST(ExplodingManager, EndlessEffectsRepeatAndAStreamNeverStartsASecondRun)
{
    sEffectsFixture fx(
        R"(<e name="pop" filename="pop.blaze" loop="-1"/>
                          <e name="flow" filename="flow.blaze" loop="2"/>)",
        {{"pop.blaze", burstEffect("pop", 3, 25)}, {"flow.blaze", streamEffect("flow", 20)}});
    cEmitter* pop = fx.manager->addEmitter("pop", nullptr);
    cEmitter* flow = fx.manager->addEmitter("flow", nullptr);
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(flow, nullptr);
    int restarts = 0;
    // 400 steps of 0.05 cover 20 seconds; each restart of the endless burst shows as its time
    // going backwards.
    for (int i = 0; i < 400; ++i) {
        const float before = pop->getTime();
        fx.manager->update(0.05f);
        restarts += pop->getTime() < before;
    }
    EXPECT_EQ(fx.manager->getOwnedEmitters().size(), 2u);
    EXPECT_GE(restarts, 15);
    // The stream has not left its first run after 20 seconds, so both of its runs are still left.
    EXPECT_EQ(flow->getState(), 0);
    EXPECT_EQ(flow->getLoopsLeft(), 2);
    EXPECT_NEAR(flow->getTime(), 20.0f, 0.01f);
}

TEST(ExplodingManager, AStepIsCappedAndFollowsThePauseAndTheSpeedUp)
{
    sEffectsFixture fx(R"(<e name="plain" filename="pop.blaze" loop="-1"/>
                          <e name="menu" filename="pop.blaze" loop="-1" ignore_game_pause="1"/>
                          <e name="steady" filename="pop.blaze" loop="-1" without_acceleration="1"/>)",
                       {{"pop.blaze", streamEffect("pop", 10)}});
    std::unique_ptr<cEmitter> plain(fx.manager->createEmitter("plain", nullptr));
    std::unique_ptr<cEmitter> menu(fx.manager->createEmitter("menu", nullptr));
    std::unique_ptr<cEmitter> steady(fx.manager->createEmitter("steady", nullptr));
    struct sCase {
        bool paused, fast;
        float factor, dt;
        float plain, menu, steady;
    };
    // Each row is pause, speed-up, speed factor and frame dt, then the expected step of each
    // emitter: a step is capped at 0.3, so dt 1.0 gives 0.3 and factor 5 at dt 0.1 gives 0.3, not
    // 0.5; "menu" ignores the pause but runs in real time while paused; "steady" never speeds up.
    const sCase cases[] = {
        {false, false, 1.0f, 0.1f, 0.1f, 0.1f, 0.1f}, {false, false, 1.0f, 1.0f, 0.3f, 0.3f, 0.3f},
        {true, false, 1.0f, 0.1f, 0.0f, 0.1f, 0.0f},  {false, true, 2.0f, 0.1f, 0.2f, 0.2f, 0.1f},
        {false, true, 5.0f, 0.1f, 0.3f, 0.3f, 0.1f},  {true, true, 2.0f, 0.1f, 0.0f, 0.1f, 0.0f},
        {false, false, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const sCase& c : cases) {
        // The fixture's pause and speed state is what the manager reads on each update.
        fx.speed = {c.paused, c.fast, c.factor};
        const float t0[] = {plain->getTime(), menu->getTime(), steady->getTime()};
        fx.manager->update(c.dt);
        EXPECT_NEAR(plain->getTime() - t0[0], c.plain, 1e-5f) << c.paused << c.fast << c.dt;
        EXPECT_NEAR(menu->getTime() - t0[1], c.menu, 1e-5f) << c.paused << c.fast << c.dt;
        EXPECT_NEAR(steady->getTime() - t0[2], c.steady, 1e-5f) << c.paused << c.fast << c.dt;
    }
}

// A tower built in a lesson's pause shows its effect: an effect made while
// the game is paused plays in real time (not sped up) until the game runs;
// a later pause holds it as any other. One made before the pause stands.
TEST(ExplodingManager, AnEffectMadeInAPausePlaysUntilTheGameRuns)
{
    sEffectsFixture fx(R"(<e name="plain" filename="pop.blaze" loop="-1"/>)",
                       {{"pop.blaze", streamEffect("pop", 10)}});
    std::unique_ptr<cEmitter> before(fx.manager->createEmitter("plain", nullptr));
    // Paused with a threefold speed-up: the two emitters made now advance 0.1 of real time, while
    // the one made before stays at 0.
    fx.speed = {true, true, 3.0f};
    std::unique_ptr<cEmitter> built(fx.manager->createEmitter("plain", nullptr));
    cEmitter* forgotten = fx.manager->addEmitter("plain", nullptr);
    ASSERT_NE(forgotten, nullptr);
    fx.manager->update(0.1f);
    EXPECT_EQ(before->getTime(), 0.0f);
    EXPECT_NEAR(built->getTime(), 0.1f, 1e-5f);
    EXPECT_NEAR(forgotten->getTime(), 0.1f, 1e-5f);
    EXPECT_GT(forgotten->getParticleCount(), 0) << "past its first frame";
    // One running frame moves all three by 0.1; the pause after it holds all three.
    fx.speed = {false, false, 1.0f};
    fx.manager->update(0.1f);
    fx.speed = {true, false, 1.0f};
    fx.manager->update(0.1f);
    EXPECT_NEAR(built->getTime(), 0.2f, 1e-5f) << "held by the next pause";
    EXPECT_NEAR(forgotten->getTime(), 0.2f, 1e-5f);
    EXPECT_NEAR(before->getTime(), 0.1f, 1e-5f);
}

TEST(ExplodingManager, DrawsInSpawnOrderAndThinsParticlesBelowTwentyFramesASecond)
{
    sEffectsFixture fx(R"(<e name="glow" filename="glow.blaze"/>
                          <e name="smoke" filename="smoke.blaze"/>)",
                       {{"glow.blaze", burstEffect("glow", 100, 50, true)},
                        {"smoke.blaze", burstEffect("smoke", 100, 50, false)}});
    struct sCase {
        float fps;
        uint32_t quads;
    };
    // At 60 frames a second each burst draws all 100 particles; at 19 it draws 30.
    for (const sCase c : {sCase{60.0f, 100u}, sCase{19.0f, 30u}}) {
        sFrameRate rate(c.fps);
        fx.manager->clearEmitters();
        // Smoke is spawned first, so it draws first with inverse-alpha blending, and the glow
        // follows with additive blending.
        ASSERT_NE(fx.manager->addEmitter("smoke", nullptr), nullptr);
        ASSERT_NE(fx.manager->addEmitter("glow", nullptr), nullptr);
        fx.manager->update(0.02f);
        fx.gpu->clearRecords();
        fx.manager->draw();
        fx.manager->flushParticles();
        const auto& draws = fx.gpu->draws();
        ASSERT_EQ(draws.size(), 2u) << c.fps;
        EXPECT_EQ(draws[0].renderStates[gpu::kRsDestBlend], uint32_t(gpu::kBlendInvSrcAlpha));
        EXPECT_EQ(draws[1].renderStates[gpu::kRsDestBlend], uint32_t(gpu::kBlendOne));
        // Each particle is a quad of two triangles.
        EXPECT_EQ(draws[0].primitiveCount, 2 * c.quads) << c.fps;
        EXPECT_EQ(draws[1].primitiveCount, 2 * c.quads) << c.fps;
    }
}

TEST(ExplodingManager, DrawCallsFollowTheKindsOfEffectNotTheirNumber)
{
    // Hits and kills of a battle come mixed: spawned in turns, each effect
    // of its own picture and blending, they still draw in one call a kind.
    sEffectsFixture fx(R"(<e name="hit" filename="hit.blaze"/>
                          <e name="kill" filename="kill.blaze"/>
                          <e name="smoke" filename="smoke.blaze"/>)",
                       {{"hit.blaze", burstEffect("hit", 10, 50, true)},
                        {"kill.blaze", burstEffect("kill", 10, 50, true)},
                        {"smoke.blaze", burstEffect("smoke", 10, 50, false)}});
    struct sCase {
        int rounds;
        std::vector<const char*> kinds;
        size_t draws;
    };
    // Each case gives rounds, the kinds spawned per round and the expected draw calls: "smoke"
    // spawned twice a round still adds no call, so the last case is 3 calls for 12 × 4 = 48
    // emitters.
    const sCase cases[] = {{1, {"hit"}, 1},
                           {12, {"hit"}, 1},
                           {1, {"hit", "kill", "smoke"}, 3},
                           {12, {"hit", "kill", "smoke"}, 3},
                           {12, {"smoke", "hit", "smoke", "kill"}, 3}};
    for (const sCase& c : cases) {
        fx.manager->clearEmitters();
        for (int round = 0; round < c.rounds; ++round)
            for (const char* kind : c.kinds) {
                const cVector2 at(float(10 * round), 20.0f);
                ASSERT_NE(fx.manager->addEmitter(kind, &at), nullptr) << kind;
            }
        fx.manager->update(0.02f);
        fx.gpu->clearRecords();
        fx.manager->draw();
        fx.manager->flushParticles();
        uint32_t quads = 0;
        for (const auto& draw : fx.gpu->draws())
            quads += draw.primitiveCount / 2;
        EXPECT_EQ(fx.gpu->draws().size(), c.draws) << c.rounds << " rounds of " << c.kinds.size();
        // Each emitter bursts 10 particles, so the last case draws 10 × 12 × 4 = 480 quads.
        EXPECT_EQ(quads, uint32_t(10 * c.rounds * c.kinds.size())) << "every particle drawn";
    }
}

TEST(ExplodingManager, AnEndedEmitterServesTheNextSpawnAsANewOne)
{
    sEffectsFixture fx(
        R"(<e name="pop" filename="pop.blaze"/>
           <e name="long_named_smoke_of_the_battle" filename="smoke.blaze" loop="3" period="2"
              offset="4 5" ignore_game_pause="1" without_acceleration="1"/>)",
        {{"pop.blaze", burstEffect("pop", 3, 5)},
         {"smoke.blaze", burstEffect("long_named_smoke_of_the_battle", 4, 25)}});
    cEmitter* pop = fx.manager->addEmitter("pop", nullptr);
    ASSERT_NE(pop, nullptr);
    // Angle, origin, rotation and tint are changed so the reuse below must reset each of them.
    pop->setAngle(2.0f);
    pop->setOrigin(cVector2(30, 40));
    pop->setRotation(1.0f);
    pop->getKitEmitter()->SetTint(0.5f, 0.5f, 0.5f, 0.5f);
    run(*fx.manager, 1.5f);
    // The burst has ended and its emitter waits in the idle pool.
    ASSERT_TRUE(fx.manager->getOwnedEmitters().empty());
    EXPECT_EQ(fx.manager->getIdleEmitters(), 1u);

    const cVector2 at(70, 80);
    cEmitter* reused = fx.manager->addEmitter("long_named_smoke_of_the_battle", &at);
    // The idle emitter is reused even for an entry with another name and file.
    EXPECT_EQ(reused, pop);
    EXPECT_EQ(fx.manager->getIdleEmitters(), 0u);
    std::unique_ptr<cEmitter> fresh(
        fx.manager->createEmitter("long_named_smoke_of_the_battle", &at));
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(reused->isCallerOwned());
    EXPECT_TRUE(fresh->isCallerOwned());
    // The reused and the fresh emitter must match field by field: name and key, state, time,
    // delay, loops, flags, position, matrix, tint and the entry's offset.
    const cEmitter* const both[] = {reused, fresh.get()};
    for (const cEmitter* e : both) {
        EXPECT_EQ(e->getName(), "long_named_smoke_of_the_battle");
        EXPECT_EQ(e->getNameKey(), cEmitter::nameKey("long_named_smoke_of_the_battle"));
        EXPECT_EQ(e->getState(), 0);
        EXPECT_EQ(e->getTime(), 0.0f);
        EXPECT_EQ(e->getDelay(), 1.0f);
        EXPECT_EQ(e->getAngle(), 0.0f);
        EXPECT_EQ(e->getLoopsLeft(), 3);
        EXPECT_EQ(e->getParticlesToDraw(), 0);
        EXPECT_TRUE(e->isActive());
        EXPECT_FALSE(e->accelerates());
        EXPECT_TRUE(e->ignoresGamePause());
        ASSERT_TRUE(e->getEmitPosition().has_value());
        EXPECT_EQ(e->getEmitPosition()->x, 70.0f);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(e->getTransform().at(row, column), fresh->getTransform().at(row, column));
        }
        float r = 0, g = 0, b = 0, a = 0;
        e->getKitEmitter()->GetTint(&r, &g, &b, &a);
        EXPECT_EQ(r, 1.0f);
        e->getKitEmitter()->GetOffset(&r, &g, &b);
        EXPECT_EQ(r, 4.0f);
        EXPECT_STREQ(e->getKitEmitter()->GetName(), "long_named_smoke_of_the_battle");
    }
    // The matrices compared equal above, so this element is 0 for the reused emitter too, not
    // carrying the earlier origin.
    EXPECT_EQ(fresh->getTransform().at(0, 3), 0.0f);

    // Both run alike from here.
    for (int i = 0; i < 30; ++i) {
        fx.manager->update(0.05f);
        ASSERT_EQ(reused->getParticleCount(), fresh->getParticleCount()) << i;
        ASSERT_EQ(reused->getState(), fresh->getState()) << i;
        ASSERT_EQ(reused->getLoopsLeft(), fresh->getLoopsLeft()) << i;
    }
}

TEST(ExplodingManager, ABattleOfHitsSettlesToNoAllocation)
{
    // Hits named by the world's variant, with sparks that carry sub-emitters,
    // among trails their owners keep (made while the battle warms up: an
    // emitter its owner makes and deletes still costs its own allocation).
    const std::string hit =
        "effect hit_winter\npicture dot\n  image dot 8\nend\nemitter hit_winter\n"
        "  layer sparks\n    picture 1\n    burst 6\n    life 20\n    velocity 30\n"
        "    emitter glint\n      layer glint\n        picture 1\n        burst 3\n"
        "        life 5\n      end\n    end\n"
        "    emitter fall\n      spawn_time 1\n      layer fall\n        picture 1\n"
        "        burst 2\n        life 10\n      end\n    end\n  end\nend\n";
    sEffectsFixture fx(R"(<e name="hit" filename="hit.blaze"/>
                          <e name="hit_winter" filename="hit_winter.blaze"/>
                          <e name="projectile_trail_of_a_long_name" filename="trail.blaze"
                             loop="-1"/>)",
                       {{"hit.blaze", burstEffect("hit", 2, 10)},
                        {"hit_winter.blaze", hit},
                        {"trail.blaze", streamEffect("trail", 30)}});
    // Every "hit" resolves to its winter variant with sub-emitters.
    fx.manager->setPostfixSource([] { return std::string("winter"); });
    std::vector<std::unique_ptr<cEmitter>> trails;
    int frame = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            for (int k = 0; k < 3; ++k) {
                // Three hits a frame spread over x from 100 to 599.
                const cVector2 at(float(100 + (frame * 7 + k * 31) % 500), 200.0f);
                cEmitter* emitter = fx.manager->addEmitter("hit", &at);
                ASSERT_NE(emitter, nullptr);
                emitter->setAngle(0.5f * float(k));
            }
            // A trail every 20 frames up to 6: made at frames 0 to 100, all inside the 200 warm-up
            // frames.
            if (frame % 20 == 0 && trails.size() < 6) {
                const cVector2 from(10, 10);
                trails.emplace_back(
                    fx.manager->createEmitter("projectile_trail_of_a_long_name", &from));
            }
            fx.gpu->clearRecords();
            fx.manager->update(0.02f);
            fx.manager->draw();
            fx.manager->flushParticles();
        }
    };
    frames(200);
    ASSERT_EQ(trails.size(), 6u);
    ASSERT_GT(fx.manager->getOwnedEmitters().size(), 30u);
    EXPECT_EQ(fx.manager->getOwnedEmitters()[0]->getName(), "hit_winter");
    const int live = fx.manager->getLiveParticles();
    EXPECT_GT(live, 300);
    // Counts heap allocations during the next 100 frames, which must reuse pooled emitters and
    // memory.
    const zdtest::cAllocationCounter counter;
    frames(100);
    EXPECT_EQ(counter.count(), 0u);
    // The battle is still busy when measured, with the idle pool feeding the new hits.
    EXPECT_GT(fx.manager->getLiveParticles(), live / 2);
    EXPECT_GT(fx.manager->getIdleEmitters(), 0u);
}

TEST(ExplodingManager, ALimitOnLiveParticlesHoldsAgainstBursts)
{
    sEffectsFixture fx(R"(<e name="big" filename="big.blaze"/>)",
                       {{"big.blaze", burstEffect("big", 400, 50)}}, "max_particles=\"250\"");
    // Three bursts of 400 against a limit of 250.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(fx.manager->addEmitter("big", nullptr), nullptr);
    fx.manager->update(0.02f);
    EXPECT_EQ(fx.manager->getLiveParticles(), 250);
}

TEST(ExplodingManager, UnusedFilesAreUnloadedAndBrokenOnesGiveNoEmitter)
{
    widgetTest::cTrace trace;
    sEffectsFixture fx(
        R"(<e name="pop" filename="pop.blaze"/><e name="kept" filename="kept.blaze"/>
                          <e name="missing" filename="missing.blaze"/>
                          <e name="broken" filename="broken.blaze"/>)",
        {{"pop.blaze", burstEffect("pop", 3, 10)}, {"kept.blaze", burstEffect("kept", 3, 10)}});
    // Bytes the kit must refuse as an effect file.
    fx.files["broken.blaze"] = {'B', 'L', 'A', 'Z', 0, 0x80, 2, 0, 0};
    ASSERT_NE(fx.manager->addEmitter("pop", nullptr), nullptr);
    std::unique_ptr<cEmitter> kept(fx.manager->createEmitter("kept", nullptr));
    run(*fx.manager, 1.5f);
    EXPECT_TRUE(fx.manager->getOwnedEmitters().empty());
    // The ended pop has no emitter left, so its file is unloaded; the caller-owned "kept" emitter
    // holds its file.
    fx.manager->freeUnusedParticles();
    EXPECT_EQ(fx.manager->findParticle(fx.manager->getParticleId("pop"))->file, nullptr);
    EXPECT_NE(fx.manager->findParticle(fx.manager->getParticleId("kept"))->file, nullptr)
        << "a live caller-owned emitter keeps its file";
    EXPECT_TRUE(trace.has("debug", "1 particles unloaded"));
    ASSERT_NE(fx.manager->addEmitter("pop", nullptr), nullptr);
    // Spawning pop after unloading reads its file a second time.
    EXPECT_EQ(fx.opened["pop.blaze"], 2);

    // A missing file and a refused one both give null from both spawn calls.
    for (const char* name : {"missing", "broken"}) {
        EXPECT_EQ(fx.manager->addEmitter(name, nullptr), nullptr) << name;
        EXPECT_EQ(fx.manager->createEmitter(name, nullptr), nullptr) << name;
    }
    EXPECT_EQ(fx.opened["broken.blaze"], 1) << "a refused file is not read again";
    EXPECT_TRUE(trace.has("debug", "** Particle 'broken.blaze' can't be loaded"));
    // Restoring textures leaves spawning working.
    fx.manager->restoreTextures();
    EXPECT_NE(fx.manager->addEmitter("pop", nullptr), nullptr);
}

TEST(ExplodingManager, ARefusedEffectInABattleCostsOneReadAndOneLogLine)
{
    // A damaged pack named by two hit effects, and a file that is missing,
    // spawned as a long battle spawns them. The pack is cut short, or its
    // emitter has a name it could never be made by.
    const std::string pop = burstEffect("pop", 2, 5);
    std::vector<uint8_t> cut = particletest::blazeBytes(pop);
    // Half a pack, so the kit cannot read it to its end.
    cut.resize(cut.size() / 2);
    const std::vector<uint8_t> packs[] = {
        cut,
        particletest::blazeBytesNamed(pop, 0, std::string("pop\0hit", 7)),
    };
    for (const std::vector<uint8_t>& pack : packs) {
        // Names the case by its index in packs.
        SCOPED_TRACE(&pack - packs);
        widgetTest::cTrace trace;
        sEffectsFixture fx(
            R"(<e name="hit" filename="pack.blaze"/><e name="hit_big" filename="pack.blaze"/>
                          <e name="smoke" filename="gone.blaze"/><e name="pop" filename="pop.blaze"/>)",
            {{"pop.blaze", pop}});
        fx.files["pack.blaze"] = pack;
        const uint32_t hitId = fx.manager->getParticleId("hit");
        // 300 frames of spawns, with unloading every 100 frames, must not bring a refused or
        // missing file to be read or logged again.
        for (int frame = 0; frame < 300; ++frame) {
            EXPECT_EQ(fx.manager->addEmitter("hit", nullptr), nullptr);
            EXPECT_EQ(fx.manager->addEmitterById(hitId, nullptr), nullptr);
            EXPECT_EQ(fx.manager->createEmitter("hit_big", nullptr), nullptr);
            EXPECT_EQ(fx.manager->addEmitter("smoke", nullptr), nullptr);
            ASSERT_NE(fx.manager->addEmitter("pop", nullptr), nullptr);
            fx.manager->update(0.02f);
            if (frame % 100 == 99)
                fx.manager->freeUnusedParticles();
        }
        EXPECT_EQ(fx.opened["pack.blaze"], 1);
        EXPECT_EQ(fx.opened["gone.blaze"], 1);
        // The pack is named once at its load and once at its refusal, nothing more.
        EXPECT_EQ(trace.count("debug", "pack.blaze"), 2u) << "the load and its refusal:\n"
                                                          << trace.text();
        EXPECT_EQ(trace.count("debug", "** Particle 'pack.blaze' can't be loaded"), 1u);
        EXPECT_EQ(trace.count("debug", "can't be created"), 0u) << trace.text();
        EXPECT_EQ(trace.count("debug", "gone.blaze"), 1u);
        EXPECT_EQ(trace.count("debug", "[particles]"), 0u)
            << "the kit's own refusal of the pack is the manager's line";
    }
}

TEST(ExplodingManager, AnEffectWhoseEmitterHasAnEmptyNameSpawns)
{
    // The kit hands the empty name out as null, and null makes the emitter.
    widgetTest::cTrace trace;
    sEffectsFixture fx(R"(<e name="hit" filename="pack.blaze"/>)", {});
    fx.files["pack.blaze"] = particletest::blazeBytesNamed(burstEffect("pop", 2, 50), 0, "");
    EXPECT_NE(fx.manager->addEmitter("hit", nullptr), nullptr) << trace.text();
    std::unique_ptr<cEmitter> owned(fx.manager->createEmitter("hit", nullptr));
    ASSERT_NE(owned, nullptr);
    EXPECT_STREQ(owned->getKitEmitter()->GetName(), "");
    fx.manager->update(0.02f);
    // The emitter made from the empty-named kit emitter bursts its 2 particles.
    EXPECT_EQ(owned->getKitEmitter()->GetNumParticles(), 2);
    EXPECT_EQ(fx.opened["pack.blaze"], 1);
    EXPECT_EQ(trace.count("debug", "can't be"), 0u) << trace.text();
}

TEST(ExplodingManager, TheKitsRefusalOfASharedBitmapsFileReachesTheLogOnce)
{
    widgetTest::cTrace trace;
    const std::string description =
        "effect e\npicture p\nid 1\nimage dot 16\natlas fx.bin\nend\nemitter e\nlayer l\n"
        "picture 1\nburst 1\nlife 5\nend\nend\n";
    // Both effects name the same atlas file, which holds no atlas.
    sEffectsFixture fx(R"(<e name="a" filename="a.blaze"/><e name="b" filename="b.blaze"/>)",
                       {{"a.blaze", description}, {"b.blaze", description}});
    fx.files["fx.bin"] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 't', 'l', 'a', 's'};
    // Ten spawns over two effects still read the atlas once and log its refusal once.
    for (int i = 0; i < 5; ++i) {
        fx.manager->addEmitter("a", nullptr);
        fx.manager->addEmitter("b", nullptr);
    }
    EXPECT_EQ(trace.count("debug", "[particles] (EE) Shared bitmaps file 'fx.bin' refused"), 1u)
        << trace.text();
    EXPECT_EQ(fx.opened["fx.bin"], 1);
}

TEST(ExplodingManager, ACallerOwnedEmitterOutlivingTheManagerStaysInert)
{
    widgetTest::cTrace trace;
    auto fx = std::make_unique<sEffectsFixture>(
        R"(<e name="pop" filename="pop.blaze" loop="-1"/>)",
        std::map<std::string, std::string>{{"pop.blaze", burstEffect("pop", 3, 25)}});
    std::unique_ptr<cEmitter> emitter(fx->manager->createEmitter("pop", nullptr));
    ASSERT_NE(emitter, nullptr);
    fx->manager->update(0.1f);
    // The manager goes first while the caller still holds an emitter.
    fx->manager.reset();
    // Without its manager the emitter updates to false, draws nothing, ignores setOrigin and
    // restart, and logs that the manager is gone.
    EXPECT_FALSE(emitter->update(0.1f));
    EXPECT_EQ(emitter->draw(-1), 0);
    emitter->setOrigin(cVector2(1, 2));
    emitter->restart();
    EXPECT_FALSE(emitter->isAlive());
    emitter.reset();
    EXPECT_TRUE(trace.has("debug", "exploding manager not exist!"));
}

TEST(ExplodingManager, AMissingCatalogueGivesNoEffectsAndTheSimplifiedOneServesSlowDevices)
{
    widgetTest::cTrace trace;
    gpu::sPresentParameters params;
    auto device = gpu::createNullDevice(params);
    // A loader that finds no file leaves the catalogue empty, and any spawn gives null.
    cExplodingManager manager(*device, nullptr, [](const std::string&) { return nullptr; });
    EXPECT_EQ(manager.getCatalogueSize(), 0u);
    EXPECT_EQ(manager.addEmitter("anything", nullptr), nullptr);
    EXPECT_TRUE(trace.has("debug", "can't find particless xml"));

    struct sCase {
        int level;
        bool exists;
        const char* path;
    };
    // A level of 0 or below picks the simplified catalogue when it exists; otherwise the regular
    // one is used.
    const sCase cases[] = {{0, true, "particlesSimplified/particles.xml"},
                           {-1, true, "particlesSimplified/particles.xml"},
                           {0, false, "particles/particles.xml"},
                           {1, true, "particles/particles.xml"},
                           {2, true, "particles/particles.xml"}};
    for (const sCase& c : cases)
        EXPECT_EQ(cExplodingManager::cataloguePath(c.level, c.exists), c.path) << c.level;
}

#endif
