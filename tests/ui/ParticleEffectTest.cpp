// The particle-effect widget: where its emitter is made and placed, the
// effect swapped by name, unknown effects, the mask scope and the layout
// element.
#include "ui/ParticleEffect.h"

#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "common/gfxStencilMask.h"
#include "support/common/RendererTestSupport.h"
#include "support/effects/EffectsTestSupport.h"
#include "support/ui/GuiTestSupport.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

// The effect fixture writes its effects with the effect generator.
#if defined(ZD_HAVE_EFFECTGEN)

using namespace zdtest::gui;

namespace
{

// The catalogue holds a single looping effect, "sparks", read from sparks.blaze, which the fixture
// writes with streamEffect.
constexpr const char* kCatalogue = R"(<e name="sparks" filename="sparks.blaze" loop="-1"/>)";

// The fixture installs the effects manager with setExplodingManager for each test and clears it
// afterwards. Widgets made in a test body are destroyed before the fixture's members.
class ParticleEffectTest : public ::testing::Test
{
  protected:
    ParticleEffectTest() { setExplodingManager(m_effects.manager.get()); }
    ~ParticleEffectTest() override { setExplodingManager(nullptr); }

    // Keeps each parsed document alive in m_docs for as long as the widget that reads it. Builds
    // the widget with id 7, the creator offset dx, dy and the final flag true.
    std::unique_ptr<cParticleEffect> make(const std::string& xml, float dx = 0, float dy = 0)
    {
        m_docs.push_back(parseXml(xml));
        return std::make_unique<cParticleEffect>(7, m_docs.back().get(), dx, dy, true);
    }
    // Reads the emitter's placement from the translation column of its transform: rows 0 and 1 of
    // column 3.
    static Engine::cVector2 origin(const cEmitter* emitter)
    {
        return Engine::cVector2(emitter->getTransform().at(0, 3), emitter->getTransform().at(1, 3));
    }
    size_t callerEmitters() const { return m_effects.manager->getCallerEmitters().size(); }
    // Draws the widget after a step of the effects and returns the draw calls
    // that reached the device.
    size_t drawCalls(cParticleEffect& effect)
    {
        // The 0.2 s step gives the emitter particles to draw. Clearing the records first means
        // only this frame's draws are counted, and the flush after draw submits the staged
        // particles.
        m_effects.manager->update(0.2f);
        m_effects.gpu->clearRecords();
        m_renderer.renderer->beginFrame();
        effect.draw();
        m_effects.manager->flushParticles();
        return m_effects.gpu->draws().size();
    }

    rendererTest::cRendererFixture m_renderer;
    cScopedScreen m_screen{800, 600};
    effectstest::sEffectsFixture m_effects{
        kCatalogue, {{"sparks.blaze", effectstest::streamEffect("sparks", 50)}}};
    std::vector<std::unique_ptr<Engine::cXML>> m_docs;
};

// Bottom-right anchor 2 on 800 x 600, with position 100 50 and creator offset 5 5, places the
// origin at 800 - 100 - 5 = 695 and 600 - 50 - 5 = 545. The emit position matches that origin only
// when create_with_start_position is 1; otherwise it is 0,0.
TEST_F(ParticleEffectTest, TheEmitterStartsAtItsPlaceOnlyWhenAskedAndIsPlacedEitherWay)
{
    // Bottom-right anchor on an 800 x 600 screen, shifted by the creator's (5, 5).
    struct sCase {
        const char* startFlag;
        Engine::cVector2 emitPosition;
    } cases[] = {
        {"1", Engine::cVector2(695, 545)},
        {"0", Engine::cVector2(0, 0)},
    };
    for (const sCase& c : cases) {
        auto effect =
            make(std::string(R"(<particle_effect name="sparks" position="100 50" )") +
                     R"(anchor="2" create_with_start_position=")" + c.startFlag + R"("/>)",
                 5, 5);
        const cEmitter* emitter = effect->getEmitter();
        ASSERT_NE(emitter, nullptr);
        ASSERT_TRUE(emitter->getEmitPosition().has_value()) << c.startFlag;
        EXPECT_EQ(*emitter->getEmitPosition(), c.emitPosition) << c.startFlag;
        EXPECT_EQ(origin(emitter), Engine::cVector2(695, 545)) << c.startFlag;
        EXPECT_FLOAT_EQ(effect->getPosition().x, 105);
        EXPECT_EQ(effect->getAnchor(), 2);
    }
}

TEST_F(ParticleEffectTest, MovesWithOffsetPositionAndTheScreenButNotWithAnAnchorAlone)
{
    auto effect = make(R"(<particle_effect name="sparks" position="100 50" anchor="1"/>)");
    const cEmitter* emitter = effect->getEmitter();
    ASSERT_NE(emitter, nullptr);
    // With top-right anchor 1 and offset 10 20, the origin is x = 800 - 100 + 10 = 710 and y = 50
    // + 20 = 70. After setPosition(40, 30) it becomes x = 800 - 40 + 10 = 770 and y = 30 + 20 =
    // 50.
    effect->setOffset(Engine::cVector2(10, 20));
    EXPECT_EQ(origin(emitter), Engine::cVector2(710, 70));
    effect->setPosition(Engine::cVector2(40, 30));
    EXPECT_EQ(origin(emitter), Engine::cVector2(770, 50));
    effect->setAnchor(0);
    EXPECT_EQ(origin(emitter), Engine::cVector2(770, 50)) << "the anchor alone moves nothing";

    // The anchor counts from the next placement, which a screen change brings.
    m_screen.set(1000, 700);
    // The flag is set only around this draw. The draw re-places the emitter with anchor 0, so the
    // origin becomes 40 + 10 = 50 and 30 + 20 = 50.
    g_screenSizeChanged = true;
    EXPECT_EQ(drawCalls(*effect), 1u);
    g_screenSizeChanged = false;
    EXPECT_EQ(origin(emitter), Engine::cVector2(50, 50));

    effect->setVisible(false);
    EXPECT_EQ(drawCalls(*effect), 0u) << "hidden: nothing drawn";
}

TEST_F(ParticleEffectTest, UnknownAndEmptyEffectsDrawNothingAndSwappingKeepsAWorkingEmitter)
{
    auto empty = make(R"(<particle_effect position="1 1"/>)");
    auto unknown = make(R"(<particle_effect name="smoke"/>)");
    // Without a name, or with a name the catalogue lacks, no emitter is made and nothing is drawn.
    EXPECT_EQ(empty->getEmitter(), nullptr);
    EXPECT_EQ(unknown->getEmitter(), nullptr);
    EXPECT_EQ(drawCalls(*empty), 0u);
    EXPECT_EQ(drawCalls(*unknown), 0u);

    unknown->setEffect("sparks");
    cEmitter* sparks = unknown->getEmitter();
    ASSERT_NE(sparks, nullptr);
    unknown->setEffect("smoke");
    EXPECT_EQ(unknown->getEmitter(), sparks) << "an unknown name keeps the emitter";
    unknown->setEffect("sparks");
    // Swapping to a known name makes a new emitter, and the manager again holds just one emitter
    // for callers.
    EXPECT_NE(unknown->getEmitter(), sparks);
    EXPECT_EQ(callerEmitters(), 1u) << "the old emitter goes once the new one is there";
    EXPECT_EQ(drawCalls(*unknown), 1u);

    // After resources are reloaded, destroying the widget still leaves the manager with no
    // emitters for callers.
    unknown->reloadResources();
    unknown.reset();
    EXPECT_EQ(callerEmitters(), 0u) << "the widget deletes its emitter";

    // With the exploding manager cleared, a widget made from a valid name gets no emitter. The
    // fixture's destructor clears the manager again.
    setExplodingManager(nullptr);
    auto without = make(R"(<particle_effect name="sparks"/>)");
    EXPECT_EQ(without->getEmitter(), nullptr) << "no effects manager: no emitter";
}

TEST_F(ParticleEffectTest, AMaskedEffectFlushesAroundItsOwnParticlesAndCarriesTheMask)
{
    auto effect = make(R"(<particle_effect name="sparks" position="300 200">
        <mask position="-20 -10" anchor="4" rect="0 0 40 20"/></particle_effect>)");
    // The mask's position -20 -10 is relative to the effect at 300 200, giving a top-left-anchored
    // mask at 280, 190. The widget's offset moves it too: +5 gives x 285.
    ASSERT_NE(effect->getMask(), nullptr);
    EXPECT_EQ(*effect->getMask()->getAnchor(), gfxObject::kAnchorTopLeft);
    EXPECT_FLOAT_EQ(effect->getMask()->getPosition()->x, 280);
    EXPECT_FLOAT_EQ(effect->getMask()->getPosition()->y, 190);
    effect->setOffset(Engine::cVector2(5, 0));
    EXPECT_FLOAT_EQ(effect->getMask()->getPosition()->x, 285);

    // Particles staged before the masked effect are drawn before its mask,
    // not merged into its masked draw.
    auto plain = make(R"(<particle_effect name="sparks" position="100 100"/>)");
    m_effects.manager->update(0.2f);
    m_effects.gpu->clearRecords();
    m_renderer.renderer->beginFrame();
    plain->draw();
    effect->draw();
    m_effects.manager->flushParticles();
    // Two draw calls: the plain effect's particles are flushed apart from the masked effect's, and
    // the stencil reference returns to 0 afterwards.
    EXPECT_EQ(m_effects.gpu->draws().size(), 2u);
    EXPECT_EQ(sStencilMask::activeReference(), 0) << "the mask scope ended";
}

// Disabling the widget stops its effect where it stands; enabling lets it run
// on. A widget laid out disabled, and an effect swapped in while disabled,
// start stopped.
TEST_F(ParticleEffectTest, ADisabledWidgetsEffectStandsStill)
{
    auto effect = make(R"(<particle_effect name="sparks"/>)");
    cEmitter* emitter = effect->getEmitter();
    ASSERT_NE(emitter, nullptr);
    m_effects.manager->update(0.1f);
    const float running = emitter->getTime();
    EXPECT_GT(running, 0.0f);

    // Disabling freezes the emitter's time. An effect swapped in while the widget is disabled
    // stays at time 0 until setEnable(true).
    effect->setEnable(false);
    EXPECT_FALSE(effect->isEnabled());
    m_effects.manager->update(0.1f);
    EXPECT_EQ(emitter->getTime(), running) << "a disabled widget's effect does not advance";
    effect->setEffect("sparks");
    ASSERT_NE(effect->getEmitter(), emitter);
    emitter = effect->getEmitter();
    m_effects.manager->update(0.1f);
    EXPECT_EQ(emitter->getTime(), 0.0f) << "the swapped-in effect waits too";

    effect->setEnable(true);
    m_effects.manager->update(0.1f);
    EXPECT_GT(emitter->getTime(), 0.0f);

    // enable="0" in the layout starts the widget disabled, so its emitter's time stays at 0 across
    // an update.
    auto laidOutDisabled = make(R"(<particle_effect name="sparks" enable="0"/>)");
    ASSERT_NE(laidOutDisabled->getEmitter(), nullptr);
    m_effects.manager->update(0.1f);
    EXPECT_EQ(laidOutDisabled->getEmitter()->getTime(), 0.0f);
}

TEST_F(ParticleEffectTest, TheLayoutElementMakesTheWidget)
{
    // Registering the widgets lets guiUnion turn the particle_effect element tagged "fire" into a
    // cParticleEffect that has an emitter.
    registerGuiWidgets();
    m_docs.push_back(parseXml(R"(<screen size="800 600"><particle_effect tag="fire" name="sparks"
        position="10 20"/></screen>)"));
    guiUnion screen(1);
    screen.load(m_docs.back().get());
    auto* effect = dynamic_cast<cParticleEffect*>(screen.getChild("fire"));
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->getEmitter(), nullptr);
}

} // namespace

#endif
