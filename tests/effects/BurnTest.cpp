// The burn effect: threshold selection, keeping the fire across further
// thresholds, stopping, and descriptions that are empty or name unknown
// effects.
#include "effects/Burn.h"

#include "support/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace effectstest;

namespace
{

struct sBurnFixture : ::testing::Test {
    // The fixture writes two looping effects, big_fire and small_fire, which the burn descriptions
    // name.
    sBurnFixture()
        : effects(
              R"(<e name="big_fire" filename="big.blaze" loop="-1"/>
                     <e name="small_fire" filename="small.blaze" loop="-1"/>)",
              {{"big.blaze", streamEffect("big", 20)}, {"small.blaze", streamEffect("small", 5)}})
    {
        // cBurn spawns its fire through this manager, so it must be installed before any burn is
        // built.
        setExplodingManager(effects.manager.get());
    }
    ~sBurnFixture() override { setExplodingManager(nullptr); }

    // Builds the description straight from the text, without reporting parse errors.
    static std::unique_ptr<Engine::cXML> parse(const std::string& text)
    {
        return std::make_unique<Engine::cXML>(text.c_str(), text.size());
    }

    sEffectsFixture effects;
};

} // namespace

TEST_F(sBurnFixture, TheFireFollowsTheHealthThroughItsThresholds)
{
    // Deliberately out of order: the entries are sorted by threshold.
    auto description = parse(R"(<burn><b threshold="0.6" effect="small_fire"/>
                                      <a threshold="0.3" effect="big_fire"/></burn>)");
    // The entries are sorted by threshold, so big_fire (0.3) comes before small_fire (0.6).
    cBurn burn(description.get());
    ASSERT_EQ(burn.getEntries().size(), 2u);
    EXPECT_EQ(burn.getEntries()[0].second, "big_fire");
    burn.setPosition(Engine::cVector2(40, 50));

    struct sStep {
        float health;
        bool burning;
        const char* effect;
    };
    // Traced: 0.6 is not below 0.6, so nothing burns; 0.5 lights small; 0.2 keeps small, since a
    // lit fire is kept; 0.7 stops it; 0.2 from cold lights big; 0.3 keeps big; 0.6 stops again.
    const sStep steps[] = {
        {1.0f, false, nullptr}, {0.6f, false, nullptr}, {0.5f, true, "small"},
        {0.2f, true, "small"},  {0.7f, false, nullptr}, {0.2f, true, "big"},
        {0.29f, true, "big"},   {0.3f, true, "big"},    {0.6f, false, nullptr},
    };
    for (const sStep& s : steps) {
        burn.setHealth(s.health);
        EXPECT_EQ(burn.isBurning(), s.burning) << s.health;
        if (s.effect == nullptr) {
            EXPECT_EQ(burn.getEmitter(), nullptr) << s.health;
            EXPECT_EQ(burn.getCurrentEntry(), -1) << s.health;
            continue;
        }
        ASSERT_NE(burn.getEmitter(), nullptr) << s.health;
        EXPECT_STREQ(burn.getEmitter()->getKitEmitter()->GetName(), s.effect) << s.health;
        EXPECT_EQ(burn.getEmitter()->getEmitPosition()->x, 40.0f);
    }
    // After the last step stopped the fire, no emitter is left in the manager.
    EXPECT_EQ(effects.manager->getCallerEmitters().size(), 0u);
    burn.setHealth(0.1f);
    EXPECT_EQ(effects.manager->getCallerEmitters().size(), 1u) << "one fire at a time";
    burn.setPosition(Engine::cVector2(7, 8));
    EXPECT_EQ(burn.getEmitter()->getEmitPosition()->y, 8.0f) << "the fire moves with the tower";
}

TEST_F(sBurnFixture, EmptyDescriptionsNeverBurnAndUnknownEffectsBurnWithoutFire)
{
    // A null description has no entries: it never burns, and drawing it does nothing.
    cBurn none(nullptr);
    none.setHealth(0.0f);
    EXPECT_FALSE(none.isBurning());
    none.draw();

    auto unknown = parse(R"(<burn><a threshold="0.5" effect="no_such_fire"/></burn>)");
    // The threshold still counts for burning even though the effect name finds no emitter.
    cBurn burn(unknown.get());
    burn.setHealth(0.1f);
    EXPECT_TRUE(burn.isBurning());
    EXPECT_EQ(burn.getEmitter(), nullptr);
    burn.draw();
}

#endif
