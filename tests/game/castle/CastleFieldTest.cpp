// The castle on a battle field with its terrain's picture: the stockade and
// the protection taking hits, the floating texts, the destroyed look, the
// repair widgets, the resurrection offer with its answers, the paid
// resurrection saved at once, the stockade through the battle save, and the
// torch's flames.
#include "game/castle/Castle.h"

#include "support/game/BattleTestSupport.h"

#include "common/gfxAnimation2.h"
#include "effects/FloatingTexts.h"
#include "game/BattleSave.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/castle/Stockade.h"
#include "game/castle/Torch.h"
#include "game/level/World.h"
#include "game/tournament/TournamentResurectDialog.h"
#include "missionselector/WorldTypes.h"
#include "ui/DialogsManager.h"
#include "ui/SimpleDialog.h"
#include "ui/guiAnimation.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const char* const kAnimation = "texture='castle/keep.png' rect='0 0 8 8' frames='4' fps='10'";

std::string castleText()
{
    const std::string animation = kAnimation;
    return "<castles><meteor_rain><m position='10 20' effect_name='rain_a'/>"
           "<m position='30 40' effect_name='rain_b'/></meteor_rain>"
           "<castle><keep tower_position='5 -40' shoot_delta='0 -10' health_bar_offset='0 -60'"
           " destroying_castle_timer='1.5' protected_time='4'>"
           "<animation tag='castle' " +
           animation +
           "/>"
           "<animation tag='protected' " +
           animation + "/><animation tag='reduce_damage' " + animation +
           "/><animation tag='castle_healing_5sec' " + animation +
           "/><stockade position='-30 10' glow_timer='0.5' " + animation +
           "/></keep></castle>"
           "<damage_floating/><repair_floating/><no_damage_floating/>"
           "<repair_tick value='0.5'/><no_damage value='no damage'/></castles>";
}

const std::string kDialog =
    "<dialog autocenter='0'><button tag='ok'><out texture='ui/a.png' rect='0 0 8 8'"
    " position='100 100'/></button></dialog>";

// The resurrection spell as a fake magic panel offers it.
class cSpell : public iCastleResurrection
{
  public:
    explicit cSpell(cCastle& castle) : m_castle(castle) { setCastleResurrection(this); }
    ~cSpell() override { setCastleResurrection(nullptr); }
    cSpell(const cSpell&) = delete;
    cSpell& operator=(const cSpell&) = delete;

    bool isResurrectionBought() const override { return bought; }
    int getResurrectionPrice() const override { return price; }
    void castResurrection() override
    {
        ++casts;
        m_castle.resurrect(0.5f, 3.0f);
    }
    void countBoughtResurrection() override { ++boughtInBattle; }

    bool bought = true;
    int price = 0;
    int casts = 0;
    int boughtInBattle = 0;

  private:
    cCastle& m_castle;
};

class CastleField : public ::testing::Test
{
  protected:
    CastleField()
    {
        registerGuiWidgets();
        battle.files.writeData("missionselector/world_types.xml",
                               "<w><a name='forest' index='0' castle='keep' castle_is_torch='0'/>"
                               "<b name='ember' index='1' castle='keep' castle_is_torch='1'/></w>");
        battle.files.writeData("castle/castle_on_field.xml", castleText());
        battle.files.writeData("castle/torch.xml", "<torch offset='0 -20'/>");
        battle.files.writeData(
            "game/castle.xml",
            "<c><description><s upgrade_type='stockade'><levels>"
            "<l number='1' price='1' skill_property='3'/><l number='2' price='2' "
            "skill_property='20'/></levels></s><r upgrade_type='reduce_damage'><levels>"
            "<l number='1' price='1' skill_property='0.1'/><l number='2' price='1' "
            "skill_property='0.2'/></levels></r></description></c>");
        battle.files.writeData(cCastle::kFreeResurrectionPath, kDialog);
        clearWorldTypes();
    }
    ~CastleField() override { clearWorldTypes(); }

    // The battle on m1, with the stockade bought at that level.
    cCastle& start(int stockadeLevel)
    {
        battle.start();
        return restartWith(stockadeLevel);
    }
    // The battle again, with the stockade now bought at that level.
    cCastle& restartWith(int stockadeLevel)
    {
        g_gameState->setInt("castle_upgrade_2_level", stockadeLevel);
        g_gameState->setInt("castle_upgrade_1_level", 2);
        loadCastleUpgrades();
        battle.restartBattle();
        return *battle.game->getWorld()->getCastle();
    }
    // The saved profile's bytes as they lie on disk.
    std::string profileBytes() const
    {
        std::ifstream in(battle.files.user + "profiles/00000001.xml", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static int frameOf(guiObject* widget)
    {
        auto* animation = dynamic_cast<guiAnimation*>(widget);
        return animation != nullptr ? animation->getAnimation()->getFrame() : -1;
    }
    static size_t textsOf(const cFloatingTexts* texts)
    {
        return texts != nullptr ? texts->getTexts().size() : 99;
    }

    battletest::cBattleWorld battle;
    cDialogsManager dialogs{sDialogAppearTiming{0.01f, 1.0f, 100.0f}};
};

TEST_F(CastleField, TheTerrainsPictureAndPlacesAreRead)
{
    cCastle& castle = start(0);
    ASSERT_NE(castle.getContainer(), nullptr);
    const Engine::cVector2 at = castle.getCastlePosition();
    EXPECT_EQ(castle.getPosition(), at + Engine::cVector2(5.0f, -40.0f));
    EXPECT_EQ(castle.getShootDelta(), Engine::cVector2(0.0f, -10.0f));
    EXPECT_EQ(castle.getHealthBarOffset(), Engine::cVector2(0.0f, -60.0f));
    ASSERT_EQ(castle.getMeteorRain().size(), 2u);
    EXPECT_EQ(castle.getMeteorRain()[1].effectName, "rain_b");
    EXPECT_EQ(castle.getMeteorRain()[1].position, Engine::cVector2(30.0f, 40.0f));
    // The bought upgrade shows its level; nothing is protected yet.
    EXPECT_EQ(frameOf(castle.getContainer()->getChild("reduce_damage")), 2);
    EXPECT_FALSE(castle.getContainer()->getChild("protected")->isVisible());
    EXPECT_EQ(frameOf(castle.getContainer()->getChild("castle")), 0);
    EXPECT_EQ(castle.getStockade()->getPoints(), 0);
}

// A world whose castle the file lacks fights without one, and says which
// castle the file lacks.
TEST_F(CastleField, AWorldsCastleTheFileLacksIsReportedByItsName)
{
    battle.files.writeData("missionselector/world_types.xml",
                           "<w><a name='forest' index='0' castle='moat' castle_is_torch='0'/></w>");
    clearWorldTypes();
    start(0);
    // The battle's start and its restart each build the castle.
    EXPECT_GE(battle.trace.count("debug", "(WW) can't find castle for terrain: "
                                          "castle/castle_on_field.xml has no castle 'moat'."),
              1u)
        << battle.trace.text();
}

TEST_F(CastleField, TheStockadeAndTheProtectionTakeHitsFirst)
{
    struct sCase {
        const char* name;
        int stockadeLevel;
        bool protectedCastle;
        std::vector<float> hits;
        float health;
        int points;
        bool broken;
    };
    const std::vector<sCase> cases = {
        {"no stockade", 0, false, {10.0f}, 90.0f, 0, false},
        {"3 points take a hit of 10 whole", 2 - 1, false, {10.0f}, 100.0f, -7, true},
        {"a broken stockade takes nothing more", 1, false, {10.0f, 10.0f}, 90.0f, -7, true},
        {"hits below 1 cost nothing", 2, false, {0.5f, 0.5f}, 100.0f, 20, false},
        {"points spent one hit at a time", 2, false, {5.5f, 4.0f}, 100.0f, 11, false},
        {"protection spends stockade points", 2, true, {5.0f}, 100.0f, 15, false},
        {"protection without stockade", 0, true, {5.0f, 30.0f}, 100.0f, 0, false},
        {"bad damage is ignored", 0, false, {-5.0f, std::nanf("")}, 100.0f, 0, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cCastle& castle = start(c.stockadeLevel);
        if (c.protectedCastle)
            castle.startProtection();
        EXPECT_EQ(castle.getContainer()->getChild("protected")->isVisible(), c.protectedCastle);
        for (const float hit : c.hits)
            castle.takeDamage(hit);
        EXPECT_FLOAT_EQ(castle.getHealth(), c.health);
        EXPECT_EQ(castle.getStockade()->getPoints(), c.points);
        EXPECT_EQ(frameOf(castle.getStockade()) == 3, c.broken);
        battle.stop();
    }
}

TEST_F(CastleField, HitsShowTheirDamageAndAFractionShowsTheNoDamageText)
{
    cCastle& castle = start(0);
    castle.takeDamage(0.5f);
    EXPECT_FLOAT_EQ(castle.getHealth(), 99.5f);
    ASSERT_EQ(textsOf(castle.getNoDamageTexts()), 1u);
    EXPECT_EQ(castle.getNoDamageTexts()->getTexts()[0].text, u"no damage");
    EXPECT_EQ(textsOf(castle.getDamageTexts()), 0u);
    castle.takeDamage(12.7f);
    ASSERT_EQ(textsOf(castle.getDamageTexts()), 1u);
    EXPECT_EQ(castle.getDamageTexts()->getTexts()[0].text, u"12");
}

TEST_F(CastleField, AFallWithoutTheSpellShowsTheRuin)
{
    cCastle& castle = start(2);
    cSpell spell(castle);
    spell.bought = false;
    castle.getStockade()->setPoints(0);
    castle.takeDamage(150.0f);
    EXPECT_TRUE(castle.isDestroyed());
    EXPECT_EQ(frameOf(castle.getContainer()->getChild("castle")), 1);
    EXPECT_FALSE(castle.getContainer()->getChild("reduce_damage")->isVisible());
    EXPECT_EQ(frameOf(castle.getStockade()), 3);
    // Without the effects there is no destruction to watch: the fall is
    // final at once.
    EXPECT_TRUE(castle.isDestructionFinished());
    // A resurrection brings the decorations back, not the stockade.
    castle.resurrect(1.0f, 0.0f);
    EXPECT_EQ(frameOf(castle.getContainer()->getChild("castle")), 0);
    EXPECT_TRUE(castle.getContainer()->getChild("reduce_damage")->isVisible());
    EXPECT_EQ(frameOf(castle.getStockade()), 3);
}

TEST_F(CastleField, AStockadeNeverBoughtIsNotShownBrokenByTheFall)
{
    cCastle& castle = start(0);
    cSpell spell(castle);
    spell.bought = false;
    castle.takeDamage(150.0f);
    EXPECT_TRUE(castle.isDestroyed());
    EXPECT_EQ(frameOf(castle.getContainer()->getChild("castle")), 1);
    EXPECT_EQ(frameOf(castle.getStockade()), 0);
}

TEST_F(CastleField, EachFallWithTheSpellOffersAResurrectionThatTheOkAnswers)
{
    cCastle& castle = start(0);
    cSpell spell(castle);
    for (int fall = 1; fall <= 2; ++fall) {
        SCOPED_TRACE(fall);
        battle.game->setPaused(false);
        castle.takeDamage(150.0f);
        EXPECT_TRUE(castle.isResurrectionPending());
        EXPECT_FALSE(castle.isDestroyed());
        EXPECT_TRUE(g_gameState->isPaused());
        ASSERT_NE(castle.getResurrectionDialog(), nullptr);
        EXPECT_TRUE(dialogs.contains(castle.getResurrectionDialog()));
        // Another hit while the offer is open opens nothing more.
        castle.takeDamage(10.0f);
        EXPECT_TRUE(castle.getResurrectionDialog()->hasChild("ok"));
        castle.acceptResurrection();
        EXPECT_FALSE(dialogs.contains(castle.getResurrectionDialog()));
        EXPECT_EQ(spell.casts, fall);
        EXPECT_EQ(castle.getResurrectionDialog(), nullptr);
        EXPECT_FALSE(castle.isResurrectionPending());
        EXPECT_FLOAT_EQ(castle.getHealth(), 50.0f);
        EXPECT_EQ(frameOf(castle.getContainer()->getChild("castle")), 0);
        EXPECT_TRUE(castle.isInvulnerable());
        castle.update(3.5f);
        // Hits count again once the invulnerability is over.
        castle.takeDamage(40.0f);
        EXPECT_FLOAT_EQ(castle.getHealth(), 10.0f);
    }
}

TEST_F(CastleField, AnOfferNobodyAnswersLetsTheCastleFall)
{
    struct sCase {
        const char* name;
        int price;
        bool dialogFile;
        bool declined;
        bool tournament = false;
    };
    const std::vector<sCase> cases = {
        {"coins without a bank", 5, true, false},
        {"no dialog file", 0, false, false},
        {"cancelled", 0, true, true},
        // The tournament's offer cannot be read: the castle gives up.
        {"a tournament without its offer's file", 0, true, false, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle.files.writeData(cCastle::kFreeResurrectionPath,
                               c.dialogFile ? kDialog : std::string("<dialog/>"));
        cCastle& castle = start(0);
        cSpell spell(castle);
        spell.price = c.price;
        g_gameState->setTournamentBattle(c.tournament);
        battle.game->setPaused(false);
        castle.takeDamage(150.0f);
        // A second hit on the fallen castle opens nothing more, and without
        // an open offer the battle is not left paused.
        castle.takeDamage(150.0f);
        EXPECT_EQ(g_gameState->isPaused(), castle.isResurrectionPending());
        if (c.declined) {
            EXPECT_FALSE(castle.isDestroyed());
            castle.declineResurrection();
            EXPECT_FALSE(g_gameState->isPaused());
            // A later hit on the fallen castle offers nothing again.
            castle.takeDamage(10.0f);
            EXPECT_EQ(castle.getResurrectionDialog(), nullptr);
        }
        EXPECT_TRUE(castle.isDestroyed());
        EXPECT_EQ(castle.getResurrectionDialog(), nullptr);
        EXPECT_EQ(castle.getTournamentOffer(), nullptr);
        EXPECT_EQ(spell.casts, 0);
        EXPECT_FALSE(dialogs.hasVisibleDialog());
        EXPECT_EQ(battle.debugLinesWith(std::string(cTournamentResurectDialog::kFileName) +
                                        " cannot be read"),
                  c.tournament ? 1 : 0);
        g_gameState->setTournamentBattle(false);
        battle.stop();
    }
}

// A tournament offer that cannot be shown is told once by the castle, beside
// the loader's own line about a file it could not read or parse.
TEST_F(CastleField, AnUnreadableTournamentOfferIsLoggedOnceBesideTheLoader)
{
    struct sCase {
        const char* name;
        const char* file;
        int lines;
    };
    const std::vector<sCase> cases = {
        {"missing", nullptr, 2},
        {"not well-formed", "<dialog><button tag='cancel'>", 2},
        {"without a way to decline", "<dialog/>", 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file != nullptr)
            battle.files.writeData(cTournamentResurectDialog::kFileName, c.file);
        cCastle& castle = start(0);
        g_gameState->setTournamentBattle(true);
        const int before = battle.debugLinesWith(cTournamentResurectDialog::kFileName);
        const int givenUp = battle.debugLinesWith("the fallen castle gives up at once");
        const int parseErrors = battle.debugLinesWith("no element found");
        castle.takeDamage(150.0f);
        EXPECT_TRUE(castle.isDestroyed());
        EXPECT_EQ(battle.debugLinesWith(cTournamentResurectDialog::kFileName) - before, c.lines)
            << battle.trace.text();
        EXPECT_EQ(battle.debugLinesWith("the fallen castle gives up at once") - givenUp, 1);
        // The loader's reason is told by the loader alone.
        EXPECT_EQ(battle.debugLinesWith("no element found") - parseErrors,
                  c.file != nullptr && c.lines == 2 ? 1 : 0);
        g_gameState->setTournamentBattle(false);
        battle.stop();
    }
}

// The tournament's offer: 50 coins for a castle at 60, "ok" at (120, 110),
// "cancel" at (220, 110).
const char* const kTournamentOffer =
    "<dialog autocenter='0' resurect_healt='60' resurect_cost='50' time_for_kill_enemies='1'>"
    "<button tag='ok'><button><out texture='ui/a.png' position='100 100' rect='0 0 40 20'/>"
    "</button><caption/></button>"
    "<button tag='cancel'><button><out texture='ui/a.png' position='200 100' rect='0 0 40 20'/>"
    "</button></button></dialog>";

// In a tournament the fall waits, down but not lost, for the tournament's
// offer: paid, the castle stands again with the bought health, protected and
// under the meteor rain, and the next fall asks again; declined, it gives up
// and the battle is lost.
TEST_F(CastleField, ATournamentFallWaitsForItsOfferAndTheAnswerDecides)
{
    battle.files.writeData(cTournamentResurectDialog::kFileName, kTournamentOffer);
    cCastle& castle = start(0);
    g_gameState->setTournamentBattle(true);
    g_gameState->setCoins(70);
    widgetTest::cPointer pointer;
    const auto click = [&](float x, float y) {
        for (int i = 0; i < 5; ++i)
            dialogs.update(0.02f);
        pointer.press(x, y);
        dialogs.update(0.02f);
        pointer.release();
        dialogs.update(0.02f);
    };

    castle.takeDamage(150.0f);
    cTournamentResurectDialog* offer = castle.getTournamentOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(dialogs.contains(offer));
    EXPECT_FALSE(castle.isDestroyed());
    EXPECT_LE(castle.getHealth(), 0.0f);
    EXPECT_EQ(frameOf(castle.getContainer()->getChild("castle")), 1);
    // Hits on the fallen castle open nothing more.
    castle.takeDamage(10.0f);
    EXPECT_EQ(castle.getTournamentOffer(), offer);

    click(120.0f, 110.0f);
    EXPECT_EQ(g_gameState->getCoins(), 20);
    EXPECT_FLOAT_EQ(castle.getHealth(), 60.0f);
    EXPECT_TRUE(castle.isProtected());
    EXPECT_FALSE(castle.isDestroyed());
    EXPECT_EQ(frameOf(castle.getContainer()->getChild("castle")), 0);
    EXPECT_TRUE(battle.trace.has("castle", "meteor rain 2"));
    for (int i = 0; i < 100; ++i)
        dialogs.update(0.02f);
    EXPECT_FALSE(dialogs.hasVisibleDialog());
    // Protected, a hit costs nothing; once the protection is over it counts.
    castle.takeDamage(30.0f);
    EXPECT_FLOAT_EQ(castle.getHealth(), 60.0f);
    castle.update(5.0f);
    castle.takeDamage(100.0f);
    offer = castle.getTournamentOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(dialogs.contains(offer));
    // Too few coins and no bank: "ok" changes nothing.
    click(120.0f, 110.0f);
    EXPECT_EQ(g_gameState->getCoins(), 20);
    EXPECT_FALSE(castle.isDestroyed());
    click(220.0f, 110.0f);
    EXPECT_TRUE(castle.isDestroyed());
    EXPECT_LE(castle.getHealth(), 0.0f);
    EXPECT_EQ(g_gameState->getCoins(), 20);
    g_gameState->setTournamentBattle(false);
}

TEST_F(CastleField, APaidResurrectionTakesTheCoinsAndIsSavedAtOnce)
{
    cCastle& castle = start(0);
    cSpell spell(castle);
    g_gameState->setCoins(12);
    g_gameState->SaveGame();
    castle.takeDamage(150.0f);
    const std::string before = profileBytes();
    ASSERT_FALSE(before.empty());
    EXPECT_FALSE(castle.buyResurrection(13));
    EXPECT_EQ(spell.casts, 0);
    EXPECT_TRUE(castle.buyResurrection(10));
    EXPECT_EQ(spell.casts, 1);
    EXPECT_EQ(spell.boughtInBattle, 1);
    EXPECT_EQ(g_gameState->getCoins(), 2);
    EXPECT_FLOAT_EQ(castle.getHealth(), 50.0f);
    // The profile on disk changed with the purchase, before anything else
    // could save it.
    EXPECT_NE(profileBytes(), before);
}

TEST_F(CastleField, RepairShowsItsWidgetAndWholePointsAtItsTick)
{
    cCastle& castle = start(0);
    castle.takeDamage(50.0f);
    guiObject* healing = castle.getContainer()->getChild("castle_healing_5sec");
    healing->setVisible(false);
    castle.startRepair(0.0f, 5.0f);
    EXPECT_FALSE(healing->isVisible());
    castle.startRepair(0.01f, 5.0f);
    EXPECT_TRUE(healing->isVisible());
    // One point a second, shown in whole points.
    for (int i = 0; i < 5; ++i)
        castle.update(0.1f);
    EXPECT_NEAR(castle.getHealth(), 50.5f, 1e-3f);
    EXPECT_EQ(textsOf(castle.getRepairTexts()), 0u);
    for (int i = 0; i < 7; ++i)
        castle.update(0.1f);
    EXPECT_NEAR(castle.getHealth(), 51.2f, 1e-3f);
    ASSERT_EQ(textsOf(castle.getRepairTexts()), 1u);
    EXPECT_EQ(castle.getRepairTexts()->getTexts()[0].text, u"1");
    // The repair ends after its seconds.
    for (int i = 0; i < 60; ++i)
        castle.update(0.1f);
    EXPECT_NEAR(castle.getHealth(), 55.0f, 0.11f);
}

TEST_F(CastleField, ABrokenStockadeComesBackBrokenFromTheSave)
{
    cCastle& castle = start(2);
    castle.takeDamage(15.0f);
    sSavedCastle saved;
    castle.saveState(saved);
    EXPECT_EQ(saved.stockadePoints, 5);
    castle.takeDamage(15.0f);
    castle.saveState(saved);
    EXPECT_EQ(saved.stockadePoints, -10);

    // Standing, the stockade shows its bought level; broken, its last frame.
    battle.restartBattle();
    cCastle& again = *battle.game->getWorld()->getCastle();
    EXPECT_EQ(frameOf(again.getStockade()), 2);
    again.loadState(saved);
    EXPECT_EQ(frameOf(again.getStockade()), 3);
    again.takeDamage(10.0f);
    EXPECT_FLOAT_EQ(again.getHealth(), 90.0f);
    // A save claiming more points than the stockade holds is held to them.
    saved.stockadePoints = 1000;
    again.loadState(saved);
    EXPECT_EQ(again.getStockade()->getPoints(), 20);
}

// The player may leave a battle at a saved wave, buy in the shop and resume.
TEST_F(CastleField, AStockadeBoughtAfterTheSaveStartsWholeAndABrokenOneStaysBroken)
{
    struct sCase {
        const char* name;
        int savedLevel;    // bought when the battle was saved
        float savedDamage; // the stockade's hits before the save
        int resumedLevel;  // bought when it resumes
        int points;        // the resumed stockade's points
        int frame;         // its picture: 0 none, the level, 3 broken
    };
    const sCase cases[] = {
        {"bought after the save", 0, 0.0f, 1, 3, 1}, {"upgraded after the save", 1, 1.0f, 2, 2, 2},
        {"broken at exactly 0", 1, 3.0f, 2, -1, 3},  {"broken below 0", 2, 30.0f, 2, -10, 3},
        {"never bought", 0, 0.0f, 0, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cCastle& castle = start(c.savedLevel);
        if (c.savedDamage > 0.0f)
            castle.takeDamage(c.savedDamage);
        sSavedCastle saved;
        castle.saveState(saved);

        cCastle& resumed = restartWith(c.resumedLevel);
        resumed.loadState(saved);
        EXPECT_EQ(resumed.getStockade()->getPoints(), c.points);
        EXPECT_EQ(frameOf(resumed.getStockade()), c.frame);
        // A whole stockade takes the next hit; a broken one lets it through.
        resumed.takeDamage(1.0f);
        EXPECT_FLOAT_EQ(resumed.getHealth(), c.points > 0 ? 100.0f : 99.0f);
        battle.stop();
    }
}

TEST_F(CastleField, TheTorchShowsFlamesByHealth)
{
    battle.start();
    // The forest's castle is no torch.
    EXPECT_EQ(dynamic_cast<cTorch*>(createCastle().get()), nullptr);
    auto torch = std::make_unique<cTorch>();
    torch->load(0.0f, 0.0f);
    const std::vector<std::pair<float, int>> cases = {
        {100.0f, 3}, {66.0f, 3}, {65.0f, 2}, {33.0f, 2}, {32.0f, 1}, {0.5f, 1}, {0.0f, 0}};
    for (const auto& [health, flames] : cases) {
        torch->setHealth(health);
        EXPECT_EQ(torch->getFlameCount(), flames) << health;
    }
}

} // namespace

TEST_F(CastleField, AResumedBattleGetsItsCastleBack)
{
    cCastle& castle = start(2);
    castle.takeDamage(15.0f);
    castle.takeDamage(5.0f);
    ASSERT_EQ(castle.getStockade()->getPoints(), 0) << "broken";
    castle.takeDamage(40.0f);
    castle.resurrect(0.0f, 5.0f);
    ASSERT_TRUE(writeBattleSave());

    // The player comes back to the mission: the save is resumed.
    battle.restartBattle();
    const cCastle& resumed = *battle.game->getWorld()->getCastle();
    EXPECT_FLOAT_EQ(resumed.getHealth(), 60.0f);
    EXPECT_TRUE(resumed.isInvulnerable());
    EXPECT_LE(resumed.getStockade()->getPoints(), 0) << "still broken";
    EXPECT_EQ(frameOf(resumed.getStockade()), 3);
}
