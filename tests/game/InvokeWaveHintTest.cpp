// The hint about calling the next wave early: the game guide points at the
// call-next-wave button where it is shown, and taking the hint away leaves other lessons be.
#include "support/game/BattleTestSupport.h"

#include "common/AppSettings.h"
#include "game/GameHooks.h"
#include "help/GameGuide.h"

#include <gtest/gtest.h>

namespace
{

class InvokeWaveHintTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        battle.start();
        g_gameGuide = new cGameGuide(nullptr);
    }
    void TearDown() override
    {
        delete g_gameGuide;
        g_gameGuide = nullptr;
    }

    battletest::cBattleWorld battle;
};

TEST_F(InvokeWaveHintTest, TheGuidePointsAtTheButtonAndLeavesWithItsHint)
{
    ASSERT_TRUE(battle.game->isInvokeAvailable());
    cBattleHooks hooks(*battle.game);
    hooks.showInvokeHint();
    EXPECT_EQ(g_gameGuide->getHint(), "invoke_next_wave");
    hooks.hideInvokeHint();
    EXPECT_EQ(g_gameGuide->getHint(), "");
}

// Before the mission that unlocks the early call the button and the wave bar
// are not drawn: no lesson points at where they would be.
TEST_F(InvokeWaveHintTest, NoHintWhileTheButtonIsNotShown)
{
    appSettingsMap.insert_or_assign("mission_to_invoke_next_wave", std::u16string(1, u'2'));
    battle.restartBattle();
    ASSERT_FALSE(battle.game->isInvokeAvailable());
    cBattleHooks hooks(*battle.game);
    hooks.showInvokeHint();
    EXPECT_EQ(g_gameGuide->getHint(), "");
}

TEST_F(InvokeWaveHintTest, HidingTheWaveHintKeepsAnotherLesson)
{
    cBattleHooks hooks(*battle.game);
    g_gameGuide->showAtPosition("upgrade_tower", {300.0f, 200.0f}, false);
    hooks.hideInvokeHint();
    EXPECT_EQ(g_gameGuide->getHint(), "upgrade_tower");
}

} // namespace
