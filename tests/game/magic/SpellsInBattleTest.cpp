// The spells in a running battle with real towers: the resurrection brings
// back the ruin nearest to the press and is spent away from every ruin,
// the repair heals the live towers and the castle, the freeze reaches the
// enemies, and the battle save carries the cooldowns into a resumed battle.
#include "support/game/BattleTestSupport.h"

#include "MagicTestSupport.h"

#include "game/castle/Castle.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/magic/MagicPanelLogic.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"

#include <gtest/gtest.h>

namespace
{

std::string levelWithPlaces()
{
    return "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
           "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
           "<b pos='300 300'/></p></pathes>"
           "<tower_places><t pos='150 200'/><t pos='250 200'/><t pos='350 200'/>"
           "</tower_places></background><waves>" +
           battletest::waveText(battletest::groupText("goblin", 2)) + "</waves></level>";
}

class SpellsInBattleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        battle.files.writeData("game/worlds/m1.xml", levelWithPlaces());
        battle.files.writeData("game/magic.xml", magictest::magicText(3, "<panel/>"));
        battle.files.writeData(
            "common/app_settings.xml",
            "<s normal_game_speed='1' fast_game_speed='2' mission_to_invoke_next_wave='0'"
            " invoke_next_wave_money_coeficient='1' money_finish='1 2 3'"
            " tower_selection_area_radius='60' mission_to_open_meteor='0'"
            " mission_to_open_resurrection='0' mission_to_open_freeze='0'"
            " mission_to_open_repair='0'/>");
        battle.start();
        ASSERT_NE(towers(), nullptr);
        ASSERT_NE(magic(), nullptr);
        g_gameState->setGameMoney(1000);
    }
    cTowersManager* towers() { return battle.game->getTowersManager(); }
    cMagicPanelLogic* magic() { return battle.game->getMagicPanelLogic(); }
    cTowerBase* build(int type, int placeIndex)
    {
        EXPECT_TRUE(
            towers()->requestBuild(type, battle.game->getWorld()->getPlaceById(placeIndex)));
        return towers()->getTowers().back().get();
    }
    void destroy(cTowerBase* tower)
    {
        tower->hit(1e6f);
        battle.game->update(1.0f / 60.0f);
    }

    battletest::cBattleWorld battle;
};

} // namespace

TEST_F(SpellsInBattleTest, TheResurrectionRaisesTheNearestRuinAndNothingFarAway)
{
    cTowerBase* first = build(0, 0);
    cTowerBase* second = build(0, 1);
    destroy(first);
    destroy(second);
    ASSERT_EQ(towers()->getRuins().size(), 2u);

    magic()->handleCommand("resurrection");
    ASSERT_EQ(magic()->getArmed(), kMagicResurrection);
    // 100 from the nearest ruin with a reach of 60: nothing comes back, and
    // the spell is spent.
    EXPECT_TRUE(magic()->castAt({150, 300}));
    EXPECT_EQ(towers()->getRuins().size(), 2u);
    EXPECT_EQ(magic()->getArmed(), cMagicPanelLogic::kNone);
    EXPECT_FLOAT_EQ(magic()->getSlot(kMagicResurrection).cooldown.m_remaining, 10.0f);

    // Nearer the second place: that ruin comes back with 1 % of its health.
    g_gameState->setPaused(false);
    magic()->updateCooldowns(10.0f);
    magic()->handleCommand("resurrection");
    ASSERT_EQ(magic()->getArmed(), kMagicResurrection);
    EXPECT_TRUE(magic()->castAt({215, 205}));
    ASSERT_EQ(towers()->getRuins().size(), 1u);
    EXPECT_EQ(towers()->getRuins().front().get(), first);
    ASSERT_EQ(towers()->getTowers().size(), 1u);
    EXPECT_EQ(towers()->getTowers().front().get(), second);
    EXPECT_FLOAT_EQ(second->getHealth(), 0.01f * second->getMaxHealth());
    EXPECT_FLOAT_EQ(magic()->getSlot(kMagicResurrection).cooldown.m_remaining, 10.0f);
}

TEST_F(SpellsInBattleTest, RepairHealsTowersAndCastleAndFreezeReachesTheEnemies)
{
    cTowerBase* archer = build(0, 0);
    archer->hit(archer->getMaxHealth() * 0.5f);
    const float damaged = archer->getHealth();
    cCastle* castle = battle.game->getWorld()->getCastle();
    castle->takeDamage(50.0f);
    const float castleHealth = castle->getHealth();
    g_gameState->setPaused(false);
    magic()->handleCommand("repair");
    magic()->handleCommand("freeze");
    EXPECT_FLOAT_EQ(battle.game->getEnemiesManager()->getDamageFactor(), 100.0f);
    battle.game->update(0.5f);
    EXPECT_GT(archer->getHealth(), damaged);
    EXPECT_GT(castle->getHealth(), castleHealth);
}

TEST_F(SpellsInBattleTest, AResumedBattleRestoresTheCooldowns)
{
    magic()->handleCommand("freeze");
    magic()->restartCooldown(kMagicResurrection);
    magic()->addCooldownReset(kMagicResurrection);
    sBattleSaveData save;
    battle.game->saveState(save);
    EXPECT_FLOAT_EQ(save.spells[kMagicFreeze].cooldown.remaining, 10.0f);
    EXPECT_EQ(save.spells[kMagicResurrection].resetCount, 1);

    battle.restartBattle();
    EXPECT_EQ(magic()->getSlot(kMagicFreeze).cooldown.m_remaining, 0.0f) << "a fresh battle";
    battle.game->loadState(save);
    EXPECT_FLOAT_EQ(magic()->getSlot(kMagicFreeze).cooldown.m_remaining, 10.0f);
    EXPECT_EQ(magic()->getCooldownResetPrice(kMagicResurrection), 2 * 5);
}
