// The frame's pointer and input-consumed channels as the widgets see them.
#include "ui/guiInput.h"

#include "support/ui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace zdtest::gui;

namespace
{

// Only pointer index 0 counts as down, and the position is written to the out-vector only while it
// is pressed. At -1 before the press shows an up pointer leaves the vector untouched.
TEST(GuiInput, OnlyThePrimaryPointerIsDownAndReportsItsPosition)
{
    cScriptedPointer pointer;
    Engine::cVector2 at(-1, -1);
    EXPECT_FALSE(isInputPressed(0, &at));
    EXPECT_FLOAT_EQ(at.x, -1);
    pointer.press(12, 34);
    EXPECT_TRUE(isInputPressed(0, &at));
    EXPECT_FLOAT_EQ(at.x, 12);
    EXPECT_FLOAT_EQ(at.y, 34);
    // A null out-pointer is accepted and still reports the press.
    EXPECT_TRUE(isInputPressed(0, nullptr));
    // Index 1 stays up even while the primary pointer is held.
    EXPECT_FALSE(isInputPressed(1, &at));

    // Disabling input hides a held press, and re-enabling shows it again without a new press.
    setInputEnabled(false);
    EXPECT_FALSE(isInputPressed(0, &at));
    setInputEnabled(true);
    EXPECT_TRUE(isInputPressed(0, &at));
}

TEST(GuiInput, ConsumedChannelsLastUntilTheNextFrame)
{
    cScriptedPointer pointer;
    pointer.press(1, 1);
    EXPECT_TRUE(isInputDownUnconsumed(0, nullptr));
    consumeInput(0);
    EXPECT_FALSE(isInputDownUnconsumed(0, nullptr));
    EXPECT_TRUE(isInputConsumed(0));
    // Channels beyond the last one share it.
    consumeInput(42);
    // Channel 42 lands on channel 9, so 9 is the last channel and channel 8 stays free.
    EXPECT_TRUE(isInputConsumed(9));
    EXPECT_FALSE(isInputConsumed(8));
    // A new frame clears every consumed channel, including the shared last one.
    pointer.nextFrame();
    EXPECT_FALSE(isInputConsumed(0));
    EXPECT_FALSE(isInputConsumed(9));
    EXPECT_TRUE(isInputDownUnconsumed(0, nullptr));
}

TEST(GuiInput, WithoutAnInputServiceThePointerIsUp)
{
    // With a null pointer source there is nothing to read, so the pointer reads as up.
    setPointerSource(nullptr);
    Engine::cVector2 at;
    EXPECT_FALSE(isInputPressed(0, &at));
}

TEST(GuiInput, TheDoubleTapCounterIsResetOnlyWhileACameraLendsIt)
{
    int counter = 3;
    // Resetting with no counter lent is a no-op.
    resetDoubleTapCounter();
    setDoubleTapCounter(&counter);
    resetDoubleTapCounter();
    EXPECT_EQ(counter, 0);
    counter = 2;
    // Once the counter is taken back, a reset leaves the former int alone: it keeps 2.
    setDoubleTapCounter(nullptr);
    resetDoubleTapCounter();
    EXPECT_EQ(counter, 2);
}

} // namespace
