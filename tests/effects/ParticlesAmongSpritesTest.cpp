// Particles and sprites on one device: staged particles are drawn before a
// glow changes the device, and sprites drawn after particles get their own
// texture, blending and vertex format back although the renderer had sent
// them before.
#include "blazeparticles/BlazeGpuDevice.h"
#include "effects/Glow.h"

#include "support/common/RendererTestSupport.h"
#include "support/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace effectstest;
namespace gpu = Engine::platform::gpu;

namespace
{

// Additive particles that stay invisible: their layer sets its blending and
// then has no quad to draw.
const std::string kGhost = "effect ghost\npicture dot\n  image dot 8\nend\nemitter ghost\n"
                           "  layer fade\n    picture 1\n    additive 1\n    burst 10\n"
                           "    life 50\n    visibility_life 0\n  end\nend\n";

struct sParticlesAmongSprites : ::testing::Test {
    sParticlesAmongSprites()
        : effects(R"(<e name="pop" filename="pop.blaze"/><e name="ghost" filename="ghost.blaze"/>)",
                  {{"pop.blaze", burstEffect("pop", 20, 50)}, {"ghost.blaze", kGhost}}, "",
                  &renderer.recorder())
    {
        setExplodingManager(effects.manager.get());
        gfxRenderer::setParticleFlush([this] { effects.manager->flushParticles(); });
    }
    ~sParticlesAmongSprites() override
    {
        gfxRenderer::setParticleFlush(nullptr);
        setExplodingManager(nullptr);
    }

    // Spawns the burst and stages its particles.
    void stageParticles()
    {
        ASSERT_NE(effects.manager->addEmitter("pop", nullptr), nullptr);
        effects.manager->update(0.05f);
        effects.manager->draw();
    }

    rendererTest::cRendererFixture renderer;
    sEffectsFixture effects;
};

} // namespace

TEST_F(sParticlesAmongSprites, SpritesAfterParticlesGetTheirTextureAndFormatBack)
{
    renderer.renderer->addQuad(rendererTest::quadAt(0, 0, 4, 4, nullptr));
    stageParticles();
    // The next sprite sends the staged particles out first.
    renderer.renderer->addQuad(rendererTest::quadAt(8, 0, 4, 4, nullptr));
    renderer.renderer->flush();
    const auto& draws = renderer.recorder().draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].textures[0], nullptr);
    EXPECT_NE(draws[1].textures[0], nullptr) << "the particles' picture";
    EXPECT_EQ(draws[1].primitiveCount, 40u);
    EXPECT_EQ(draws[2].textures[0], nullptr) << "the sprite's own (no) texture again";
    EXPECT_EQ(draws[2].vertexFormat, draws[0].vertexFormat);
    EXPECT_EQ(draws[2].stride, draws[0].stride);
}

// A particle layer sets its blending when it stages its quads; one that
// stages none leaves additive blending on the device with no particle draw.
// The sprites after it are blended as sprites again, not added to the screen.
TEST_F(sParticlesAmongSprites, SpritesAfterALayerThatDrewNothingAreNotAdded)
{
    struct sLink final : BlazeParticles::IRendererLink {
        void FlushSprites() override { gfxRenderer::getInstance()->flush(); }
        void VertexFormatChanged(uint32_t) override {}
    } link;
    const auto particles = BlazeParticles::CreateGraphicsDevice(renderer.recorder(), &link, 16);
    renderer.renderer->addQuad(rendererTest::quadAt(0, 0, 4, 4, nullptr));
    particles->SetRenderState(BlazeParticles::BlazeGraphics::kRenderStateAlphaBlend, 1);
    particles->SetBlendFunc(BlazeParticles::BlazeGraphics::kBlendSrcAlpha,
                            BlazeParticles::BlazeGraphics::kBlendOne);
    renderer.renderer->addQuad(rendererTest::quadAt(8, 0, 4, 4, nullptr));
    renderer.renderer->flush();
    const auto& draws = renderer.recorder().draws();
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& draw : draws) {
        EXPECT_EQ(draw.renderStates[gpu::kRsSrcBlend], uint32_t(gpu::kBlendSrcAlpha));
        EXPECT_EQ(draw.renderStates[gpu::kRsDestBlend], uint32_t(gpu::kBlendInvSrcAlpha));
    }
}

// Sprites ask for the particle flush only while particles may wait: once
// after the flush is installed, then after particles were drawn. The staged
// particles still go out before the next sprite and before a view change.
TEST_F(sParticlesAmongSprites, SpritesAskForTheParticleFlushOnlyWhileParticlesMayWait)
{
    int flushes = 0;
    gfxRenderer::setParticleFlush([this, &flushes] {
        ++flushes;
        effects.manager->flushParticles();
    });
    for (int i = 0; i < 3; ++i)
        renderer.renderer->addQuad(rendererTest::quadAt(4.0f * float(i), 0, 4, 4, nullptr));
    EXPECT_EQ(flushes, 1) << "once after being installed, then nothing was staged";
    stageParticles();
    renderer.renderer->addQuad(rendererTest::quadAt(16, 0, 4, 4, nullptr));
    EXPECT_EQ(flushes, 2) << "the particles drawn since";
    renderer.renderer->addQuad(rendererTest::quadAt(20, 0, 4, 4, nullptr));
    EXPECT_EQ(flushes, 2);
    stageParticles();
    renderer.renderer->setViewOffset(10.0f, 0.0f);
    renderer.renderer->applyView();
    EXPECT_EQ(flushes, 3) << "a view change sends the staged particles out";
    renderer.renderer->setViewOffset(20.0f, 0.0f);
    renderer.renderer->applyView();
    renderer.renderer->addQuad(rendererTest::quadAt(24, 0, 4, 4, nullptr));
    renderer.renderer->flush();
    EXPECT_EQ(flushes, 3);
    // Sprites, particles, sprites, particles (before the view change), sprite.
    const auto& draws = renderer.recorder().draws();
    ASSERT_EQ(draws.size(), 5u);
    const uint32_t primitives[] = {6, 40, 4, 80, 2};
    for (size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(draws[i].primitiveCount, primitives[i]) << i;
}

TEST_F(sParticlesAmongSprites, AGlowDrawsTheStagedParticlesBeforeItTints)
{
    stageParticles();
    ASSERT_TRUE(renderer.recorder().draws().empty());
    cGlow glow(1.0f, 0.0f, 0.0f);
    glow.begin();
    EXPECT_TRUE(renderer.recorder().draws().empty()) << "an unlit glow changes nothing";
    glow.setEnabled(true);
    glow.begin();
    ASSERT_EQ(renderer.recorder().draws().size(), 1u);
    EXPECT_EQ(renderer.recorder().draws()[0].stageStates[1][gpu::kTssColorOp],
              uint32_t(gpu::kTopDisable))
        << "drawn before the tint was set";
    EXPECT_EQ(renderer.recorder().getTextureStageState(1, gpu::kTssColorOp),
              uint32_t(gpu::kTopAdd));
    glow.end();
    EXPECT_EQ(renderer.recorder().getTextureStageState(1, gpu::kTssColorOp),
              uint32_t(gpu::kTopDisable));
}

TEST_F(sParticlesAmongSprites, SpritesAfterParticlesThatDrewNothingKeepTheirOwnBlending)
{
    renderer.renderer->addQuad(rendererTest::quadAt(0, 0, 4, 4, nullptr));
    renderer.renderer->flush();
    cEmitter* ghost = effects.manager->addEmitter("ghost", nullptr);
    ASSERT_NE(ghost, nullptr);
    effects.manager->update(0.05f);
    effects.manager->draw();
    ASSERT_GT(ghost->getParticleCount(), 0);
    renderer.renderer->addQuad(rendererTest::quadAt(8, 0, 4, 4, nullptr));
    renderer.renderer->flush();
    const auto& draws = renderer.recorder().draws();
    ASSERT_EQ(draws.size(), 2u) << "the invisible particles draw nothing";
    EXPECT_EQ(draws[0].renderStates[gpu::kRsDestBlend], uint32_t(gpu::kBlendInvSrcAlpha));
    for (const uint32_t state : {gpu::kRsAlphaBlendEnable, gpu::kRsSrcBlend, gpu::kRsDestBlend})
        EXPECT_EQ(draws[1].renderStates[state], draws[0].renderStates[state]) << state;
}

#endif
