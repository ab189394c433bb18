// Animations: playing from the start, advancing only through their manager's
// update while enabled, keeping the place of the plain sprite, and a frame
// rate that gives no usable frame time.
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/gfxAnimation2.h"
#include "ui/guiAnimation.h"
#include "ui/guiManager.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace widgetTest;

namespace
{

// Returns the source-rect x of the current frame. Frames lie side by side along x, so frame 2 of
// 16-wide frames starts at 32.
float frameX(const guiAnimation& animation)
{
    sSpriteRect rect;
    animation.getAnimation()->getRect(rect);
    return rect.x;
}

} // namespace

TEST(guiAnimationTest, PlaysFromTheStartInThePlaceOfThePlainSprite)
{
    auto document = parseXml(R"(<animation anchor="4" position="10 20" rect="0 0 16 16"
        frames="4" fps="10" mode="0"/>)");
    guiAnimation animation(1, document.get());
    ASSERT_NE(animation.getAnimation(), nullptr);
    EXPECT_TRUE(animation.getAnimation()->isPlaying());
    EXPECT_EQ(animation.getAnchor(), 4);
    EXPECT_EQ(animation.getPosition(), cVector2(10, 20));

    // At 10 fps, 0.25 s covers 2.5 frame times, so the animation is on frame 2.
    EXPECT_EQ(animation.update(0.25f), 1);
    EXPECT_EQ(animation.getAnimation()->getFrame(), 2);
    EXPECT_FLOAT_EQ(frameX(animation), 32);
    // After 0.45 s in all, 4.5 frame times run past the last of the 4 frames, and mode 0 wraps
    // back to frame 0.
    animation.update(0.2f);
    EXPECT_EQ(animation.getAnimation()->getFrame(), 0) << "loops";
}

TEST(guiAnimationTest, AdvancesWhileInvisibleButNeverWhileDisabled)
{
    auto document = parseXml(R"(<animation rect="0 0 8 8" frames="3" fps="10"/>)");
    guiManager manager;
    auto* animation = new guiAnimation(1, document.get());
    manager.add(animation);

    animation->setVisible(false);
    // One 0.1 s step at 10 fps moves the hidden animation on by one frame, so visibility does not
    // stop it.
    manager.update(0.1f, nullptr);
    EXPECT_EQ(animation->getAnimation()->getFrame(), 1);

    animation->setVisible(true);
    // Once disabled, the same step leaves the animation on frame 1.
    animation->setEnable(false);
    manager.update(0.1f, nullptr);
    EXPECT_EQ(animation->getAnimation()->getFrame(), 1);
}

TEST(guiAnimationTest, FrameRateWithoutAUsableFrameTimeFallsBackToThirty)
{
    cTrace trace;
    // None of these values gives a positive frame time, and each one logs a single warning, three
    // in all.
    for (const char* fps : {"0", "-5", "0.0"}) {
        auto document =
            parseXml(std::string(R"(<animation rect="0 0 8 8" frames="6" fps=")") + fps + "\"/>");
        guiAnimation animation(1, document.get());
        EXPECT_FLOAT_EQ(animation.getAnimation()->getFrameTime(), 1.0f / 30.0f) << fps;
        // 0.11 s at 30 fps is 3.3 frame times, which lands on frame 3 of the 6.
        animation.update(0.11f);
        EXPECT_EQ(animation.getAnimation()->getFrame(), 3) << fps;
    }
    EXPECT_EQ(trace.count("debug", "(WW) guiAnimation"), 3u);

    // A single frame never plays.
    auto still = parseXml(R"(<animation rect="0 0 8 8"/>)");
    guiAnimation single(1, still.get());
    // Without a frames attribute, even a full second leaves the animation on frame 0.
    single.update(1.0f);
    EXPECT_EQ(single.getAnimation()->getFrame(), 0);
}
