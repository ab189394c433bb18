// The particle-effect widget: where its emitter is made and placed, the
// effect swapped by name, unknown effects, the mask scope and the layout
// element.
#include "ui/ParticleEffect.h"

#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "common/gfxStencilMask.h"
#include "support/common/RendererTestSupport.h"
#include "support/ui/FakeEffects.h"
#include "support/ui/GuiTestSupport.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

using namespace zdtest::gui;
using tLog = std::vector<std::string>;

namespace
{

class ParticleEffectTest : public ::testing::Test
{
  protected:
    std::unique_ptr<cParticleEffect> make(const std::string& xml, float dx = 0, float dy = 0)
    {
        m_doc = parseXml(xml);
        return std::make_unique<cParticleEffect>(7, m_doc.get(), dx, dy, true);
    }
    tLog& log() { return m_effects.effects.log; }

    rendererTest::cRendererFixture m_renderer;
    cScopedScreen m_screen{800, 600};
    cScopedFakeEffects m_effects;
    std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(ParticleEffectTest, TheEmitterStartsAtItsPlaceOnlyWhenAskedAndIsPlacedEitherWay)
{
    // Bottom-right anchor on an 800 x 600 screen, shifted by the creator's (5, 5).
    struct sCase {
        const char* startFlag;
        tLog expected;
    } cases[] = {
        {"1", {"create sparks at 695 545", "origin 695 545"}},
        {"0", {"create sparks at 0 0", "origin 695 545"}},
    };
    for (const sCase& c : cases) {
        log().clear();
        auto effect =
            make(std::string(R"(<particle_effect name="sparks" position="100 50" )") +
                     R"(anchor="2" create_with_start_position=")" + c.startFlag + R"("/>)",
                 5, 5);
        EXPECT_EQ(log(), c.expected) << c.startFlag;
        EXPECT_FLOAT_EQ(effect->getPosition().x, 105);
        EXPECT_EQ(effect->getAnchor(), 2);
    }
}

TEST_F(ParticleEffectTest, MovesWithOffsetPositionAndTheScreenButNotWithAnAnchorAlone)
{
    auto effect = make(R"(<particle_effect name="sparks" position="100 50" anchor="1"/>)");
    log().clear();
    effect->setOffset(Engine::cVector2(10, 20));
    effect->setPosition(Engine::cVector2(40, 30));
    effect->setAnchor(0);
    EXPECT_EQ(log(), (tLog{"origin 710 70", "origin 770 50"}));

    // The anchor counts from the next placement, which a screen change brings.
    log().clear();
    m_screen.set(1000, 700);
    g_screenSizeChanged = true;
    effect->draw();
    g_screenSizeChanged = false;
    EXPECT_EQ(log(), (tLog{"origin 50 50", "draw -1"}));

    log().clear();
    effect->setVisible(false);
    effect->draw();
    EXPECT_TRUE(log().empty()) << "hidden: nothing drawn";
}

TEST_F(ParticleEffectTest, UnknownAndEmptyEffectsDrawNothingAndSwappingKeepsAWorkingEmitter)
{
    auto empty = make(R"(<particle_effect position="1 1"/>)");
    auto unknown = make(R"(<particle_effect name="smoke"/>)");
    EXPECT_EQ(log(), (tLog{"create smoke at 0 0"})) << "no name: the manager is not asked";
    EXPECT_EQ(unknown->getEmitter(), nullptr);
    log().clear();
    empty->draw();
    unknown->draw();
    EXPECT_TRUE(log().empty());

    unknown->setEffect("sparks");
    ASSERT_NE(unknown->getEmitter(), nullptr);
    cEmitter* sparks = unknown->getEmitter();
    unknown->setEffect("smoke");
    EXPECT_EQ(unknown->getEmitter(), sparks) << "an unknown name keeps the emitter";
    unknown->setEffect("sparks");
    EXPECT_EQ(log(), (tLog{"create sparks", "create smoke", "create sparks", "deleted"}))
        << "the old emitter goes once the new one is there";

    log().clear();
    unknown->reloadResources();
    unknown.reset();
    EXPECT_EQ(log(), (tLog{"reload", "deleted"}));

    setExplodingManager(nullptr);
    auto without = make(R"(<particle_effect name="sparks"/>)");
    EXPECT_EQ(without->getEmitter(), nullptr) << "no effects manager: no emitter";
    setExplodingManager(&m_effects.effects);
}

TEST_F(ParticleEffectTest, AMaskedEffectFlushesAroundItsOwnParticlesAndCarriesTheMask)
{
    auto effect = make(R"(<particle_effect name="sparks" position="300 200">
        <mask position="-20 -10" anchor="4" rect="0 0 40 20"/></particle_effect>)");
    ASSERT_NE(effect->getMask(), nullptr);
    EXPECT_EQ(*effect->getMask()->getAnchor(), gfxObject::kAnchorTopLeft);
    EXPECT_FLOAT_EQ(effect->getMask()->getPosition()->x, 280);
    EXPECT_FLOAT_EQ(effect->getMask()->getPosition()->y, 190);
    effect->setOffset(Engine::cVector2(5, 0));
    EXPECT_FLOAT_EQ(effect->getMask()->getPosition()->x, 285);

    log().clear();
    m_renderer.renderer->beginFrame();
    effect->draw();
    EXPECT_EQ(log(), (tLog{"flush", "draw -1", "flush"}))
        << "particles staged before stay outside the mask, its own are drawn inside";
    EXPECT_EQ(sStencilMask::activeReference(), 0) << "the mask scope ended";
}

TEST_F(ParticleEffectTest, TheLayoutElementMakesTheWidget)
{
    registerGuiWidgets();
    m_doc = parseXml(R"(<screen size="800 600"><particle_effect tag="fire" name="sparks"
        position="10 20"/></screen>)");
    guiUnion screen(1);
    screen.load(m_doc.get());
    auto* effect = dynamic_cast<cParticleEffect*>(screen.getChild("fire"));
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->getEmitter(), nullptr);
}

} // namespace
