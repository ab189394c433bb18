// What a new run of a mission leaves behind of the previous one: the effects
// the field spawned, the achievement pop-ups still waiting, the dialogs open
// over the field and the game guide's hint, whether the run starts anew by
// entering the battle, by a restart or by the exit and restart questions.
#include "support/effects/EffectsTestSupport.h"
#include "support/game/BattleTestSupport.h"

#include "events/Notification.h"
#include "game/ExplodingManager.h"
#include "help/GameGuide.h"
#include "ui/DialogsManager.h"
#include "ui/TemplateDialog.h"
#include "ui/guiInput.h"

#include <gtest/gtest.h>

namespace
{

// A question with its left button only: the back key answers it with that.
const char* const kLeftOnlyQuestion = "<c><btnleft><button><out texture='ui/a.png' rect='0 0 8 8'"
                                      " position='100 100'/></button></btnleft></c>";

class GameRestartTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        battle.files.writeData("game/confirmation_restart.xml", kLeftOnlyQuestion);
        battle.start();
        g_gameGuide = new cGameGuide(nullptr);
    }
    void TearDown() override
    {
        delete g_gameGuide;
        g_gameGuide = nullptr;
    }
    // The back key answers the open question with its left button.
    void answerQuestion()
    {
        ASSERT_NE(battle.game->getConfirmation(), nullptr);
        setBackRequested(true);
        battle.game->update(1.0f / 60.0f);
        setBackRequested(false);
    }

    battletest::cBattleWorld battle;
};

} // namespace

#if defined(ZD_HAVE_EFFECTGEN)
TEST_F(GameRestartTest, ANewRunDropsTheEffectsAndThePopUpsOfThePreviousOne)
{
    effectstest::sEffectsFixture effects(R"(<e name="pop" filename="pop.blaze"/>)",
                                         {{"pop.blaze", effectstest::burstEffect("pop", 4, 500)}});
    setExplodingManager(effects.manager.get());
    cNotification* notification = g_gameState->getNotification();
    ASSERT_NE(notification, nullptr);
    const auto leftOver = [&] {
        ASSERT_NE(effects.manager->addEmitter("pop", nullptr), nullptr);
        sAchievementPopup toast;
        toast.id = kFirstToastId;
        notification->completeAchievement(toast);
        ASSERT_FALSE(effects.manager->getOwnedEmitters().empty());
    };

    leftOver();
    battle.restartBattle();
    EXPECT_TRUE(effects.manager->getOwnedEmitters().empty()) << "entering a battle";
    EXPECT_EQ(notification->getQueueSize(), 0u) << "entering a battle";

    leftOver();
    battle.game->startMission();
    EXPECT_TRUE(effects.manager->getOwnedEmitters().empty()) << "a restart";
    setExplodingManager(nullptr);
}
#endif

TEST_F(GameRestartTest, ARestartClosesTheDialogsOverTheField)
{
    cDialogsManager dialogs(sDialogAppearTiming{});
    cTemplateDialog first;
    cTemplateDialog second;
    first.show();
    second.show();
    ASSERT_EQ(dialogs.getStack().size(), 2u);
    ASSERT_TRUE(battle.game->startMission());
    EXPECT_TRUE(dialogs.getStack().empty());
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
}

TEST_F(GameRestartTest, TheExitAndRestartQuestionsCloseTheGuide)
{
    struct sCase {
        const char* question;
        void (cGame::*ask)();
    };
    const sCase cases[] = {{"restart", &cGame::confirmRestart}, {"exit", &cGame::confirmExit}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.question);
        g_gameGuide->showAtPosition("on_play", {200.0f, 200.0f}, false);
        ASSERT_EQ(g_gameGuide->getHint(), "on_play");
        (battle.game.get()->*c.ask)();
        answerQuestion();
        EXPECT_EQ(battle.game->getConfirmation(), nullptr) << "answered";
        EXPECT_EQ(g_gameGuide->getHint(), "");
    }
}
