// The magic panel's logic on a battle of its own: casting each spell with
// the values of its level, cooldowns that pause and end, aiming the meteor
// and the resurrection (the shipped ring that marks the aimed spell centred on
// its button), the resurrection spent away from the ruins, the
// cooldown reset price, the hints' shake and the battle save.
#include "game/magic/MagicPanelLogic.h"

#include "MagicTestSupport.h"
#include "support/ContentFolders.h"
#include "support/game/EnemyTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/GlobalAccessors.h"
#include "common/gfxSprite.h"
#include "game/castle/Castle.h"
#include "game/magic/MagicBattle.h"
#include "game/magic/MagicPanel.h"
#include "game/magic/Meteor.h"
#include "help/TutorialManager.h"
#include "ui/guiButton.h"
#include "ui/guiImage.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace enemytest;
using namespace magictest;

namespace
{

class cFakeTowers : public iMagicTowers
{
  public:
    bool hasRuins() const override { return !ruins.empty(); }
    bool resurrectRuinNear(const Engine::cVector2& point, float radius, float healthFraction,
                           float immortalSeconds) override
    {
        for (auto ruin = ruins.begin(); ruin != ruins.end(); ++ruin) {
            const Engine::cVector2 d = *ruin - point;
            if (d.x * d.x + d.y * d.y < radius * radius) {
                revived.push_back({*ruin, healthFraction, immortalSeconds});
                ruins.erase(ruin);
                return true;
            }
        }
        return false;
    }
    void setMagicMode(bool on) override { magicMode = on; }
    void startHealing(float rate, float seconds) override
    {
        healingRate = rate;
        healingSeconds = seconds;
    }

    struct sRevived {
        Engine::cVector2 at;
        float fraction;
        float seconds;
    };
    std::vector<Engine::cVector2> ruins;
    std::vector<sRevived> revived;
    bool magicMode = false;
    float healingRate = 0.0f;
    float healingSeconds = 0.0f;
};

class cFakeBattle : public iMagicBattle
{
  public:
    cEnemiesManager* getEnemies() const override { return enemies; }
    cCastle* getCastle() const override { return castle; }
    iMagicTowers* getTowers() const override { return towers; }
    void addMeteor(std::unique_ptr<cMeteor> meteor) override
    {
        meteors.push_back(std::move(meteor));
    }
    std::unique_ptr<cMeteor> makeMeteor(const Engine::cVector2& target) const override
    {
        return std::make_unique<cMeteor>(target.x, target.y, *getMagicDescription(kMagicMeteor),
                                         nullptr, enemies);
    }
    Engine::cVector2 screenToField(const Engine::cVector2& screen) const override { return screen; }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    void addEffect(const std::string& name, const Engine::cVector2& at) override
    {
        effects.push_back(name);
        effectPlaces.push_back(at);
    }

    cEnemiesManager* enemies = nullptr;
    cCastle* castle = nullptr;
    iMagicTowers* towers = nullptr;
    std::vector<std::unique_ptr<cMeteor>> meteors;
    std::vector<std::string> sounds;
    std::vector<std::string> effects;
    std::vector<Engine::cVector2> effectPlaces;
};

std::string buttonText(const std::string& name, int x)
{
    const std::string at = "position='" + std::to_string(x) + " 500'";
    return "<button tag='" + name + "'><button><out texture='ui/a.png' rect='0 0 48 48' " + at +
           "/></button></button>" + "<union tag='" + name + "_other' " + at +
           "><radial_progress tag='progress' rect='0 0 40 40'/></union>";
}

const std::string kPanel = "<panel cooldown_sound='ready' cooldown_effect='sparkle'"
                           " HeavyDamage='0.7' DamagedTowersToStartHelp='3'"
                           " HeavilyDamagedTowersToStartHelp='2' LightShakeSpeed='4'"
                           " LightShakeMagnitude='6' HardShakeSpeed='9' HardShakeMagnitude='7'"
                           " HardShakeAngle='8' HardRotateSpeed='10'>" +
                           buttonText("meteor", 0) + buttonText("resurrection", 60) +
                           buttonText("freeze", 120) + buttonText("repair", 180) +
                           "<image tag='active_magic' rect='0 0 8 8'/></panel>";

class MagicPanelTest : public ::testing::Test
{
  protected:
    MagicPanelTest()
    {
        registerGuiWidgets();
        state.unlockAll(true);
        state.load(magicText(3, kPanel));
        castle.load(500, 300);
        battle.enemies = &enemies;
        battle.castle = &castle;
        battle.towers = &towers;
        panel = std::make_unique<cMagicPanel>(1, state.document(), &battle);
        logic = panel->getLogic();
    }
    const sMagicSlot& slot(int type) const { return logic->getSlot(type); }
    float remaining(int type) const { return slot(type).cooldown.m_remaining; }

    cSpellsState state;
    cUnitsFixture units;
    cRecordingBattle enemyBattle;
    cEnemiesManager enemies{&enemyBattle};
    cCastle castle;
    cFakeTowers towers;
    cFakeBattle battle;
    std::unique_ptr<cMagicPanel> panel;
    cMagicPanelLogic* logic = nullptr;
};

} // namespace

TEST_F(MagicPanelTest, FreezeAndRepairCastAtOnceWithTheirLevelsValues)
{
    // Tables at level L: freeze slow_coefficient L, time 10 L, damage 100 L;
    // repair repair_time L, castle 10 L, towers 100 L; cooldown 10 L.
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        state.setLevel(kMagicFreeze, level);
        state.setLevel(kMagicRepair, level);
        logic->reset();
        logic->handleCommand("freeze");
        EXPECT_FLOAT_EQ(remaining(kMagicFreeze), 10.0f * level);
        EXPECT_FLOAT_EQ(enemies.getDamageFactor(), 100.0f * level);
        EXPECT_FLOAT_EQ(enemies.getSpeedFactor(), 1.0f * level);
        logic->handleCommand("repair");
        EXPECT_FLOAT_EQ(remaining(kMagicRepair), 10.0f * level);
        EXPECT_FLOAT_EQ(towers.healingRate, 100.0f * level);
        EXPECT_FLOAT_EQ(towers.healingSeconds, 1.0f * level);
        EXPECT_EQ(slot(kMagicFreeze).button->getState(), cMagicPanelLogic::kCoolingState);
    }
    // The castle heals castle_health_repair of its maximum per second.
    castle.takeDamage(50.0f);
    castle.update(1.0f);
    EXPECT_GT(castle.getHealth(), 50.0f);
}

TEST_F(MagicPanelTest, CooldownsPauseRefuseCommandsAndEnd)
{
    logic->handleCommand("freeze");
    ASSERT_FLOAT_EQ(remaining(kMagicFreeze), 10.0f);
    g_gameState->setPaused(true);
    logic->updateCooldowns(5.0f);
    EXPECT_FLOAT_EQ(remaining(kMagicFreeze), 10.0f);
    g_gameState->setPaused(false);
    logic->updateCooldowns(4.0f);
    EXPECT_FLOAT_EQ(remaining(kMagicFreeze), 6.0f);
    // A command during the cooldown changes nothing.
    logic->handleCommand("freeze");
    EXPECT_FLOAT_EQ(remaining(kMagicFreeze), 6.0f);
    logic->updateCooldowns(6.5f);
    EXPECT_EQ(remaining(kMagicFreeze), 0.0f);
    EXPECT_EQ(slot(kMagicFreeze).button->getState(), cMagicPanelLogic::kReadyState);
    // Disabled, unknown or empty commands do nothing.
    logic->setEnabled(false);
    logic->handleCommand("freeze");
    EXPECT_EQ(remaining(kMagicFreeze), 0.0f);
    logic->setEnabled(true);
    for (const char* name : {"", "fireball", "freeze_other", "Freeze"})
        logic->handleCommand(name);
    for (int type = 0; type < 4; ++type)
        EXPECT_EQ(remaining(type), 0.0f) << type;
}

TEST_F(MagicPanelTest, TheMeteorIsAimedThenCastAtThePress)
{
    EXPECT_FALSE(logic->castAt({100, 100})) << "nothing aimed";
    logic->handleCommand("meteor");
    EXPECT_EQ(logic->getArmed(), kMagicMeteor);
    EXPECT_EQ(slot(kMagicMeteor).button->getState(), cMagicPanelLogic::kArmedState);
    // A second press disarms: ready again, no cooldown ran.
    logic->handleCommand("meteor");
    EXPECT_EQ(logic->getArmed(), cMagicPanelLogic::kNone);
    EXPECT_EQ(remaining(kMagicMeteor), 0.0f);
    EXPECT_EQ(slot(kMagicMeteor).button->getState(), cMagicPanelLogic::kReadyState);

    logic->handleCommand("meteor");
    EXPECT_TRUE(logic->castAt({400, 250}));
    ASSERT_EQ(battle.meteors.size(), 1u);
    EXPECT_EQ(battle.meteors[0]->getTarget(), Engine::cVector2(400, 250));
    EXPECT_EQ(logic->getArmed(), cMagicPanelLogic::kNone);
    EXPECT_FLOAT_EQ(remaining(kMagicMeteor), 10.0f);
    EXPECT_EQ(g_gameState->getInt("show_tool_tip_for_magic_0", 0), 1);
    // Aiming the resurrection replaces the aimed meteor.
    logic->updateCooldowns(10.0f);
    logic->handleCommand("meteor");
    logic->handleCommand("resurrection");
    EXPECT_EQ(logic->getArmed(), kMagicResurrection);
    EXPECT_TRUE(towers.magicMode);
    EXPECT_EQ(remaining(kMagicMeteor), 0.0f);
}

TEST_F(MagicPanelTest, EveryCastAsksForTheCooldownLessonUntilItIsLearnt)
{
    cTutorialManager* tutorials = getTutorialManager();
    ASSERT_NE(tutorials, nullptr);
    logic->handleCommand("meteor");
    logic->handleCommand("meteor");
    EXPECT_FALSE(tutorials->isTutorialLive(11)) << "aimed and put away: nothing cast";
    logic->handleCommand("freeze");
    EXPECT_TRUE(tutorials->isTutorialLive(11));
    tutorials->releaseTutorials();
    logic->handleCommand("meteor");
    ASSERT_TRUE(logic->castAt({400, 250}));
    EXPECT_TRUE(tutorials->isTutorialLive(11));
    tutorials->completeTutorial(11, false);
    tutorials->releaseTutorials();
    logic->handleCommand("repair");
    EXPECT_FALSE(tutorials->isTutorialLive(11)) << "a learnt lesson is never built again";
}

TEST_F(MagicPanelTest, AResurrectionAwayFromEveryRuinIsSpentAllTheSame)
{
    towers.ruins = {{300, 300}, {320, 300}};
    // Tables at level 1: tower_health_percent 1, castle_health_percent 10, immortal_time 100.
    logic->handleCommand("resurrection");
    ASSERT_EQ(logic->getArmed(), kMagicResurrection);
    EXPECT_TRUE(logic->castAt({600, 600}));
    EXPECT_TRUE(towers.revived.empty());
    EXPECT_EQ(logic->getArmed(), cMagicPanelLogic::kNone);
    EXPECT_FLOAT_EQ(remaining(kMagicResurrection), 10.0f) << "spent";
    EXPECT_FALSE(towers.magicMode);

    // Within the default reach of 50 the nearest-first ruin comes back.
    logic->updateCooldowns(10.0f);
    logic->handleCommand("resurrection");
    EXPECT_TRUE(logic->castAt({305, 310}));
    ASSERT_EQ(towers.revived.size(), 1u);
    EXPECT_EQ(towers.revived[0].at, Engine::cVector2(300, 300));
    EXPECT_FLOAT_EQ(towers.revived[0].fraction, 0.01f);
    EXPECT_FLOAT_EQ(towers.revived[0].seconds, 100.0f);
    EXPECT_FLOAT_EQ(remaining(kMagicResurrection), 10.0f);
    EXPECT_FALSE(towers.magicMode);
    EXPECT_EQ(logic->getArmed(), cMagicPanelLogic::kNone);

    // With the castle down the spell raises the castle wherever it is pressed.
    logic->updateCooldowns(10.0f);
    castle.takeDamage(500.0f);
    ASSERT_TRUE(castle.isDestroyed());
    logic->handleCommand("resurrection");
    EXPECT_TRUE(logic->castAt({0, 0}));
    EXPECT_FALSE(castle.isDestroyed());
    EXPECT_FLOAT_EQ(castle.getHealth(), 10.0f);
}

TEST_F(MagicPanelTest, TheResurrectionButtonFollowsRuinsAndTheCastle)
{
    guiButton* button = slot(kMagicResurrection).button;
    logic->updateCooldowns(0.0f);
    EXPECT_FALSE(button->isEnabled());
    towers.ruins = {{1, 1}};
    logic->updateCooldowns(0.0f);
    EXPECT_TRUE(button->isEnabled());
    towers.ruins.clear();
    castle.takeDamage(500.0f);
    logic->updateCooldowns(0.0f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->getState(), cMagicPanelLogic::kArmedState);
}

TEST_F(MagicPanelTest, ResetPricesGrowWithEachReset)
{
    // cooldown_reset_price 5 for every spell of the fixture.
    EXPECT_EQ(logic->getCooldownResetPrice(kMagicResurrection), 0) << "not cooling";
    logic->restartCooldown(kMagicResurrection);
    EXPECT_EQ(logic->getCooldownResetPrice(kMagicResurrection), 5);
    logic->addCooldownReset(kMagicResurrection);
    EXPECT_EQ(logic->getCooldownResetPrice(kMagicResurrection), 10);
    EXPECT_EQ(logic->getCooldownResetPrice(4), 0);
    EXPECT_EQ(logic->getCooldownResetPrice(-1), 0);
    logic->reset();
    logic->restartCooldown(kMagicResurrection);
    EXPECT_EQ(logic->getCooldownResetPrice(kMagicResurrection), 5) << "a new mission";
}

TEST_F(MagicPanelTest, TheSaveKeepsCooldownsAndResets)
{
    logic->handleCommand("freeze");
    logic->updateCooldowns(3.0f);
    logic->restartCooldown(kMagicResurrection);
    logic->addCooldownReset(kMagicResurrection);
    std::array<sSavedSpell, kSavedSpellCount> saved{};
    logic->save(saved);
    EXPECT_FLOAT_EQ(saved[kMagicFreeze].cooldown.period, 10.0f);
    EXPECT_FLOAT_EQ(saved[kMagicFreeze].cooldown.remaining, 7.0f);
    EXPECT_EQ(saved[kMagicResurrection].resetCount, 1);

    cMagicPanel resumed(2, state.document(), &battle);
    resumed.getLogic()->restore(saved);
    std::array<sSavedSpell, kSavedSpellCount> again{};
    resumed.getLogic()->save(again);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(resumed.getLogic()->getSlot(kMagicFreeze).button->getState(),
              cMagicPanelLogic::kCoolingState);

    // A file with a cooldown past its period, or negative values, is held in range.
    saved[kMagicMeteor].cooldown = {10.0f, 1e9f, 0.0f};
    saved[kMagicRepair].cooldown = {-4.0f, -3.0f, 0.0f};
    saved[kMagicRepair].resetCount = -5;
    resumed.getLogic()->restore(saved);
    resumed.getLogic()->save(again);
    EXPECT_FLOAT_EQ(again[kMagicMeteor].cooldown.remaining, 10.0f);
    EXPECT_FLOAT_EQ(again[kMagicRepair].cooldown.period, 10.0f) << "the level's, not the file's";
    EXPECT_EQ(again[kMagicRepair].cooldown.remaining, 0.0f);
    EXPECT_EQ(again[kMagicRepair].resetCount, 0);
}

// The player may leave a battle at a saved wave, upgrade a spell in the shop
// and resume: the time left comes from the save, every later cast waits the
// new level's period.
TEST_F(MagicPanelTest, ASpellUpgradedAfterTheSaveCoolsForItsNewLevel)
{
    state.setLevel(kMagicFreeze, 2);
    state.setLevel(kMagicMeteor, 2);
    logic->reset();
    logic->handleCommand("freeze");
    logic->updateCooldowns(4.0f);
    std::array<sSavedSpell, kSavedSpellCount> saved{};
    logic->save(saved);
    ASSERT_FLOAT_EQ(saved[kMagicFreeze].cooldown.period, 20.0f);
    ASSERT_FLOAT_EQ(saved[kMagicFreeze].cooldown.remaining, 16.0f);

    struct sCase {
        const char* name;
        int level;
        float remaining; // right after the resume
        float period;
    };
    const sCase cases[] = {
        {"a shorter period holds the time left to it", 1, 10.0f, 10.0f},
        {"a longer period keeps the saved time left", 3, 16.0f, 30.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.setLevel(kMagicFreeze, c.level);
        state.setLevel(kMagicMeteor, c.level);
        cMagicPanel resumed(2, state.document(), &battle);
        cMagicPanelLogic& logicAfter = *resumed.getLogic();
        logicAfter.restore(saved);
        EXPECT_FLOAT_EQ(logicAfter.getSlot(kMagicFreeze).cooldown.m_remaining, c.remaining);
        EXPECT_FLOAT_EQ(logicAfter.getSlot(kMagicMeteor).cooldown.m_period, c.period);
        logicAfter.updateCooldowns(c.remaining);
        logicAfter.handleCommand("freeze");
        EXPECT_FLOAT_EQ(logicAfter.getSlot(kMagicFreeze).cooldown.m_remaining, c.period)
            << "the next cast waits the new level's period";
    }
}

TEST_F(MagicPanelTest, HeavilyDamagedTowersShakeTheRepairButtonHard)
{
    int storage[5] = {};
    const auto tower = [&](int i) { return reinterpret_cast<const cTowerBase*>(&storage[i]); };
    bool critical = false;
    // Two at 0.5 only damaged: below the three that start the hint.
    logic->onTowerDamaged(tower(0), 0.5f);
    logic->onTowerDamaged(tower(1), 0.5f);
    EXPECT_FALSE(logic->canStartHint(kMagicRepair, critical));
    logic->onTowerDamaged(tower(2), 0.5f);
    EXPECT_TRUE(logic->canStartHint(kMagicRepair, critical));
    EXPECT_FALSE(critical);
    // 0.3 counts as heavy with HeavyDamage 0.7; two heavy make it critical.
    logic->onTowerDamaged(tower(3), 0.3f);
    logic->onTowerDamaged(tower(0), 0.2f);
    EXPECT_TRUE(logic->canStartHint(kMagicRepair, critical));
    EXPECT_TRUE(critical);
    logic->forgetTower(tower(0));
    logic->forgetTower(tower(1));
    logic->forgetTower(tower(2));
    EXPECT_FALSE(logic->canStartHint(kMagicRepair, critical));
    EXPECT_EQ(logic->getDamagedCount(), 0u);
    EXPECT_EQ(logic->getHeavilyDamagedCount(), 1u);
}

TEST_F(MagicPanelTest, EnemiesNearTheCastleStartTheMeteorAndFreezeHints)
{
    struct sCase {
        float path;
        bool hint;
        bool critical;
    };
    // Distances are 0.52 x the path left; hints from 200, critical below 100.
    for (const sCase& c :
         {sCase{1e18f, false, false}, sCase{300.0f, true, false}, sCase{150.0f, true, true}}) {
        SCOPED_TRACE(c.path);
        logic->reportEnemyDistance(c.path);
        for (const int type : {kMagicMeteor, kMagicFreeze}) {
            bool critical = false;
            EXPECT_EQ(logic->canStartHint(type, critical), c.hint);
            EXPECT_EQ(critical, c.critical);
        }
        logic->updateHints(1.0f / 60.0f);
        bool critical = false;
        EXPECT_FALSE(logic->canStartHint(kMagicMeteor, critical)) << "cleared after the frame";
    }
}

TEST_F(MagicPanelTest, TheShakeDoesNotDependOnTheFrameRate)
{
    // One second of a hard shake at 30, 60 and 240 frames a second ends at
    // nearly the same place and angle.
    std::vector<Engine::cVector2> positions;
    std::vector<float> angles;
    for (const int fps : {30, 60, 240}) {
        // A frame without a hint puts the button home and starts the shake afresh.
        logic->updateHints(0.0f);
        // The frame moves with the button (whose sprite has no texture here).
        const Engine::cVector2 home = slot(kMagicMeteor).frame->getPosition();
        for (int frame = 0; frame < fps; ++frame) {
            logic->setHint(kMagicMeteor, true, true);
            logic->updateHints(1.0f / float(fps));
        }
        positions.push_back(slot(kMagicMeteor).frame->getPosition() - home);
        angles.push_back(slot(kMagicMeteor).button->getAngle());
        EXPECT_NE(positions.back().y, 0.0f) << fps;
    }
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_NEAR(positions[i].y, positions[0].y, 0.05f);
        EXPECT_EQ(positions[i].x, 0.0f);
        EXPECT_NEAR(angles[i], angles[0], 0.04f);
    }
    // Without a hint the button goes home.
    logic->updateHints(1.0f / 60.0f);
    EXPECT_EQ(slot(kMagicMeteor).button->getAngle(), 0.0f);
}

TEST_F(MagicPanelTest, LockedSpellsHideTheirFrames)
{
    state.unlockAll(false);
    logic->reset();
    for (int type = 0; type < 4; ++type) {
        EXPECT_FALSE(slot(type).unlocked);
        EXPECT_FALSE(slot(type).frame->isVisible());
        EXPECT_FALSE(slot(type).button->isEnabled());
    }
}

TEST_F(MagicPanelTest, TheCastlesResurrectionOfferGoesThroughTheSpell)
{
    cSpellResurrection offer(*logic);
    EXPECT_TRUE(offer.isResurrectionBought());
    EXPECT_EQ(offer.getResurrectionPrice(), 0) << "free while the spell is ready";
    castle.takeDamage(500.0f);
    offer.castResurrection();
    EXPECT_FALSE(castle.isDestroyed());
    EXPECT_FLOAT_EQ(castle.getHealth(), 10.0f);
    EXPECT_FLOAT_EQ(remaining(kMagicResurrection), 10.0f);
    // A second resurrection within the cooldown costs the reset price, and
    // twice that once one was bought.
    EXPECT_EQ(offer.getResurrectionPrice(), 5);
    offer.countBoughtResurrection();
    EXPECT_EQ(offer.getResurrectionPrice(), 10);
    // A spell whose first value is 0 at the player's level is not bought.
    state.load(magicText(0, kPanel));
    EXPECT_FALSE(offer.isResurrectionBought());
    // Nor is one whose mission the player has not reached.
    state.load(magicText(3, kPanel));
    EXPECT_TRUE(offer.isResurrectionBought());
    state.unlockAll(false);
    EXPECT_FALSE(offer.isResurrectionBought());
}

TEST_F(MagicPanelTest, AnEndedCooldownAndAnAimedSpellPutAwaySoundReady)
{
    towers.ruins = {{300, 300}};
    battle.sounds.clear();
    battle.effects.clear();
    battle.effectPlaces.clear();
    // Each aimed spell put away says it is ready, as a cooldown that ended
    // does: the sound, and the effect at its own button. The resurrection's
    // button keeps its look, the meteor's is ready again.
    logic->handleCommand("resurrection");
    logic->handleCommand("resurrection");
    EXPECT_FALSE(towers.magicMode);
    EXPECT_EQ(battle.sounds, (std::vector<std::string>{"ready"}));
    EXPECT_EQ(battle.effectPlaces, (std::vector<Engine::cVector2>{Engine::cVector2(60, 500)}));
    logic->handleCommand("meteor");
    logic->handleCommand("meteor");
    EXPECT_EQ(slot(kMagicMeteor).button->getState(), cMagicPanelLogic::kReadyState);
    EXPECT_EQ(battle.sounds, (std::vector<std::string>{"ready", "ready"}));
    EXPECT_EQ(battle.effectPlaces,
              (std::vector<Engine::cVector2>{Engine::cVector2(60, 500), Engine::cVector2(0, 500)}));
    // Aiming one spell while the other is aimed puts the other away.
    logic->handleCommand("meteor");
    logic->handleCommand("resurrection");
    logic->handleCommand("meteor");
    EXPECT_EQ(battle.sounds.size(), 4u);
    EXPECT_EQ(logic->getArmed(), kMagicMeteor);
    battle.sounds.clear();
    battle.effects.clear();
    // A cast spell sounds, and its cooldown's end sounds ready with the effect.
    logic->handleCommand("freeze");
    EXPECT_EQ(battle.sounds, (std::vector<std::string>{"magic_freeze"}));
    logic->updateCooldowns(9.0f);
    EXPECT_EQ(battle.sounds.size(), 1u);
    logic->updateCooldowns(1.5f);
    EXPECT_EQ(battle.sounds, (std::vector<std::string>{"magic_freeze", "ready"}));
    EXPECT_EQ(battle.effects, (std::vector<std::string>{"sparkle"}));
    // A new mission puts the aimed meteor away silently and shows every
    // ready spell's effect in its first frame, without the sound.
    logic->reset();
    logic->update(0.0f);
    EXPECT_EQ(battle.sounds.size(), 2u);
    EXPECT_EQ(battle.effects.size(), 5u);
}

// A battle starts with the panel reset more than once in one frame: attached,
// then the mission's start, then a resumed battle's save. The ready effects
// play once, in the battle's first frame, at the open spells that are ready:
// not at a spell the save has cooling, nor at one whose mission is not
// reached, nor at the resurrection while there is nothing to raise; that one
// shows it once a tower falls.
TEST_F(MagicPanelTest, AStartingBattleShowsEachReadySpellsEffectOnce)
{
    appSettingsMap["mission_to_open_freeze"] = u"99";
    battle.effects.clear();
    battle.effectPlaces.clear();
    logic->reset();
    std::array<sSavedSpell, kSavedSpellCount> saved{};
    logic->save(saved);
    saved[kMagicMeteor].cooldown = {10.0f, 4.0f, 0.0f};
    logic->restore(saved);
    EXPECT_TRUE(battle.effects.empty()) << battle.effects.size() << " before the first frame";
    logic->update(0.0f);
    logic->update(0.0f);
    EXPECT_EQ(battle.effectPlaces, (std::vector<Engine::cVector2>{Engine::cVector2(180, 500)}))
        << "the repair's button";
    towers.ruins = {{300, 300}};
    logic->update(0.0f);
    logic->update(0.0f);
    EXPECT_EQ(battle.effectPlaces, (std::vector<Engine::cVector2>{Engine::cVector2(180, 500),
                                                                  Engine::cVector2(60, 500)}))
        << "then the resurrection's";
    EXPECT_TRUE(battle.sounds.empty());
}

// A cooldown of the resurrection that ends while nothing can be raised
// sounds, but its button stays without sparks until a ruin is there.
TEST_F(MagicPanelTest, TheResurrectionSparklesOnlyWhenItHasSomethingToRaise)
{
    logic->update(0.0f);
    battle.effectPlaces.clear();
    logic->restartCooldown(kMagicResurrection);
    logic->update(10.5f);
    EXPECT_EQ(remaining(kMagicResurrection), 0.0f);
    EXPECT_FALSE(slot(kMagicResurrection).button->isEnabled());
    EXPECT_TRUE(battle.effectPlaces.empty());
    castle.takeDamage(500.0f);
    ASSERT_TRUE(castle.isDestroyed());
    logic->update(0.0f);
    EXPECT_EQ(battle.effectPlaces, (std::vector<Engine::cVector2>{Engine::cVector2(60, 500)}));
}

// In the first missions the meteor and the freeze are closed: enemies at
// the castle shake only the open spells' buttons, never a closed one, and
// the resurrection only while there is a ruin.
TEST_F(MagicPanelTest, OnlySpellsThePlayerCanCastShake)
{
    appSettingsMap["mission_to_open_meteor"] = u"99";
    logic->reset();
    const Engine::cVector2 meteorHome = slot(kMagicMeteor).button->getPosition();
    const Engine::cVector2 freezeHome = slot(kMagicFreeze).button->getPosition();
    for (int frame = 0; frame < 30; ++frame) {
        logic->reportEnemyDistance(10.0f);
        logic->updateHints(1.0f / 60.0f);
    }
    EXPECT_EQ(slot(kMagicMeteor).button->getPosition(), meteorHome);
    EXPECT_EQ(slot(kMagicMeteor).button->getAngle(), 0.0f);
    EXPECT_EQ(slot(kMagicMeteor).shakeTime, 0.0f);
    EXPECT_NE(slot(kMagicFreeze).button->getPosition(), freezeHome) << "the open one shakes";
    EXPECT_EQ(slot(kMagicResurrection).shakeTime, 0.0f);
    towers.ruins = {{300, 300}};
    logic->updateHints(1.0f / 60.0f);
    EXPECT_GT(slot(kMagicResurrection).shakeTime, 0.0f);
    // A spell closed while its button shook goes home.
    appSettingsMap["mission_to_open_freeze"] = u"99";
    logic->reset();
    logic->reportEnemyDistance(10.0f);
    logic->updateHints(1.0f / 60.0f);
    EXPECT_EQ(slot(kMagicFreeze).button->getPosition(), freezeHome);
}

// The state groups each spell's button is switched to: every spell cools (1);
// the meteor shows it is aimed and the resurrection that it is ready (2).
const std::map<std::string, std::set<int>> kButtonStates = {
    {"meteor", {0, 1, 2}}, {"resurrection", {0, 1, 2}}, {"freeze", {0, 1}}, {"repair", {0, 1}}};

std::set<int> statesOf(const cMagicPanel& panel, const std::string& name)
{
    std::set<int> states;
    if (const auto* button = dynamic_cast<const guiButton*>(panel.getChild(name)))
        for (const auto& [id, group] : button->getGroups())
            if (group.m_out)
                states.insert(id);
    return states;
}

TEST_F(MagicPanelTest, TheShippedButtonsHaveALookForEveryStateOfTheirSpell)
{
    const std::string magic = contentTest::readText(contentTest::shipped / "game" / "magic.xml");
    const size_t begin = magic.find("<panel");
    const size_t end = magic.find("</panel>");
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos);
    state.load(magicText(3, magic.substr(begin, end + 8 - begin)));
    widgetTest::cTrace trace;
    cMagicPanel shippedPanel(1, state.document(), &battle);
    for (const auto& [name, states] : kButtonStates)
        EXPECT_EQ(statesOf(shippedPanel, name), states) << name;
    cMagicPanelLogic& shippedLogic = *shippedPanel.getLogic();
    shippedLogic.handleCommand("meteor");
    shippedLogic.handleCommand("freeze");
    shippedLogic.handleCommand("repair");
    shippedLogic.castAt({300, 300});
    shippedLogic.update(0.1f);
    EXPECT_EQ(trace.text().find("it == m_groups.end()"), std::string::npos) << trace.text();
    EXPECT_EQ(trace.text().find("has no state group"), std::string::npos) << trace.text();
}

// A layout that leaves a state out is named once, with the button and the
// state, when the panel takes its buttons; the button keeps its look there.
TEST_F(MagicPanelTest, AButtonWithoutALookOfItsSpellIsNamedOnceAtAttach)
{
    widgetTest::cTrace trace;
    cMagicPanel bare(1, state.document(), &battle);
    for (const auto& [name, states] : kButtonStates)
        for (const int group : states) {
            const std::string line = "game/magic.xml: the spell button '" + name +
                                     "' has no state group " + std::to_string(group) + ";";
            EXPECT_EQ(trace.count("debug", line), group == 0 ? 0u : 1u) << line;
        }
    bare.getLogic()->handleCommand("freeze");
    EXPECT_EQ(trace.count("debug", "the spell button 'freeze' has no state group 1"), 1u);
}

namespace
{

// Where a sprite is drawn on the 960 x 640 screen: its position less its hot
// spot, its drawn size.
struct sDrawnBox {
    float left, top, width, height;
    Engine::cVector2 centre() const { return {left + width / 2, top + height / 2}; }
    bool onScreen() const
    {
        return left >= 0 && top >= 0 && left + width <= 960 && top + height <= 640;
    }
};

sDrawnBox drawnBox(gfxSprite& sprite)
{
    const Engine::cVector2 at = *sprite.getPosition();
    const Engine::cPoint hotspot = *sprite.getHotspot();
    return {at.x - float(hotspot.x), at.y - float(hotspot.y), float(sprite.drawnWidth()),
            float(sprite.drawnHeight())};
}

} // namespace

// The shipped panel: the ring that marks the aimed spell stands centred on the
// meteor's button as laid out, and on the button of each aimed spell, whole on
// the screen.
TEST_F(MagicPanelTest, TheAimedSpellsRingIsCentredOnItsButtonAndOnTheScreen)
{
    const std::string magic = contentTest::readText(contentTest::shipped / "game" / "magic.xml");
    const size_t begin = magic.find("<panel");
    const size_t end = magic.find("</panel>");
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos);
    state.load(magicText(3, magic.substr(begin, end + 8 - begin)));
    cMagicPanel shippedPanel(1, state.document(), &battle);
    cMagicPanelLogic& shippedLogic = *shippedPanel.getLogic();
    auto* ring = dynamic_cast<guiImage*>(shippedPanel.getChild("active_magic"));
    ASSERT_TRUE(ring != nullptr && ring->getSprite() != nullptr);
    ASSERT_GT(ring->getSprite()->drawnWidth(), 0);
    EXPECT_FALSE(ring->isVisible());
    const auto ringProblems = [&](int type) {
        const sMagicSlot& spell = shippedLogic.getSlot(type);
        if (spell.button == nullptr || spell.button->getCurrentSprite() == nullptr)
            return std::string("no button");
        const sDrawnBox button = drawnBox(*spell.button->getCurrentSprite());
        const sDrawnBox marker = drawnBox(*ring->getSprite());
        std::string problems;
        if (std::abs(marker.centre().x - button.centre().x) > 0.5f ||
            std::abs(marker.centre().y - button.centre().y) > 0.5f)
            problems += "centred at " + std::to_string(marker.centre().x) + ", " +
                        std::to_string(marker.centre().y) + ", its button at " +
                        std::to_string(button.centre().x) + ", " +
                        std::to_string(button.centre().y) + "; ";
        if (!marker.onScreen())
            problems += "reaches " + std::to_string(marker.left + marker.width) + ", " +
                        std::to_string(marker.top + marker.height) + "; ";
        // Around the button's disc, not inside it.
        if (marker.width < button.width || marker.height < button.height)
            problems += "smaller than its button; ";
        return problems;
    };
    EXPECT_EQ(ringProblems(kMagicMeteor), "") << "as laid out";
    for (const int type : {kMagicMeteor, kMagicResurrection}) {
        SCOPED_TRACE(type);
        shippedLogic.handleCommand(type == kMagicMeteor ? "meteor" : "resurrection");
        ASSERT_EQ(shippedLogic.getArmed(), type);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(ringProblems(type), "");
    }
}
