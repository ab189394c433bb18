// The wave number in the middle of the screen: its timeline, its centring and
// digit files that lack digits.
#include "game/infobar/WaveInfoEffect.h"

#include "support/common/RendererTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace
{

// Writes a digits file with the given prefs and one 32 × 48 sprite for each digit from 0 to count
// − 1. A count below 10 leaves the higher digits without sprites.
std::string digitsFile(const std::string& prefs, const std::string& hotspot, int count = 10)
{
    std::string text = "<digits_effect>" + prefs + "<digits>";
    for (int d = 0; d < count; ++d)
        text +=
            "<digit name='" + std::to_string(d) + "' rect='0 0 32 48' hotspot='" + hotspot + "'/>";
    return text + "</digits></digits_effect>";
}

// Steps the effect in dt increments. The 1e-4 slack keeps float accumulation from adding one more
// step, so 0.5 s at 0.01 s is 50 updates.
void run(cWaveInfoEffect& effect, float seconds, float dt = 0.01f)
{
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
        effect.update(dt);
}

} // namespace

// By the expected timings the growth ends between 0.5 and 0.54 s (pi/6 ≈ 0.524), the hold lasts
// about 1 s (still holding at 1.51 s, fading by 1.55 s), and the fade ends within the next 0.6 s.
TEST(WaveInfoEffect, GrowsHoldsAndFadesWithTheDefaults)
{
    auto document = xmltest::parseText(digitsFile("", "0 0"));
    cWaveInfoEffect effect(document.get());
    EXPECT_EQ(effect.getPhase(), cWaveInfoEffect::kIdle);
    effect.update(1.0f);
    EXPECT_EQ(effect.getPhase(), cWaveInfoEffect::kIdle);

    effect.start(7);
    EXPECT_STREQ(effect.getText(), "7");
    // The scale reaches 1 after pi/6 s, the alpha being as far by then.
    run(effect, 0.5f);
    EXPECT_EQ(effect.getPhase(), cWaveInfoEffect::kGrowing);
    run(effect, 0.04f);
    EXPECT_EQ(effect.getPhase(), cWaveInfoEffect::kHolding);
    EXPECT_NEAR(effect.getAlpha(), std::numbers::pi / 6.0, 0.02);
    run(effect, 0.97f);
    EXPECT_EQ(effect.getPhase(), cWaveInfoEffect::kHolding);
    run(effect, 0.04f);
    EXPECT_EQ(effect.getPhase(), cWaveInfoEffect::kFading);
    run(effect, 0.6f);
    EXPECT_EQ(effect.getPhase(), cWaveInfoEffect::kIdle);
    EXPECT_FLOAT_EQ(effect.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(effect.getScale(), 2.0f);

    // A scale factor below 1 never reaches the hold.
    auto small = xmltest::parseText(digitsFile("<prefs scale_factor='0.5'/>", "0 0"));
    cWaveInfoEffect stuck(small.get());
    stuck.start(1);
    run(stuck, 5.0f);
    EXPECT_EQ(stuck.getPhase(), cWaveInfoEffect::kGrowing);
    EXPECT_GT(stuck.getAlpha(), 1.0f);
}

// A restart at 1.8 s, which falls in the fade, sets the scale back to 0. One 0.01 s step then
// gives 0.02.
TEST(WaveInfoEffect, RestartWhileFadingGrowsTheNewNumberFromNothing)
{
    auto document = xmltest::parseText(digitsFile("", "0 0"));
    cWaveInfoEffect effect(document.get());
    effect.start(3);
    run(effect, 1.8f);
    ASSERT_EQ(effect.getPhase(), cWaveInfoEffect::kFading);
    effect.start(4);
    EXPECT_EQ(effect.getPhase(), cWaveInfoEffect::kGrowing);
    EXPECT_STREQ(effect.getText(), "4");
    EXPECT_FLOAT_EQ(effect.getScale(), 0.0f);
    effect.update(0.01f);
    EXPECT_NEAR(effect.getScale(), 0.02f, 1e-4f);
}

// The flat_time of 100 keeps the number held at scale 2 while it is drawn. Each hotspot must give
// the same quads, so the hotspot plays no part in centring.
TEST(WaveInfoEffect, NumberIsCentredWhateverTheDigitsHotSpot)
{
    rendererTest::cRendererFixture renderer{100};
    // Held at scale 2: 32-wide digits become 64 wide, 48-high ones 96 high.
    const std::string prefs = "<prefs scale_factor='2' flat_time='100'/>";
    for (const char* hotspot : {"0 0", "16 24", "32 48"}) {
        auto document = xmltest::parseText(digitsFile(prefs, hotspot));
        cWaveInfoEffect effect(document.get());
        effect.start(12);
        run(effect, 2.0f);
        ASSERT_FLOAT_EQ(effect.getScale(), 2.0f);
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        effect.draw();
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 2u) << hotspot;
        // Total width 128 on a 960 x 640 screen: from 416 to 544.
        EXPECT_FLOAT_EQ(quads[0].x0, 416.0f) << hotspot;
        EXPECT_FLOAT_EQ(quads[0].x1, 480.0f) << hotspot;
        EXPECT_FLOAT_EQ(quads[1].x1, 544.0f) << hotspot;
        EXPECT_FLOAT_EQ(quads[0].y0, 272.0f) << hotspot;
        EXPECT_FLOAT_EQ(quads[0].y1, 368.0f) << hotspot;
    }
}

TEST(WaveInfoEffect, DigitsMissingRepeatedOrOutOfRangeAreGuarded)
{
    rendererTest::cRendererFixture renderer{100};
    struct sCase {
        std::string file;
        int digitCount;
        int number;
        size_t quads;
    };
    // A repeated name counts once, and the names 12 and x are not digits, so that file holds one
    // digit that draws 55 as two quads. A file without digits has none. Minus zero is 0 and draws;
    // −1 draws nothing.
    const sCase cases[] = {
        // Three sprites only: 1 and 2 show, 7 has none, so 17 is not drawn.
        {digitsFile("", "0 0", 3), 3, 12, 2},
        {digitsFile("", "0 0", 3), 3, 17, 0},
        {"<d><digits><a name='5' rect='0 0 8 8'/><b name='5' rect='0 0 9 9'/>"
         "<c name='12' rect='0 0 8 8'/><e name='x' rect='0 0 8 8'/></digits></d>",
         1, 55, 2},
        {"<d><prefs/></d>", 0, 1, 0},
        {"<d><digits><a name='0' rect='0 0 8 8'/></digits></d>", 1, -0, 1},
        {"<d><digits><a name='1' rect='0 0 8 8'/></digits></d>", 1, -1, 0},
    };
    for (const sCase& c : cases) {
        auto document = xmltest::parseText(c.file);
        cWaveInfoEffect effect(document.get());
        EXPECT_EQ(effect.getDigitCount(), c.digitCount) << c.file;
        effect.start(c.number);
        effect.update(0.1f);
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        effect.draw();
        EXPECT_EQ(capture.quads().size(), c.quads) << c.file << " " << c.number;
    }
    // Without a document every call must still run, with no digits.
    cWaveInfoEffect none(nullptr);
    none.start(5);
    none.update(0.1f);
    none.draw();
    EXPECT_EQ(none.getDigitCount(), 0);
}
