// Counting text: linear counting shown by ceilings, a repeated target, a
// count down, an immediate value, a target already shown, a speed of 0.
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/AnimatedText.h"

#include <gtest/gtest.h>

using namespace widgetTest;

namespace
{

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
    text->setValue(0, false);
    text->update(0.95f);
    EXPECT_EQ(text->getText(), u"1") << "0.5 rounds up to 1";
    text->setValue(1, false);
    EXPECT_TRUE(text->isFinished());
    EXPECT_EQ(text->getText(), u"1");

    auto zero = makeText("0");
    zero->setValue(10, false);
    zero->update(0.5f);
    EXPECT_EQ(zero->getText(), u"5");
}
