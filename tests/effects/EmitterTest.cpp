// An emitter's own operations: the emission point against the kit emitter's
// stored position, the transform handed to the kit, restarting, and the
// cost counters.
#include "effects/Emitter.h"

#include "support/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

// A kit emitter whose particles and spent state the test sets, counting what
// it is asked to do.
namespace
{

class cScriptedKitEmitter final : public BlazeParticles::IBlazeParticleEmitter
{
  public:
    int particles = 0;
    bool spent = false;
    int moves = 0;
    int resets = 0;
    int spentQuestions = 0;
    // Spent from the Move of this number on (counting Moves only); 0 never.
    int spentFromMove = 0;
    int moveCalls = 0;

    void Reset() override
    {
        ++resets;
        particles = 0;
        spent = false;
    }
    int Render(int, bool) override { return 0; }
    int Render() override { return 0; }
    size_t GetLayerCount() const override { return 0; }
    int RenderLayer(size_t, int, bool) override { return 0; }
    void Move(float, float, float, float, float, bool) override
    {
        ++moves;
        if (++moveCalls == spentFromMove)
            spent = true;
    }
    void Update(float, float) override { ++moves; }
    void Prepare(float, float) override { ++moves; }
    bool Is3D() override { return false; }
    const char* GetName() override { return "scripted"; }
    void SetOrientationMatrix(const float*) override {}
    bool SetTransform(const float*) override { return true; }
    void SetVelocity(float, float, float) override {}
    void GetVelocity(float*, float*, float*) override {}
    void SetColor(float, float, float, float) override {}
    void GetColor(float*, float*, float*, float*) override {}
    void SetTint(float, float, float, float) override {}
    void GetTint(float*, float*, float*, float*) override {}
    bool HasParticles() override { return particles > 0; }
    bool IsSpent() override
    {
        ++spentQuestions;
        return spent;
    }
    int GetNumParticles() override { return particles; }
    void SetOffset(float, float, float) override {}
    void GetOffset(float*, float*, float*) override {}
    void SetScale(float) override {}
    float GetScale() override { return 1.0f; }
    void SetAngle(float) override {}
    void AddCollider(BlazeParticles::IBlazeParticleCollider*) override {}
    void SetParticleCallback(BlazeParticles::tBlazeParticleCallback, void*) override {}
    void SetUserData(intptr_t) override {}
    intptr_t GetUserData() override { return 0; }
    float GetStoredValue() override { return 0.0f; }
    bool IsInfinite() override { return false; }
};

} // namespace

TEST(Emitter, ASpentKitEmitterIsNotMovedAndTheRunsGoOnAsBefore)
{
    struct sCase {
        bool spent;
        int particles;
        int loops;
        // After one step of 0.1 s: kit calls, particles to draw, alive.
        int moves;
        int toDraw;
        bool alive;
        int loopsLeft;
        int state;
    };
    const sCase cases[] = {
        {false, 7, 1, 2, 7, true, 1, 0},
        {false, 0, 1, 2, 0, true, 1, 0},
        {true, 0, 1, 0, 0, true, 1, 0},
        {true, 0, 2, 0, 0, true, 2, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spent << " " << c.particles << " " << c.loops);
        auto owned = std::make_unique<cScriptedKitEmitter>();
        cScriptedKitEmitter& kit = *owned;
        kit.spent = c.spent;
        kit.particles = c.particles;
        const Engine::cVector2 at(1, 2);
        cEmitter emitter(std::move(owned), &at, false, "scripted", true, false);
        emitter.setRepetition(c.loops, 0, false, 0.0f, 0.0f);
        EXPECT_EQ(emitter.update(0.1f), c.alive);
        EXPECT_EQ(kit.moves, c.moves);
        EXPECT_EQ(emitter.getParticlesToDraw(), c.toDraw);
        EXPECT_EQ(emitter.getLoopsLeft(), c.loopsLeft);
        EXPECT_EQ(emitter.getState(), c.state);
        EXPECT_NEAR(emitter.getTime(), 0.1f, 1e-6f);
    }

    // A spent run of two waits out its first second unmoved, ends its
    // first run, and the restart makes it move again.
    auto owned = std::make_unique<cScriptedKitEmitter>();
    cScriptedKitEmitter& kit = *owned;
    kit.spent = true;
    cEmitter emitter(std::move(owned), nullptr, false, "scripted", true, false);
    emitter.setRepetition(2, 0, false, 0.0f, 0.0f);
    int steps = 0;
    while (emitter.getState() == 0 && steps < 100) {
        ASSERT_TRUE(emitter.update(0.25f));
        ++steps;
    }
    EXPECT_EQ(steps, 4) << "the first second";
    EXPECT_EQ(emitter.getLoopsLeft(), 1);
    EXPECT_EQ(kit.moves, 0);
    EXPECT_TRUE(emitter.update(0.25f));
    EXPECT_EQ(kit.resets, 1);
    EXPECT_EQ(emitter.getState(), 0);
    EXPECT_TRUE(emitter.update(0.25f));
    EXPECT_EQ(kit.moves, 2) << "prepared and moved after the restart";
}

TEST(Emitter, AWaitingEmitterAsksWhetherItIsSpentOnlyAfterAMoveOrARestart)
{
    auto owned = std::make_unique<cScriptedKitEmitter>();
    cScriptedKitEmitter& kit = *owned;
    kit.spentFromMove = 2;
    const Engine::cVector2 at(1, 2);
    cEmitter emitter(std::move(owned), &at, false, "scripted", true, false);
    emitter.setRepetition(2, 0, false, 0.0f, 0.0f);
    // Asked before the first move and after each.
    EXPECT_TRUE(emitter.update(0.05f));
    EXPECT_EQ(kit.moveCalls, 1);
    EXPECT_EQ(kit.spentQuestions, 2);
    EXPECT_TRUE(emitter.update(0.05f));
    EXPECT_EQ(kit.moveCalls, 2);
    EXPECT_EQ(kit.spentQuestions, 3);
    // Spent now: it waits out its first second unmoved and unasked.
    int steps = 0;
    while (emitter.getState() == 0 && steps < 100) {
        ASSERT_TRUE(emitter.update(0.05f));
        ++steps;
    }
    EXPECT_GT(steps, 10);
    EXPECT_EQ(kit.moveCalls, 2);
    EXPECT_EQ(kit.spentQuestions, 3);
    // The restart makes it ask again, once, and move.
    EXPECT_TRUE(emitter.update(0.05f));
    EXPECT_EQ(kit.resets, 1);
    EXPECT_TRUE(emitter.update(0.05f));
    EXPECT_EQ(kit.moveCalls, 3);
    EXPECT_EQ(kit.spentQuestions, 5);
}

#if defined(ZD_HAVE_EFFECTGEN)

using namespace effectstest;
using Engine::cVector2;

namespace
{

// Where the kit emitter's particles are, averaged, after one short step
// (they have barely moved from their birth place).
cVector2 particlesCentre(sEffectsFixture& fx, cEmitter& emitter)
{
    fx.gpu->clearRecords();
    fx.gpu->setCaptureVertices(true);
    emitter.draw(-1);
    fx.manager->flushParticles();
    const auto& draws = fx.gpu->draws();
    if (draws.empty())
        return {-1.0f, -1.0f};
    const std::vector<uint8_t>& bytes = draws.back().vertices;
    const size_t stride = draws.back().stride;
    cVector2 sum;
    size_t n = 0;
    for (size_t at = 0; at + 8 <= bytes.size(); at += stride, ++n) {
        float xy[2];
        std::memcpy(xy, &bytes[at], sizeof xy);
        sum.x += xy[0];
        sum.y += xy[1];
    }
    return n == 0 ? cVector2(-1.0f, -1.0f) : cVector2(sum.x / float(n), sum.y / float(n));
}

// A clock that moves 10 microseconds at every reading and counts them.
struct sCountingClock {
    sCountingClock()
    {
        cEmitter::setClockSource([this] { return 10 * ++readings; });
    }
    ~sCountingClock()
    {
        cEmitter::setClockSource(nullptr);
        cEmitter::setTiming(false);
    }
    int64_t readings = 0;
};

} // namespace

TEST(Emitter, ParticlesAreBornAtTheEmissionPointOrWhereTheTransformPutsThem)
{
    sEffectsFixture fx(R"(<e name="flow" filename="flow.blaze" loop="-1"/>)",
                       {{"flow.blaze", streamEffect("flow", 200)}});
    const cVector2 at(300, 200);
    std::unique_ptr<cEmitter> emitter(fx.manager->createEmitter("flow", &at));
    ASSERT_NE(emitter, nullptr);
    fx.manager->update(0.02f);
    cVector2 centre = particlesCentre(fx, *emitter);
    EXPECT_NEAR(centre.x, 300.0f, 2.0f);
    EXPECT_NEAR(centre.y, 200.0f, 2.0f);

    // Moving the emission point: new particles are born there.
    const cVector2 moved(500, 100);
    emitter->setEmitPosition(&moved);
    emitter->restart();
    fx.manager->update(0.02f);
    centre = particlesCentre(fx, *emitter);
    EXPECT_NEAR(centre.x, 500.0f, 2.0f);
    EXPECT_NEAR(centre.y, 100.0f, 2.0f);

    // Without an emission point the kit emitter keeps its last position, and
    // the origin moves everything drawn.
    emitter->setEmitPosition(nullptr);
    EXPECT_FALSE(emitter->getEmitPosition().has_value());
    emitter->setOrigin(cVector2(10, 20));
    fx.manager->update(0.02f);
    centre = particlesCentre(fx, *emitter);
    EXPECT_NEAR(centre.x, 510.0f, 2.0f);
    EXPECT_NEAR(centre.y, 120.0f, 2.0f);
    EXPECT_EQ(emitter->getTransform().at(0, 3), 10.0f);

    // A half turn about (0, 0, 1) of the transform turns the picture round its origin.
    emitter->setOrigin(cVector2(0, 0));
    emitter->setRotation(std::numbers::pi_v<float>);
    centre = particlesCentre(fx, *emitter);
    EXPECT_NEAR(centre.x, -500.0f, 3.0f);
    EXPECT_NEAR(centre.y, -100.0f, 3.0f);
}

TEST(Emitter, RestartingClearsTheParticlesAndTheCountersAddUpPerFrame)
{
    sEffectsFixture fx(R"(<e name="flow" filename="flow.blaze" loop="-1"/>)",
                       {{"flow.blaze", streamEffect("flow", 100)}});
    std::unique_ptr<cEmitter> a(fx.manager->createEmitter("flow", nullptr));
    std::unique_ptr<cEmitter> b(fx.manager->createEmitter("flow", nullptr));
    for (int i = 0; i < 10; ++i)
        fx.manager->update(0.05f);
    EXPECT_GT(a->getParticleCount(), 30);
    EXPECT_EQ(cEmitter::counters().particlesDrawn,
              int64_t(a->getParticlesToDraw() + b->getParticlesToDraw()))
        << "the counters hold the last frame only";
    a->restart();
    EXPECT_EQ(a->getParticleCount(), 0);
    EXPECT_EQ(a->getTime(), 0.0f);
    EXPECT_EQ(a->getDelay(), 1.0f);
    EXPECT_TRUE(a->isAlive());

    // An inactive emitter stands still.
    b->setActive(false);
    const float time = b->getTime();
    EXPECT_FALSE(b->update(0.1f));
    EXPECT_EQ(b->getTime(), time);
}

TEST(Emitter, TheFrameRateIsReadOncePerManagerPass)
{
    sEffectsFixture fx(R"(<e name="flow" filename="flow.blaze" loop="-1"/>)",
                       {{"flow.blaze", streamEffect("flow", 100)}});
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(fx.manager->addEmitter("flow", nullptr), nullptr);
    std::unique_ptr<cEmitter> own(fx.manager->createEmitter("flow", nullptr));
    for (const float fps : {60.0f, 12.0f}) {
        int readings = 0;
        cEmitter::setFrameRateSource([&readings, fps] {
            ++readings;
            return fps;
        });
        fx.manager->update(0.05f);
        EXPECT_EQ(readings, 1) << fps;
        const int alive = own->getParticleCount();
        ASSERT_GT(alive, 3);
        EXPECT_EQ(own->getParticlesToDraw(), fps < cEmitter::kThinningFps
                                                 ? int(float(alive) * cEmitter::kThinnedShare)
                                                 : alive)
            << fps;
        // Outside the pass every update reads the rate again.
        own->update(0.0f);
        own->update(0.0f);
        EXPECT_EQ(readings, 3) << fps;
    }
    cEmitter::setFrameRateSource(nullptr);
}

TEST(Emitter, TheClockIsReadOncePerManagerPassUnlessEveryEmitterIsTimed)
{
    sEffectsFixture fx(R"(<e name="flow" filename="flow.blaze" loop="-1"/>)",
                       {{"flow.blaze", streamEffect("flow", 100)}});
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(fx.manager->addEmitter("flow", nullptr), nullptr);
    std::unique_ptr<cEmitter> own(fx.manager->createEmitter("flow", nullptr));
    sCountingClock clock;
    fx.manager->update(0.02f);
    fx.manager->draw();
    // One reading at each end of the update and of the draw pass; an
    // emitter its owner draws is not timed.
    EXPECT_EQ(own->draw(-1), 0);
    EXPECT_EQ(clock.readings, 4);
    EXPECT_EQ(cEmitter::counters().updateMicroseconds, 10);
    EXPECT_EQ(cEmitter::counters().drawMicroseconds, 10);

    // Timing switched on: every emitter's update and draw, and no pass.
    cEmitter::setTiming(true);
    clock.readings = 0;
    fx.manager->update(0.02f);
    fx.manager->draw();
    EXPECT_EQ(own->draw(-1), 10);
    EXPECT_EQ(clock.readings, 2 * 6 + 2 * 5 + 2);
    EXPECT_EQ(cEmitter::counters().updateMicroseconds, 6 * 10);
    EXPECT_EQ(cEmitter::counters().drawMicroseconds, 6 * 10);
}

#endif
