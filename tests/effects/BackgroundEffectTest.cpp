// A screen's ambient effects: keys from "id" or the effect's name (a repeated
// name numbered), unknown effects and missing "particles" left out, every
// effect drawn and restarted.
#include "effects/BackgroundEffect.h"

#include "effects/Emitter.h"
#include "support/common/RendererTestSupport.h"
#include "support/effects/EffectsTestSupport.h"
#include "support/ui/GuiTestSupport.h"
#include "ui/ParticleEffect.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

// The effect fixture writes its effects with the effect generator.
#if defined(ZD_HAVE_EFFECTGEN)

using namespace zdtest::gui;

namespace
{

// The two looping effects the screens below may name; a name not listed here, such as
// "nothing_known", gives no widget.
constexpr const char* kCatalogue = R"(<e name="sparks" filename="sparks.blaze" loop="-1"/>
    <e name="smoke" filename="smoke.blaze" loop="-1"/>)";

class BackgroundEffectTest : public ::testing::Test
{
  protected:
    // Each effect widget spawns its emitter through the fixture's manager, so the manager is
    // installed before any load.
    BackgroundEffectTest() { setExplodingManager(m_effects.manager.get()); }
    ~BackgroundEffectTest() override
    {
        // The widgets are cleared while the manager is still installed, so their emitters are
        // released through it before it is unset.
        m_background.clear();
        setExplodingManager(nullptr);
    }

    // Parses the screen, loads it at the offset (10, 20) and returns the keys in the order
    // getEffects iterates them.
    std::vector<std::string> load(const std::string& xml)
    {
        const auto document = parseXml(xml);
        m_background.load(document.get(), Engine::cVector2(10, 20), false);
        std::vector<std::string> keys;
        // Only the keys are collected; callers that need the widgets read getEffects directly.
        for (const auto& [key, widget] : m_background.getEffects())
            keys.push_back(key);
        return keys;
    }

    rendererTest::cRendererFixture m_renderer;
    cScopedScreen m_screen{800, 600};
    effectstest::sEffectsFixture m_effects{
        kCatalogue,
        {{"sparks.blaze", effectstest::streamEffect("sparks", 50)},
         {"smoke.blaze", effectstest::streamEffect("smoke", 20)}}};
    // Declared last, so it is destroyed before the effects fixture and its manager.
    cBackgroundEffect m_background;
};

TEST_F(BackgroundEffectTest, KeysComeFromIdsOrNamesAndRepeatedNamesAreNumbered)
{
    // Traced: a gives "smoke", b repeats that name and becomes "smoke1", c takes its id "left", d
    // names no known effect and is dropped, and e gives "sparks".
    EXPECT_EQ(load(R"(<screen><particles>
        <a name="smoke" position="1 1"/>
        <b name="smoke" position="2 2"/>
        <c name="sparks" id="left"/>
        <d name="nothing_known"/>
        <e name="sparks"/>
      </particles></screen>)"),
              (std::vector<std::string>{"left", "smoke", "smoke1", "sparks"}));
    // Each widget is shifted by the offset the screen gave.
    EXPECT_FLOAT_EQ(m_background.getEffects().at("smoke")->getPosition().x, 11.0f);
    // b was placed at (2, 2), so 2 + 20 gives 22; for a, 1 + 10 gives 11 above.
    EXPECT_FLOAT_EQ(m_background.getEffects().at("smoke1")->getPosition().y, 22.0f);
    // A second load replaces the set; without "particles" it stays empty.
    EXPECT_EQ(load(R"(<screen><particles><a name="sparks"/></particles></screen>)"),
              (std::vector<std::string>{"sparks"}));
    EXPECT_TRUE(load("<screen><images/></screen>").empty());
    // The manager holds no emitters afterwards, so the earlier loads released theirs.
    EXPECT_TRUE(m_effects.manager->getCallerEmitters().empty());
}

TEST_F(BackgroundEffectTest, RestartBringsEveryEffectBackToItsBeginning)
{
    load(R"(<screen><particles><a name="smoke"/><b name="sparks"/></particles></screen>)");
    // Thirty updates of 0.1 s play three seconds, enough for both emitters to hold particles and a
    // positive time.
    for (int i = 0; i < 30; ++i)
        m_effects.manager->update(0.1f);
    ASSERT_EQ(m_background.getEffects().size(), 2u);
    for (const auto& [key, widget] : m_background.getEffects()) {
        EXPECT_GT(widget->getEmitter()->getParticleCount(), 0) << key;
        EXPECT_GT(widget->getEmitter()->getTime(), 0.0f) << key;
    }
    // Restarting keeps the same widgets and only rewinds their emitters.
    m_background.restart();
    for (const auto& [key, widget] : m_background.getEffects()) {
        EXPECT_EQ(widget->getEmitter()->getParticleCount(), 0) << key;
        EXPECT_EQ(widget->getEmitter()->getTime(), 0.0f) << key;
    }
}

} // namespace

#endif
