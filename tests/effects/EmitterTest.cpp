// An emitter's own operations: the emission point against the kit emitter's
// stored position, the transform handed to the kit, restarting, and the
// cost counters.
#include "effects/Emitter.h"

#include "support/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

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
