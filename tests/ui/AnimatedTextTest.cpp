// Counting text: linear counting shown by ceilings, a repeated target, a
// count down, an immediate value, a target already shown, a speed of 0, and
// every int shown exactly, up to the ends of the range.
#include "support/ui/guiWidgetsTestSupport.h"

#include "TextConversions.h"
#include "ui/AnimatedText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace widgetTest;

namespace
{

// The speed attribute is spliced into the XML. The node's string "old" is not what is shown: a new
// text reads "0".
std::unique_ptr<cAnimatedText> makeText(const std::string& speed)
{
    const auto node = parseXml(R"(<t font="fonts/block.fnt" texture="fonts/block.png"
        localized="0" align="1" string="old" speed=")" +
                               speed + "\"/>");
    return std::make_unique<cAnimatedText>(1, node.get());
}

class AnimatedTextTest : public ::testing::Test
{
  protected:
    AnimatedTextTest() { m_world.start(); }
    cWidgetWorld m_world;
};

} // namespace

TEST_F(AnimatedTextTest, CountsLinearlyAndShowsTheCeiling)
{
    // Speed is the seconds a count takes. At speed 2, counting 0 to 50 shows 25 after 1 s. The
    // repeated target keeps the clock, so 1.5 s gives 37.5, shown as 38, and 2 s gives 50.
    auto text = makeText("2");
    EXPECT_EQ(text->getText(), u"0");
    text->setValue(50, false);
    text->update(1.0f);
    EXPECT_EQ(text->getText(), u"25");
    EXPECT_FALSE(text->isFinished());
    // The same target restarts nothing.
    text->setValue(50, false);
    text->update(0.5f);
    EXPECT_EQ(text->getText(), u"38");
    text->update(0.5f);
    EXPECT_EQ(text->getText(), u"50");
    EXPECT_TRUE(text->isFinished());

    text->setValue(7, true);
    EXPECT_EQ(text->getText(), u"7");
    EXPECT_TRUE(text->isFinished());
}

TEST_F(AnimatedTextTest, CountsDownToExactlyTheTarget)
{
    auto text = makeText("1");
    text->setValue(100, true);
    // Counting 100 down to 40 over 1 s: 0.25 s leaves 85, and 1.05 s in all stops at exactly 40.
    text->setValue(40, false);
    text->update(0.25f);
    EXPECT_EQ(text->getText(), u"85");
    text->update(0.8f);
    EXPECT_EQ(text->getText(), u"40");
    EXPECT_TRUE(text->isFinished());
}

TEST_F(AnimatedTextTest, ATargetAlreadyShownFinishesAndSpeedZeroCountsAsAbsent)
{
    auto text = makeText("1");
    text->setValue(10, true);
    // 10 down to 0 over 1 s leaves 0.5 after 0.95 s. A target of 1, already shown, finishes at
    // once without changing the text.
    text->setValue(0, false);
    text->update(0.95f);
    EXPECT_EQ(text->getText(), u"1") << "0.5 rounds up to 1";
    text->setValue(1, false);
    EXPECT_TRUE(text->isFinished());
    EXPECT_EQ(text->getText(), u"1");

    // Speed 0 counts in 1 s, so 0.5 s of counting to 10 shows 5.
    auto zero = makeText("0");
    zero->setValue(10, false);
    zero->update(0.5f);
    EXPECT_EQ(zero->getText(), u"5");
}

TEST_F(AnimatedTextTest, EveryIntShowsExactlyAtTheEndOfACountAndOnTheWay)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct sCase {
        int from;
        int to;
        std::u16string half; // shown halfway
    };
    // Halfway values are ceilings. For example, 16777217 down to 16777216 is 16777216.5 halfway,
    // shown as 16777217, and kMax - 1 up to kMax shows kMax halfway.
    const sCase cases[] = {
        {0, 2147483600, u"1073741800"},
        {0, 16777217, u"8388609"}, // past a float's exact whole
                                   // numbers
        {16777217, 16777216, u"16777217"},
        {kMin, kMax, u"0"},
        {kMax, kMin, u"0"},
        {kMax - 1, kMax, u"2147483647"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        auto text = makeText("2");
        text->setValue(c.from, true);
        EXPECT_EQ(text->getText(), utf8ToWide(std::to_string(c.from)));
        text->setValue(c.to, false);
        text->update(1.0f);
        EXPECT_EQ(text->getText(), c.half);
        text->update(1.0f);
        EXPECT_EQ(text->getText(), utf8ToWide(std::to_string(c.to)));
        EXPECT_EQ(text->getCurrent(), c.to);
        EXPECT_TRUE(text->isFinished());
        // A long frame, or many, never count past the target.
        text->update(1e30f);
        EXPECT_EQ(text->getText(), utf8ToWide(std::to_string(c.to)));
    }
}
