// The emitter simulation with a seeded generator and a fixed step: simple
// effects against values worked out by hand, complex ones for repeatability.
#include "particles/EffectRun.h"
#include "particles/Emitter.h"
#include "particles/ParticleTestSupport.h"
#include "support/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace BlazeParticles;
using particletest::blazeBytes;
using particletest::layerEffect;
using particletest::sEffectRun;

TEST(Simulation, OneParticleMovesAtConstantSpeedAndFadesLinearly)
{
    sEffectRun run(layerEffect("", "burst 1\nlife 50\nvelocity 100\nvisibility_life 0:1 1:0\n"));
    // Emitted at (100, 200) heading +x at 100 units a second; each 0.02 s
    // step moves it 2 units; it lives 50 ticks (one second).
    const struct {
        int step;
        float x, visibility;
    } table[] = {
        {0, 102, 1.0f}, {1, 104, 0.98f}, {10, 122, 0.8f}, {25, 152, 0.5f}, {49, 200, 0.02f}};
    int next = 0;
    for (int k = 0; k <= 49; ++k) {
        run.step(k);
        ASSERT_EQ(run.count(), 1) << k;
        const sParticle& p = run.newest();
        if (next < 5 && table[next].step == k) {
            EXPECT_NEAR(p.pos[0], table[next].x, 1e-3f) << k;
            EXPECT_NEAR(p.pos[1], 200.0f, 1e-4f) << k;
            EXPECT_NEAR(p.visibility, table[next].visibility, 1e-4f) << k;
            EXPECT_TRUE(p.alive);
            ++next;
        }
    }
    EXPECT_EQ(next, 5);
    // The update at which its age reaches its life ends it (not drawn any
    // more); the next one frees it.
    run.step(50);
    ASSERT_EQ(run.count(), 1);
    EXPECT_FALSE(run.newest().alive);
    run.step(51);
    EXPECT_EQ(run.count(), 0);
    EXPECT_FALSE(run.emitter->HasParticles());
}

TEST(Simulation, RateCarriesTheRemainderBetweenSteps)
{
    sEffectRun run(layerEffect("", "rate 10\nlife 500\n"));
    int previous = 0;
    const int expected[] = {0, 1, 0, 1, 0, 1};
    for (int k = 0; k < 6; ++k) {
        run.step(k, 0.05f);
        EXPECT_EQ(run.count() - previous, expected[k]) << k;
        previous = run.count();
    }
}

TEST(Simulation, ABurstFiresOncePerReset)
{
    sEffectRun run(layerEffect("", "burst 5\nlife 500\n"));
    run.step(0);
    EXPECT_EQ(run.emitter->GetNumParticles(), 5);
    run.step(1);
    EXPECT_EQ(run.emitter->GetNumParticles(), 5);
    run.emitter->Reset();
    EXPECT_EQ(run.emitter->GetNumParticles(), 0);
    run.step(2);
    EXPECT_EQ(run.emitter->GetNumParticles(), 5);

    sEffectRun silent(layerEffect("", "burst 5\nlife 500\n"));
    silent.step(0, 0.02f, false);
    silent.step(1);
    EXPECT_EQ(silent.emitter->GetNumParticles(), 0);
}

TEST(Simulation, TwoWayLineSendsHalfTheParticlesTheOtherWay)
{
    sEffectRun run(layerEffect("shape line\nshape_width 50\ntwo_way 1 1\n",
                               "burst 1000\nlife 500\nvelocity 10\n"));
    run.step(0);
    int down = 0, up = 0;
    const CParticleStore& store = run.layer().particles;
    for (int slot : run.slots()) {
        const sParticle& p = store.At(slot);
        const float* dir = store.Motion(slot).dir;
        // Across the line: direction (0, 1) or (0, -1).
        EXPECT_NEAR(std::fabs(dir[1]), 1.0f, 1e-3f);
        EXPECT_NEAR(p.pos[1] - 200.0f, dir[1] * 0.2f, 1e-3f);
        EXPECT_LE(std::fabs(p.pos[0] - 100.0f), 25.0f + 1e-3f);
        (dir[1] > 0 ? down : up) += 1;
    }
    EXPECT_EQ(down + up, 1000);
    EXPECT_GT(down, 400);
    EXPECT_GT(up, 400);
}

TEST(Simulation, RegularPointsOnAnEllipseOutline)
{
    sEffectRun run(layerEffect("shape ellipse\nregular 1\npoints 4\nshape_width 20\nshape_height "
                               "20\n",
                               "burst 1\nlife 500\n"));
    run.step(0);
    ASSERT_EQ(run.count(), 4);
    // Oldest first: b = 0, 1.57075, 3.1415, 4.71225 on a circle of radius 10.
    const float expected[4][2] = {{110, 200}, {100, 210}, {90, 200}, {100, 190}};
    const std::vector<const sParticle*> particles = run.particles();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(particles[size_t(3 - i)]->pos[0], expected[i][0], 1e-2f) << i;
        EXPECT_NEAR(particles[size_t(3 - i)]->pos[1], expected[i][1], 1e-2f) << i;
    }
}

TEST(Simulation, CurvesFollowTheLifeFractionWhenTimeStepsBack)
{
    // The size's keys cut the life in four; stepping back in time from the
    // last quarter to the first must read the first quarter's segment again.
    sEffectRun run(layerEffect("", "burst 1\nlife 50\nsize 10\n"
                                   "size_life 0:1 0.25:2 0.5:4 0.75:8 1:16\n"));
    std::vector<float> widths;
    for (int k = 0; k <= 45; ++k) {
        run.step(k, 0.02f, k == 0);
        ASSERT_EQ(run.count(), 1) << k;
        widths.push_back(run.newest().width);
    }
    EXPECT_NEAR(widths[5], 10.0f * 1.4f, 1e-4f);
    EXPECT_NEAR(widths[45], 10.0f * 12.8f, 1e-3f);
    for (const int k : {40, 30, 20, 5, 0, 12, 44, 3, 26}) {
        run.step(k, 0.02f, false);
        ASSERT_EQ(run.count(), 1) << k;
        EXPECT_EQ(run.newest().width, widths[size_t(k)]) << "back at step " << k;
    }
}

TEST(Simulation, ImmortalLayersNeverAgeAndGravityBendsTheDirection)
{
    sEffectRun run(layerEffect("", "burst 1\nimmortal 1\nlife 50\nweight 1\n"
                                   "visibility_life 0:1 1:0\nsize_life 0:2 1:0\n"));
    run.step(0);
    // 25 x weight x 50 dt per update, in y.
    EXPECT_NEAR(run.newestMotion().dir[1], 25.0f, 1e-4f);
    run.step(1);
    EXPECT_NEAR(run.newestMotion().dir[1], 50.0f, 1e-4f);
    for (int k = 2; k < 200; ++k)
        run.step(k);
    const sParticle& p = run.newest();
    EXPECT_TRUE(p.alive);
    EXPECT_FLOAT_EQ(p.visibility, 1.0f);
    EXPECT_FLOAT_EQ(p.width, 2.0f);
    EXPECT_TRUE(run.emitter->IsInfinite());
}

TEST(Simulation, SubEmittersSpawnAtBirthAndAtDeath)
{
    sEffectRun run(layerEffect("", "burst 2\nlife 10\n"
                                   "emitter born\nlayer b\nburst 3\nlife 500\nend\nend\n"
                                   "emitter dying\nspawn_time 1\nlayer d\nburst 4\nlife 20\nend\n"
                                   "end\n"));
    run.step(0);
    // Two particles, each carrying one child with a burst of 3.
    EXPECT_EQ(run.emitter->GetNumParticles(), 2 + 2 * 3);
    for (int k = 1; k <= 11; ++k)
        run.step(k);
    // At death (10 ticks, step 10 or 11 as the float time falls) each
    // particle adds a child bursting 4.
    EXPECT_EQ(run.count(), 2);
    EXPECT_FALSE(run.newest().alive);
    EXPECT_EQ(run.emitter->GetNumParticles(), 2 + 2 * 3 + 2 * 4);
    // Dead particles stay while their children still have particles.
    for (int k = 12; k < 60; ++k)
        run.step(k);
    EXPECT_EQ(run.count(), 2);
    run.emitter->Reset();
    EXPECT_EQ(run.emitter->GetNumParticles(), 0);
}

TEST(Simulation, ComplexEffectsRepeatExactlyWithTheSameSeed)
{
    const std::string description = layerEffect(
        "shape filled_ellipse\nshape_width 40\nshape_height 20\nspread 6.283\n"
        "direction 0:0 100:3\n",
        "rate 0:50 100:200\nlife 40\nlife_var 0.5\nvelocity 80\nvelocity_var 0.6\nmotion 400\n"
        "motion_var 0.5\nspin 2\nrandom_spin_sign 1\norbit 1\nattraction 0.2\nweight 0.1\n"
        "size_var 0.4\ngradient 0:1,0,0,1 1:0,0,1,1 random\n"
        "emitter trail\nlayer t\nrate 20\nlife 10\nvelocity 5\nend\nend\n");
    auto trace = [&](uint32_t seed) {
        sEffectRun run(description);
        SeedRandom(seed);
        std::vector<float> values;
        for (int k = 0; k < 120; ++k) {
            run.step(k, 1.0f / 60.0f);
            if (k % 20 == 19) {
                values.push_back(float(run.emitter->GetNumParticles()));
                for (const sParticle* p : run.particles()) {
                    values.push_back(p->pos[0]);
                    values.push_back(p->pos[1]);
                    values.push_back(p->color.r);
                }
            }
        }
        return values;
    };
    const std::vector<float> first = trace(77);
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, trace(77));
    EXPECT_NE(first, trace(78));
}

TEST(Simulation, AttractionAndOrbitFollowEachParticlesBase)
{
    // Particles stand still on a line through the emitter; attraction 5 pulls
    // each 10 % of its offset towards its centre in a 0.02 s step. The
    // newest particle after step 20 has had one step.
    const struct {
        const char* emitterLines;
        const char* layerLines;
        float ratio; // offset after the step over offset at birth; NaN: NaN
    } cases[] = {
        {"", "attraction 5\nattraction_life 1\n", 0.9f},
        // The first particles are born with no attraction, the later ones
        // with it.
        {"attraction_scale 0:0 10:0 10.5:1\n", "attraction 5\nattraction_life 1\n", 0.9f},
        {"", "attraction 0\norbit 0\nattraction_life 1\norbit_life 1\n", 1.0f},
        {"", "attraction 2\norbit 3\nattraction_life 0:0 1:0\norbit_life 0:0 1:0\n", 1.0f},
        // A zero base times an infinite curve is NaN, as the arithmetic goes.
        {"", "attraction 0\norbit 0\norbit_life inf\n", std::nanf("")},
        {"", "attraction 0\norbit 0\nattraction_life 0:inf 1:0\n", std::nanf("")},
    };
    for (const auto& c : cases) {
        sEffectRun run(layerEffect(std::string("shape line\nshape_width 40\n") + c.emitterLines,
                                   std::string("rate 100\nlife 500\nvelocity 0\n") + c.layerLines));
        for (int k = 0; k <= 20; ++k)
            run.step(k);
        const int slot = run.slots().front();
        const CParticleStore& store = run.layer().particles;
        const float born = store.Birth(slot).rel[0];
        ASSERT_GT(std::fabs(born), 0.01f) << c.layerLines;
        const float now = store.At(slot).pos[0] - store.Motion(slot).center[0];
        if (std::isnan(c.ratio))
            EXPECT_TRUE(std::isnan(now)) << c.emitterLines << c.layerLines << now;
        else
            EXPECT_NEAR(now / born, c.ratio, 1e-5f) << c.emitterLines << c.layerLines;
    }
}

TEST(Simulation, TheParticleLimitBoundsBurstsAndImmortalLayers)
{
    {
        sEffectRun burst(layerEffect("", "burst 5000\nlife 500\n"));
        burst.kit.library->SetParticleLimit(300);
        burst.step(0);
        EXPECT_EQ(burst.count(), 300);
    }

    sEffectRun immortal(layerEffect("", "rate 10000\nimmortal 1\n"));
    immortal.kit.library->SetParticleLimit(500);
    for (int k = 0; k < 100; ++k)
        immortal.step(k);
    EXPECT_EQ(immortal.count(), 500);
    EXPECT_EQ(GetLiveParticleCount(), 500);
}

#endif

#if defined(ZD_HAVE_EFFECTGEN)

// The update has a loop of its own for each shape of the usual 2D layer
// and one general loop for the rest; an orbit curve beyond the bounds of
// finite orbits sends a layer to the general loop without moving any of its
// particles (their orbit base is zero), so both loops must leave every
// field of every particle and the generator the same, to the bit.
TEST(Simulation, TheUsualLayersLoopsMoveParticlesAsTheGeneralLoopDoes)
{
    const std::string picture = "picture anim\nimage spark 16\nframes 4\nspeed 12\n"
                                "random_start 1\nend\n";
    const struct {
        const char* name;
        std::string head, layer;
    } cases[] = {
        {"three cut curves, fading, animated", picture,
         "picture 1\nrate 40\nlife 30\nlife_var 0.5\nvelocity 50\nvelocity_var 0.5\n"
         "velocity_life 0:1 0.4:0.3 1:1.2\nmotion 120\ninheritance 0.5\nweight 0.05\nspin 2\n"
         "size_life 0:0.5 0.3:1 1:0.2 smooth\nvisibility_life 0:0 0.2:1 1:0\n"
         "gradient 0:1,0,0,1 0.5:0,1,0,1 1:0,0,1,1\n"},
        {"four cut curves, one colour", "",
         "rate 30\nlife 25\nvelocity 40\nmotion 80\nspin 1\nspin_life 0:1 0.5:-1 1:0\n"
         "weight_life 0:0 1:1\nweight 0.1\nsize_life 0:1 0.7:3 1:0\n"
         "visibility_life 0:1 0.9:1 1:0\n"},
        {"one cut curve, the colour's keys", "",
         "rate 30\nlife 20\nvelocity 60\nmotion 50\nvisibility_life 0:1 1:0\n"
         "gradient 0:1,1,1,1 0.25:1,0.5,0,1 0.6:0.2,0.2,0.2,1\n"},
    };
    // Every particle's drawn and motion records and the generator, step by step.
    auto record = [](const std::string& description) {
        std::vector<uint8_t> bytes;
        auto add = [&bytes](const void* data, size_t size) {
            const auto* from = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), from, from + size);
        };
        sEffectRun run(description);
        for (int k = 0; k < 120; ++k) {
            run.emitter->Move(float(k) / 60.0f, 1.0f / 60.0f, 100.0f + float(k), 200.0f, 0.0f,
                              k < 90);
            const int count = run.count();
            add(&count, sizeof count);
            for (int slot : run.slots()) {
                add(&run.layer().particles.At(slot), sizeof(sParticle));
                add(&run.layer().particles.Motion(slot), sizeof(sParticleMotion));
            }
            add(&Kit::GetRandom(), sizeof(Kit::CRandom));
        }
        return bytes;
    };
    for (const auto& c : cases) {
        const std::string usual =
            c.head + "emitter e\nvelocity 30 -10\nspread 6.283\nlayer l\n" + c.layer + "end\nend\n";
        const std::string general = c.head + "emitter e\nvelocity 30 -10\nspread 6.283\nlayer l\n" +
                                    c.layer + "orbit_life 0:1e31 1:1e31\nend\nend\n";
        const std::vector<uint8_t> a = record("effect e\n" + usual);
        const std::vector<uint8_t> b = record("effect e\n" + general);
        EXPECT_GT(a.size(), size_t(120 * (4 + sizeof(Kit::CRandom))) * 3) << c.name;
        ASSERT_EQ(a.size(), b.size()) << c.name;
        EXPECT_TRUE(a == b) << c.name;
    }
}

TEST(Simulation, EmittersMayOutliveTheirFileAndLibrary)
{
    std::unique_ptr<IBlazeParticleEmitter> emitter;
    {
        particletest::sKit kit;
        auto file = kit.load(blazeBytes("effect e\nemitter e\nlayer l\nburst 100\nlife 500\n"
                                        "emitter sub\nlayer s\nburst 2\nlife 500\nend\nend\n"
                                        "end\nend\n"));
        emitter = file->CreateEmitter("e");
        emitter->Move(0.0f, 0.02f, 0.0f, 0.0f, 0.0f, true);
        EXPECT_EQ(emitter->GetNumParticles(), 300);
    }
    // The particles' pool blocks stay while particles live; deleting the
    // emitter now frees them without reading the gone prototypes.
    EXPECT_EQ(GetLiveParticleCount(), 300);
    emitter.reset();
    EXPECT_EQ(GetLiveParticleCount(), 0);
}

TEST(BlazeFileIO, AClosedEngineStreamReadsNothing)
{
    auto stream = OpenEngineFileIO("particles/none.blaze");
    EXPECT_FALSE(stream->IsOpen());
    char buffer[4];
    EXPECT_EQ(stream->Read(buffer, 4), 0);
    EXPECT_EQ(stream->Seek(0, 0), -1);
    EXPECT_EQ(stream->GetPosition(), 0);
    auto memory = CreateMemoryFileIO({1, 2, 3});
    EXPECT_EQ(memory->Read(buffer, 4), 3);
    EXPECT_EQ(memory->Read(buffer, 4), 0);
    EXPECT_EQ(memory->Seek(1, 0), 0);
    EXPECT_EQ(memory->Read(buffer, 4), 2);
    EXPECT_EQ(memory->Seek(9, 0), -1);
}

// The kit's streams over the engine's files answer a seek with 0 whatever the
// kind of file says, so that whole files (shared bitmaps) are read by size.
TEST(BlazeFileIO, AnEngineStreamSeeksLikeTheKitsOwn)
{
    resTest::cResourceWorld world;
    world.writeData("particles/fx.bin", "0123456789");
    world.start();
    auto stream = OpenEngineFileIO("particles/fx.bin");
    ASSERT_TRUE(stream->IsOpen());
    EXPECT_EQ(stream->Seek(0, 2), 0);
    EXPECT_EQ(stream->GetPosition(), 10);
    EXPECT_EQ(stream->Seek(3, 0), 0);
    EXPECT_EQ(stream->GetPosition(), 3);
    char buffer[16];
    EXPECT_EQ(stream->Read(buffer, 16), 7);
    EXPECT_EQ(stream->Seek(-2, 1), 0);
    EXPECT_EQ(stream->GetPosition(), 8);
}

#endif
