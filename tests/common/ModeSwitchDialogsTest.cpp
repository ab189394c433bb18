// The notices of the mode switch over their shipped layouts: the stars owed
// to the player are shown beside the star and paid by "ok" once, saved, and
// announced by the stars-received pop-up; nothing owed shows nothing; a load
// into the main menu shows the dialog, the splash's load never does; the
// windowed-not-available notice comes only when the window does not fit the
// desktop and its "close" closes it.
#include "support/graphics/GraphicsTestSupport.h"
#include "support/menu/MenuTestSupport.h"

#include "Profile.h"
#include "common/GameModes.h"
#include "common/ModeSwitchDialogs.h"
#include "events/Notification.h"
#include "menu/ServerMessages.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "ui/DialogsManager.h"
#include "ui/SimpleDialog.h"
#include "ui/guiText.h"

namespace
{

using zdtest::menu::cMenuWorld;

// The notices' buttons sit at the bottom centre of their panels.
constexpr float kNoticeButtonX = 480, kNoticeButtonY = 394;

class ModeSwitchDialogsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        menu.start();
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
    }
    void TearDown() override
    {
        resetModeSwitch();
        menu.stop();
    }
    // The debt and the stars, saved.
    static void owe(int amount, int stars)
    {
        g_gameState->setStars(stars);
        g_gameState->setInt("compensation_amount", amount);
        g_gameState->SaveGame();
    }
    // Long enough for the appear or disappear effect to end.
    static void settleDialogs()
    {
        for (int i = 0; i < 40; ++i)
            g_dialogsManager->update(0.05f);
    }
    void clickNoticeButton()
    {
        menu.click(kNoticeButtonX, kNoticeButtonY,
                   [] { g_dialogsManager->update(zdtest::menu::kDt); });
        settleDialogs();
    }
    // The player state read again from the disk.
    static void reloadProfile()
    {
        delete Engine::cProfile::instance();
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
    }

    cMenuWorld menu;
};

TEST_F(ModeSwitchDialogsTest, OwedStarsArePaidOnceSavedAndAnnounced)
{
    owe(25, 3);
    cSimpleDialog* dialog = showCompensationDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(showCompensationDialog(), dialog) << "no second dialog while one is open";
    EXPECT_EQ(g_dialogsManager->getStack().size(), 1u);
    auto* amount = dynamic_cast<guiText*>(dialog->getChild("amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getText(), u"25");
    EXPECT_TRUE(dialog->hasChild("star"));
    EXPECT_EQ(g_gameState->getStars(), 3) << "nothing is paid before the player's OK";
    settleDialogs();

    clickNoticeButton();
    EXPECT_EQ(getCompensationDialog(), nullptr);
    EXPECT_EQ(g_gameState->getStars(), 28);
    cNotification* notification = g_gameState->getNotification();
    ASSERT_NE(notification, nullptr);
    notification->update(zdtest::menu::kDt);
    EXPECT_EQ(notification->getCurrentId(), kStarsGiftPopup);

    reloadProfile();
    EXPECT_EQ(g_gameState->getStars(), 28) << "the payment was saved";
    EXPECT_EQ(g_gameState->getInt("compensation_amount", -1), 0);
    EXPECT_EQ(payCompensation(), 0);
    EXPECT_EQ(showCompensationDialog(), nullptr);
    EXPECT_EQ(g_gameState->getStars(), 28);
}

TEST_F(ModeSwitchDialogsTest, NothingOwedShowsNothing)
{
    for (const int amount : {0, -5}) {
        owe(amount, 3);
        EXPECT_EQ(showCompensationDialog(), nullptr) << amount;
        EXPECT_EQ(payCompensation(), 0) << amount;
        EXPECT_EQ(g_gameState->getStars(), 3) << amount;
    }
    EXPECT_TRUE(g_dialogsManager->getStack().empty());
}

TEST_F(ModeSwitchDialogsTest, ALoadIntoTheMenuShowsTheDialogTheSplashsNever)
{
    owe(7, 0);
    // The splash's load: its scene is not there, so it is ready at once.
    setGameMode(0, false);
    updateModeSwitch();
    EXPECT_EQ(g_modeSwitchState, kModeSwitchLoaded);
    EXPECT_EQ(getCompensationDialog(), nullptr);

    setGameMode(1, false);
    for (int i = 0; i < 1000 && g_modeSwitchState != kModeSwitchLoaded; ++i)
        updateModeSwitch();
    ASSERT_EQ(g_modeSwitchState, kModeSwitchLoaded);
    ASSERT_NE(getCompensationDialog(), nullptr);
    EXPECT_EQ(g_gameState->getStars(), 0);
}

TEST_F(ModeSwitchDialogsTest, TheWindowedNoticeComesOnlyWhenTheWindowDoesNotFit)
{
    {
        graphicsTest::sGraphicsFixture fits;
        fits.create();
        showWindowedNotAvailable();
        EXPECT_TRUE(g_dialogsManager->getStack().empty());
    }
    graphicsTest::sGraphicsFixture tooSmall;
    tooSmall.host.workWidth = 800;
    tooSmall.host.workHeight = 600;
    tooSmall.create();
    showWindowedNotAvailable();
    ASSERT_EQ(g_dialogsManager->getStack().size(), 1u);
    EXPECT_EQ(g_dialogsManager->getStack().front()->getTraceName(), kWindowedNotAvailablePath);
    showWindowedNotAvailable();
    EXPECT_EQ(g_dialogsManager->getStack().size(), 1u) << "one notice at a time";
    settleDialogs();
    clickNoticeButton();
    EXPECT_TRUE(g_dialogsManager->getStack().empty());
}

} // namespace
