// The social layer in the game's frame: the start hook makes the operation
// registry, every ordinary frame polls the delegate and runs the queue once,
// a frame spent on a loading screen or on the exit confirmation runs no
// operation (the loading screen's last frame updates the social component),
// and the shutdown hook deletes the queued operations before the registry.
#include "common/FrameTestSupport.h"
#include "support/friends/SocialTestSupport.h"
#include "support/ui/GuiTestSupport.h"

#include "common/FrameCallbacks.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/LoadingScreen.h"
#include "common/PointerInput.h"
#include "events/EventStorage.h"
#include "friends/Operations.h"
#include "system/GameHooks.h"

#include <gtest/gtest.h>

namespace
{

constexpr float kSocialFrameDt = 0.016f;

int s_socialFrameUpdates = 0;
int s_socialFrameDeleted = 0;

class cCountingFrameOperation : public cOperation
{
  public:
    ~cCountingFrameOperation() override { ++s_socialFrameDeleted; }
    int32_t update(float dt) override
    {
        EXPECT_FLOAT_EQ(dt, kSocialFrameDt);
        ++s_socialFrameUpdates;
        return m_status;
    }
};

class SocialFrameTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        s_socialFrameUpdates = s_socialFrameDeleted = 0;
        world.writeData("mainmenu/confirmation_exit.xml",
                        R"(<d><btnleft pos="0 0"/><btnright pos="20 0"/></d>)");
        world.start();
        onEngineStart(nullptr);
    }
    void TearDown() override
    {
        onEngineShutdown(nullptr);
        g_eventStorage.reset();
    }
    // Through the splash (tapped) to the loaded main menu.
    void reachMenu()
    {
        pointer.press(10, 10);
        for (int i = 0; i < 100 && (g_gameMode != 1 || g_modeSwitchState != kModeSwitchLoaded);
             ++i) {
            onUpdate(kSocialFrameDt);
            pointer.release();
        }
        ASSERT_EQ(g_gameMode, 1);
    }

    zdtest::frame::cGameWorld world;
    zdtest::gui::cScriptedPointer pointer;
};

TEST_F(SocialFrameTest, EachOrdinaryFrameRunsTheQueueOnceAndLoadingFramesDoNot)
{
    ASSERT_NE(getOperationRegistry(), nullptr) << "made by the start hook";
    reachMenu();
    zdtest::cInstalledSocial social;
    enqueueOperation(new cCountingFrameOperation());
    onUpdate(kSocialFrameDt);
    onUpdate(kSocialFrameDt);
    EXPECT_EQ(s_socialFrameUpdates, 2);
    EXPECT_EQ(social.delegate.updates, 2) << "the delegate is polled with the queue";

    startLoadingScreen();
    for (int i = 0; i < 100 && loadingScreenHolder; ++i)
        onUpdate(kSocialFrameDt);
    ASSERT_FALSE(loadingScreenHolder);
    EXPECT_EQ(s_socialFrameUpdates, 2);
    EXPECT_EQ(social.delegate.updates, 3)
        << "the loading screen's last frame updates the component";
    onUpdate(kSocialFrameDt);
    EXPECT_EQ(s_socialFrameUpdates, 3);
}

TEST_F(SocialFrameTest, TheExitConfirmationHoldsTheQueue)
{
    reachMenu();
    enqueueOperation(new cCountingFrameOperation());
    onKeyFilter(27, nullptr);
    onUpdate(kSocialFrameDt);
    ASSERT_NE(getExitConfirmation(), nullptr);
    const int before = s_socialFrameUpdates;
    onUpdate(kSocialFrameDt);
    onUpdate(kSocialFrameDt);
    EXPECT_EQ(s_socialFrameUpdates, before);
    onKeyFilter(27, nullptr);
    onUpdate(kSocialFrameDt);
    ASSERT_EQ(getExitConfirmation(), nullptr);
    onUpdate(kSocialFrameDt);
    EXPECT_EQ(s_socialFrameUpdates, before + 1);
}

TEST_F(SocialFrameTest, TheShutdownDeletesTheQueuedOperationsThenTheRegistry)
{
    enqueueOperation(new cCountingFrameOperation());
    enqueueOperation(new cCountingFrameOperation());
    onEngineShutdown(nullptr);
    EXPECT_EQ(s_socialFrameDeleted, 2);
    EXPECT_TRUE(getOperationQueue().empty());
    EXPECT_EQ(getOperationRegistry(), nullptr);
    onEngineStart(nullptr);
    EXPECT_NE(getOperationRegistry(), nullptr);
}

} // namespace
