// Marker tweens: easing onto the drawable, only on their own events, deleting
// themselves inside the runner's walk, and freed with their runner.
#include "game/markers/MarkerTweens.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

std::shared_ptr<cTypeMarkerSprite> makeSprite()
{
    return std::make_shared<cTypeMarkerSprite>();
}

TEST(MarkerTweens, PositionStartsAtItsStartAndEndsExactlyOnTarget)
{
    auto sprite = makeSprite();
    cMarkerTweenRunner runner;
    runner.run(new TweenPosition(sprite, {10.0f, 20.0f}, {110.0f, -80.0f}, 0.5f, kExpoTransition,
                                 kEaseOut, 0.0f, true));
    runner.step(0.0f);
    EXPECT_FLOAT_EQ(sprite->getPosition()->x, 10.0f);
    EXPECT_FLOAT_EQ(sprite->getPosition()->y, 20.0f);
    runner.step(0.1f);
    const float midway = sprite->getPosition()->x;
    EXPECT_GT(midway, 10.0f);
    EXPECT_LT(midway, 110.0f);
    for (int i = 0; i < 10; ++i)
        runner.step(0.1f);
    EXPECT_EQ(sprite->getPosition()->x, 110.0f);
    EXPECT_EQ(sprite->getPosition()->y, -80.0f);
    EXPECT_EQ(runner.getTweenCount(), 0u);
    EXPECT_EQ(runner.getOwnedCount(), 0u);
    EXPECT_EQ(sprite.use_count(), 1) << "the completed tween deleted itself";
}

TEST(MarkerTweens, EachTweenWritesOnlyItsOwnDrawable)
{
    auto moving = makeSprite();
    auto waiting = makeSprite();
    waiting->setPosition({5.0f, 5.0f});
    cMarkerTweenRunner runner;
    runner.run(new TweenPosition(moving, {0.0f, 0.0f}, {100.0f, 0.0f}, 1.0f, kExpoTransition,
                                 kEaseOut, 0.0f, true));
    // Delayed: its events only come once the delay has passed.
    runner.run(new TweenPosition(waiting, {50.0f, 50.0f}, {60.0f, 60.0f}, 1.0f, kExpoTransition,
                                 kEaseOut, 10.0f, true));
    runner.step(0.0f);
    // Its own start event put the delayed tween's start value in place...
    EXPECT_EQ(waiting->getPosition()->x, 50.0f);
    waiting->setPosition({5.0f, 5.0f});
    // ...and the other tween's steps leave it alone.
    runner.step(0.3f);
    runner.step(0.3f);
    EXPECT_GT(moving->getPosition()->x, 0.0f);
    EXPECT_EQ(waiting->getPosition()->x, 5.0f);
}

TEST(MarkerTweens, SizeAlwaysDeletesItselfAndScalesTheSprite)
{
    auto sprite = makeSprite();
    {
        cMarkerTweenRunner runner;
        // Asked not to delete itself: a size tween does all the same.
        runner.run(new TweenSize(sprite, {0.5f, 0.25f}, {1.0f, 1.0f}, 0.2f, kExpoTransition,
                                 kEaseOut, 0.0f, false));
        EXPECT_EQ(sprite.use_count(), 2);
        for (int i = 0; i < 5; ++i)
            runner.step(0.1f);
        EXPECT_EQ(sprite->m_scale.x, 1.0f);
        EXPECT_EQ(sprite->m_scale.y, 1.0f);
        EXPECT_EQ(sprite.use_count(), 1);
    }
    EXPECT_EQ(sprite.use_count(), 1);
}

TEST(MarkerTweens, TweensCompletingTogetherInOneWalkAllGo)
{
    auto first = makeSprite();
    auto second = makeSprite();
    cMarkerTweenRunner runner;
    runner.run(new TweenPosition(first, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.1f, kExpoTransition, kEaseOut,
                                 0.0f, true));
    runner.run(new TweenPosition(second, {0.0f, 0.0f}, {2.0f, 2.0f}, 0.1f, kExpoTransition,
                                 kEaseInOut, 0.0f, true));
    runner.step(0.0f);
    // Both complete, and delete themselves, in the same step.
    runner.step(0.5f);
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 1);
    EXPECT_EQ(second->getPosition()->x, 2.0f);
    runner.step(0.5f);
    EXPECT_EQ(runner.getTweenCount(), 0u);
}

TEST(MarkerTweens, RunnerFreesTheTweensItStillHolds)
{
    auto sprite = makeSprite();
    auto runner = std::make_unique<cMarkerTweenRunner>();
    for (int i = 0; i < 5; ++i)
        runner->run(new TweenPosition(sprite, {0.0f, 0.0f}, {1.0f, 1.0f}, 3.0f, kExpoTransition,
                                      kEaseOut, 0.0f, true));
    runner->step(0.1f);
    EXPECT_EQ(sprite.use_count(), 6);
    runner.reset();
    EXPECT_EQ(sprite.use_count(), 1);
}

} // namespace
