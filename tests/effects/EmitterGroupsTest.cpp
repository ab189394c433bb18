// Emitters drawn by effect and layer: their draw calls stay those of the
// effects' layers however many emitters there are, each emitter keeps the
// order of its own layers, every particle is drawn, and a frame of as many
// emitters as before allocates nothing.
#include "effects/EmitterGroups.h"

#include "effects/Emitter.h"
#include "support/AllocationCounter.h"
#include "support/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace effectstest;

namespace
{

// Smoke under flames: two layers of two pictures, alpha-blended then additive.
std::string smokeAndFlames(const std::string& name, const char* colour)
{
    return "effect " + name + "\npicture smoke\n  image smoke 16\n  color " + colour +
           "\nend\npicture flame\n  image flame 16\nend\nemitter " + name +
           "\n  layer smoke\n    picture 1\n    additive 0\n    rate 50\n    life 50\n  end"
           "\n  layer flames\n    picture 2\n    additive 1\n    rate 50\n    life 50\n  "
           "end\nend\n";
}

struct sGroupsFixture {
    sGroupsFixture()
        : fx(R"(<e name="fire" filename="fire.blaze" loop="-1"/>)"
             R"(<e name="acid" filename="acid.blaze" loop="-1"/>)",
             {{"fire.blaze", smokeAndFlames("fire", "90 90 90")},
              {"acid.blaze", smokeAndFlames("acid", "40 200 40")}})
    {
    }

    // `count` emitters of the two effects in turn (fire, acid, fire ...),
    // each at its own place, with live particles in both layers.
    void make(int count)
    {
        // The emitters keep pointers to their places.
        places.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            places.emplace_back(float(40 + 20 * i), 300.0f);
            emitters.emplace_back(
                fx.manager->createEmitter(i % 2 == 0 ? "fire" : "acid", &places.back()));
            ASSERT_NE(emitters.back(), nullptr);
        }
        for (int step = 0; step < 10; ++step)
            fx.manager->update(0.02f);
    }

    // The draw calls of drawing every emitter in `draw`, flushed.
    template <typename Draw> std::vector<Engine::platform::gpu::sDrawRecord> drawsOf(Draw draw)
    {
        fx.gpu->clearRecords();
        draw();
        fx.manager->flushParticles();
        return fx.gpu->draws();
    }

    static uint32_t primitives(const std::vector<Engine::platform::gpu::sDrawRecord>& draws)
    {
        uint32_t sum = 0;
        for (const auto& draw : draws)
            sum += draw.primitiveCount;
        return sum;
    }

    sEffectsFixture fx;
    std::vector<Engine::cVector2> places;
    std::vector<std::unique_ptr<cEmitter>> emitters;
};

} // namespace

TEST(EmitterGroups, DrawCallsStayThoseOfTheEffectsLayers)
{
    for (const int count : {2, 8, 40}) {
        SCOPED_TRACE(count);
        sGroupsFixture f;
        f.make(count);
        // One by one every emitter's two layers take turns at the device.
        const auto plain = f.drawsOf([&] {
            for (const auto& emitter : f.emitters)
                emitter->draw(-1);
        });
        EXPECT_EQ(plain.size(), size_t(2 * count));

        cEmitterGroups groups;
        const auto grouped = f.drawsOf([&] {
            for (const auto& emitter : f.emitters)
                groups.add(emitter.get());
            groups.draw();
        });
        // Two effects of two layers each, whatever the count.
        ASSERT_EQ(grouped.size(), 4u);
        EXPECT_EQ(sGroupsFixture::primitives(grouped), sGroupsFixture::primitives(plain));
        // The first effect to come first, each effect's smoke under its flames.
        EXPECT_EQ(grouped[0].textures[0], plain[0].textures[0]);
        EXPECT_EQ(grouped[1].textures[0], plain[1].textures[0]);
        EXPECT_EQ(grouped[2].textures[0], plain[2].textures[0]);
        EXPECT_EQ(grouped[3].textures[0], plain[3].textures[0]);
        EXPECT_EQ(groups.size(), 0u) << "drawing empties the groups";
    }
}

TEST(EmitterGroups, AnEmitterAddedAtSeveralPlacesIsDrawnAtEach)
{
    sGroupsFixture f;
    // Born at the emitter's origin, wherever that is moved to.
    std::unique_ptr<cEmitter> area(f.fx.manager->createEmitter("fire", nullptr));
    ASSERT_NE(area, nullptr);
    for (int step = 0; step < 10; ++step)
        f.fx.manager->update(0.02f);
    cEmitter& fire = *area;
    const auto once = f.drawsOf([&] { fire.draw(-1); });
    ASSERT_EQ(once.size(), 2u);

    f.fx.gpu->setCaptureVertices(true);
    cEmitterGroups groups;
    const auto thrice = f.drawsOf([&] {
        for (const float x : {100.0f, 500.0f, 900.0f})
            groups.add(&fire, Engine::cVector2(x, 200.0f));
        groups.draw();
    });
    ASSERT_EQ(thrice.size(), 2u) << "three places, still a draw per layer";
    EXPECT_EQ(sGroupsFixture::primitives(thrice), 3 * sGroupsFixture::primitives(once));
    // The smoke's quads: a third of them around each place.
    const std::vector<uint8_t>& bytes = thrice[0].vertices;
    const size_t stride = thrice[0].stride;
    const size_t vertices = bytes.size() / stride;
    ASSERT_EQ(vertices % 3, 0u);
    for (size_t third = 0; third < 3; ++third) {
        float sum = 0.0f;
        for (size_t v = third * vertices / 3; v < (third + 1) * vertices / 3; ++v) {
            float x = 0.0f;
            std::memcpy(&x, &bytes[v * stride], sizeof x);
            sum += x;
        }
        EXPECT_NEAR(sum / float(vertices / 3), 100.0f + 400.0f * float(third), 30.0f) << third;
    }
}

TEST(EmitterGroups, AnEmitterServingAnotherEffectGoesWithThatEffect)
{
    sEffectsFixture fx(R"(<e name="pop" filename="pop.blaze"/>)"
                       R"(<e name="fire" filename="fire.blaze" loop="-1"/>)",
                       {{"pop.blaze", burstEffect("pop", 3, 5)},
                        {"fire.blaze", smokeAndFlames("fire", "90 90 90")}});
    cEmitter* pop = fx.manager->addEmitter("pop", nullptr);
    ASSERT_NE(pop, nullptr);
    for (int step = 0; step < 100 && fx.manager->getIdleEmitters() == 0; ++step)
        fx.manager->update(0.05f);
    ASSERT_EQ(fx.manager->getIdleEmitters(), 1u);

    // The ended emitter comes back as a fire, next to a new fire.
    const Engine::cVector2 left(100, 300), right(300, 300);
    cEmitter* reused = fx.manager->addEmitter("fire", &left);
    ASSERT_EQ(reused, pop);
    std::unique_ptr<cEmitter> fresh(fx.manager->createEmitter("fire", &right));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(reused->getNameKey(), fresh->getNameKey());
    EXPECT_EQ(fresh->getNameKey(), cEmitter::nameKey(std::string("fi") + "re"));
    EXPECT_NE(cEmitter::nameKey("fire"), cEmitter::nameKey("pop"));
    for (int step = 0; step < 10; ++step)
        fx.manager->update(0.02f);

    cEmitterGroups groups;
    groups.add(reused);
    groups.add(fresh.get());
    fx.gpu->clearRecords();
    groups.draw();
    fx.manager->flushParticles();
    EXPECT_EQ(fx.gpu->draws().size(), 2u) << "one effect of two layers";
}

TEST(EmitterGroups, EmittersWithNothingToDrawAreLeftOut)
{
    sEffectsFixture fx(R"(<e name="pop" filename="pop.blaze"/>)"
                       R"(<e name="fire" filename="fire.blaze" loop="-1"/>)",
                       {{"pop.blaze", burstEffect("pop", 3, 5)},
                        {"fire.blaze", smokeAndFlames("fire", "90 90 90")}});
    const Engine::cVector2 place(100, 300);
    std::unique_ptr<cEmitter> fire(fx.manager->createEmitter("fire", &place));
    std::unique_ptr<cEmitter> ended(fx.manager->createEmitter("pop", nullptr));
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(ended, nullptr);
    // The burst's particles live, then die.
    int most = 0;
    for (int step = 0; step < 60; ++step) {
        fx.manager->update(0.05f);
        most = std::max(most, ended->getParticleCount());
    }
    ASSERT_GT(most, 0);
    ASSERT_EQ(ended->getParticlesToDraw(), 0);
    ASSERT_GT(fire->getParticlesToDraw(), 0);
    // Made after the last update: nothing to draw yet.
    std::unique_ptr<cEmitter> unborn(fx.manager->createEmitter("fire", &place));
    ASSERT_NE(unborn, nullptr);

    cEmitterGroups groups;
    groups.add(ended.get());
    groups.add(fire.get());
    groups.add(unborn.get());
    EXPECT_EQ(groups.size(), 1u);
    // Drawn at a place, an emitter is kept: drawing moves it there.
    groups.add(ended.get(), place);
    EXPECT_EQ(groups.size(), 2u);
    fx.gpu->clearRecords();
    groups.draw();
    fx.manager->flushParticles();
    EXPECT_EQ(fx.gpu->draws().size(), 2u) << "the fire's two layers";
}

TEST(EmitterGroups, AFrameOfAsManyEmittersAllocatesNothing)
{
    sGroupsFixture f;
    f.make(40);
    cEmitterGroups groups;
    const auto frame = [&] {
        for (const auto& emitter : f.emitters)
            groups.add(emitter.get());
        groups.add(f.emitters[0].get(), Engine::cVector2(10.0f, 10.0f));
        groups.draw();
        f.fx.manager->flushParticles();
    };
    frame();
    f.fx.gpu->clearRecords();
    const zdtest::cAllocationCounter counter;
    frame();
    EXPECT_EQ(counter.count(), 0u);
}

#endif
