// The spells in a running battle with real towers: the resurrection brings
// back the ruin nearest to the press and is spent away from every ruin,
// the repair heals the live towers and the castle, the freeze reaches the
// enemies, the battle save carries the cooldowns into a resumed battle, and
// hurt towers shake the repair button until they are out of damage.
#include "support/game/BattleTestSupport.h"

#include "MagicTestSupport.h"

#include "game/castle/Castle.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/magic/MagicPanelLogic.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"
#include "ui/guiButton.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
    virtual std::string panelText() const { return "<panel/>"; }
    void SetUp() override
    {
        battle.files.writeData("game/worlds/m1.xml", levelWithPlaces());
        battle.files.writeData("game/magic.xml", magictest::magicText(3, panelText()));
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

// The shipped thresholds: three damaged towers start the repair hint, two
// heavily damaged ones (at 0.3 of their health or less) make it critical.
class RepairHintInBattleTest : public SpellsInBattleTest
{
  protected:
    void SetUp() override
    {
        // The panel's buttons are made by the widget factory.
        registerGuiWidgets();
        SpellsInBattleTest::SetUp();
        // The battle runs: a tower takes a new hit once time has passed.
        g_gameState->setPaused(false);
    }
    std::string panelText() const override
    {
        return "<panel LightShakeMagnitude='6' HardShakeMagnitude='10'"
               " DamagedTowersToStartHelp='3' HeavilyDamagedTowersToStartHelp='2'"
               " HeavyDamage='0.7'><button tag='repair'><out texture='ui/a.png'"
               " rect='0 0 8 8' position='228 576'/></button></panel>";
    }
    // How far the repair button stands from its place after one battle frame.
    float repairSwayAfterAFrame()
    {
        battle.game->update(1.0f / 60.0f);
        const sMagicSlot& repair = magic()->getSlot(kMagicRepair);
        if (repair.button == nullptr)
            return -1.0f;
        const Engine::cVector2 at = repair.button->getPosition();
        return std::abs(at.x - repair.buttonHome.x) + std::abs(at.y - repair.buttonHome.y) +
               std::abs(repair.button->getAngle());
    }
    // Three towers, each at half its health.
    std::vector<cTowerBase*> threeHalfHealthTowers()
    {
        std::vector<cTowerBase*> built;
        for (int place = 0; place < 3; ++place) {
            built.push_back(build(0, place));
            built.back()->hit(built.back()->getMaxHealth() * 0.5f);
        }
        return built;
    }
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

TEST_F(RepairHintInBattleTest, DamagedTowersShakeTheRepairButtonUntilTheyAreMended)
{
    ASSERT_EQ(repairSwayAfterAFrame(), 0.0f) << "no tower is hurt";
    cTowerBase* first = build(0, 0);
    cTowerBase* second = build(0, 1);
    first->hit(first->getMaxHealth() * 0.5f);
    second->hit(second->getMaxHealth() * 0.5f);
    EXPECT_EQ(repairSwayAfterAFrame(), 0.0f) << "two damaged towers are not enough";
    cTowerBase* third = build(0, 2);
    third->hit(third->getMaxHealth() * 0.5f);
    EXPECT_GT(repairSwayAfterAFrame(), 0.0f) << "three damaged towers";
    bool critical = true;
    EXPECT_TRUE(magic()->canStartHint(kMagicRepair, critical));
    EXPECT_FALSE(critical);

    // Two of them hit down to 0.2 of their health: the hint turns critical,
    // with the third still counted as damaged.
    battle.game->update(0.1f);
    first->hit(first->getMaxHealth() * 0.3f);
    second->hit(second->getMaxHealth() * 0.3f);
    EXPECT_GT(repairSwayAfterAFrame(), 0.0f);
    EXPECT_TRUE(magic()->canStartHint(kMagicRepair, critical));
    EXPECT_TRUE(critical);

    // Repaired for money, the towers no longer call for the spell.
    for (cTowerBase* tower : {first, second, third})
        ASSERT_TRUE(towers()->repairTower(tower));
    EXPECT_EQ(repairSwayAfterAFrame(), 0.0f);
    EXPECT_EQ(magic()->getDamagedCount(), 0u);
    EXPECT_EQ(magic()->getHeavilyDamagedCount(), 0u);
}

TEST_F(RepairHintInBattleTest, EveryWayOutOfDamageStopsTheShake)
{
    const struct {
        const char* what;
        void (*mend)(cTowersManager& towers, cTowerBase& tower);
    } cases[] = {
        {"destroyed", [](cTowersManager&, cTowerBase& tower) { tower.hit(1e6f); }},
        {"repaired", [](cTowersManager& towers, cTowerBase& tower) { towers.repairTower(&tower); }},
        {"healed", [](cTowersManager&, cTowerBase& tower) { tower.startHealing(0.1f, 5.0f); }},
        {"upgraded", [](cTowersManager& towers,
                        cTowerBase& tower) { towers.upgradeTower(&tower, tower.getNode()); }},
        {"sold", [](cTowersManager& towers, cTowerBase& tower) { towers.sellTower(&tower); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        battle.restartBattle();
        g_gameState->setGameMoney(1000);
        g_gameState->setPaused(false);
        const std::vector<cTowerBase*> hurt = threeHalfHealthTowers();
        ASSERT_EQ(hurt.size(), 3u);
        ASSERT_GT(repairSwayAfterAFrame(), 0.0f);
        c.mend(*towers(), *hurt[1]);
        EXPECT_EQ(magic()->getDamagedCount(), 2u);
        EXPECT_EQ(repairSwayAfterAFrame(), 0.0f);
    }
}
