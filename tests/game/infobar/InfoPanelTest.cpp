// The info panel: its layout by mode, the castle's health and the three-star
// result bar, the wave text and the pulse of a counter.
#include "game/infobar/InfoPanel.h"

#include "support/game/BattleTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "effects/Glow.h"
#include "game/castle/Castle.h"
#include "system/GameState.h"
#include "ui/AnimatedText.h"
#include "ui/guiButton.h"
#include "ui/guiProgressBar.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string panelText(const std::string& starPositions)
{
    return "<info_panel main_offset='0 0' in_game_offset='0 4'>"
           "<text_animated tag='coins'/><text_animated tag='stars'/>"
           "<text_animated tag='game_money'/>"
           "<button tag='add_coins'><button><out rect='0 0 8 8'/></button></button>"
           "<button tag='add_stars'><button><out rect='0 0 8 8'/></button></button>"
           "<button tag='add_game_money'><button><out rect='0 0 8 8'/></button></button>"
           "<text tag='lives'/><text tag='waves'/><image tag='waves_icon' rect='0 0 8 8'/>"
           "<progress tag='level_score' size='100 10'><image tag='progress' rect='0 0 100 10'/>"
           "</progress>"
           "<image tag='avatar' rect='0 0 8 8'/><image tag='big_heart' rect='0 0 8 8'/>"
           "<image tag='heart_beat' rect='0 0 8 8'/><image tag='magic_img' rect='0 0 8 8'/>"
           "<image tag='empty_stars' rect='0 0 8 8'/><image tag='cheats' rect='0 0 8 8'/>"
           "<image tag='stars_back' rect='0 0 8 8'/><image tag='coins_back' rect='0 0 8 8'/>"
           "<image tag='coins_img' rect='0 0 8 8'/><image tag='game_money_icon' rect='0 0 8 8'/>"
           "<button tag='options'><button><out rect='0 0 8 8'/></button></button>"
           "<health_settings><stars_positions>" +
           starPositions +
           "</stars_positions><count_health_for_heart_beat count='30'/></health_settings>"
           "<stars_and_coins_pulse><glow text_glow_color='1 0.5 0' but_glow_color='0 1'/>"
           "</stars_and_coins_pulse></info_panel>";
}

const std::string kThreeStars = "<s value='10 20'/><s value='30 20'/><s value='50 20'/>";

class InfoPanelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Registration comes first, before make() turns any layout into widgets.
        registerGuiWidgets();
        world.start();
        castle.load(500.0f, 300.0f);
    }
    void TearDown() override { world.stop(); }

    // Parses the layout and builds the panel from it. The parsed document is freed when make
    // returns, so everything these tests check must have been read in the constructor.
    std::unique_ptr<cInfoPanel> make(const std::string& stars = kThreeStars)
    {
        auto document = xmltest::parseText(panelText(stars));
        return std::make_unique<cInfoPanel>(document.get());
    }
    // A missing child counts as hidden, so a widget the layout lacks and one the panel hid read
    // the same here.
    static bool visible(cInfoPanel& panel, const char* name)
    {
        guiObject* widget = panel.getChild(name);
        return widget != nullptr && widget->isVisible();
    }
    // Precondition: the layout has a level_score progress bar, as panelText always gives. The cast
    // result is used without a null check.
    static int bar(cInfoPanel& panel)
    {
        return dynamic_cast<guiProgressBar*>(panel.getChild("level_score"))->getProgress();
    }
    // Precondition: the named child is a guiText, which holds for lives and waves in panelText.
    static std::u16string text(cInfoPanel& panel, const char* name)
    {
        return dynamic_cast<guiText*>(panel.getChild(name))->getText();
    }

    battletest::cBattleWorld world;
    cCastle castle;
};

} // namespace

TEST_F(InfoPanelTest, LayoutFollowsTheMode)
{
    auto panel = make();
    cInfoPanelLogic& logic = *panel->getLogic();
    // Cheats start hidden before any mode is set.
    EXPECT_FALSE(visible(*panel, "cheats"));
    // The world map: both balances, each with its icon and box, whatever
    // dialog (the shop) comes and goes; no battle money and no stray coin.
    const char* const balances[] = {"stars", "stars_back", "magic_img",
                                    "coins", "coins_back", "coins_img"};
    logic.onModeChanged(2);
    for (const char* name : balances)
        EXPECT_TRUE(visible(*panel, name)) << name;
    for (const char* name : {"options"})
        EXPECT_TRUE(visible(*panel, name)) << name;
    // On the map the battle-only widgets and the add_coins button stay off, though options shows.
    for (const char* name : {"game_money", "game_money_icon", "lives", "big_heart", "level_score",
                             "empty_stars", "add_coins", "avatar", "heart_beat"})
        EXPECT_FALSE(visible(*panel, name)) << name;
    // Hiding the buttons and the stars panel on the map must still leave all six balance widgets
    // up, as the next loop checks.
    logic.showButtons(false);
    logic.handleCommand("hide_stars_panel");
    for (const char* name : balances)
        EXPECT_TRUE(visible(*panel, name)) << name;

    // Mode 3 is a battle, and the battle widgets replace the two balances.
    logic.onModeChanged(3);
    EXPECT_TRUE(logic.isInBattle());
    for (const char* name : {"game_money", "add_game_money", "lives", "big_heart", "level_score",
                             "empty_stars", "options"})
        EXPECT_TRUE(visible(*panel, name)) << name;
    EXPECT_TRUE(visible(*panel, "game_money_icon"));
    for (const char* name : balances)
        EXPECT_FALSE(visible(*panel, name)) << name;
    // In battle the in_game_offset of 0 4 applies, so the lives text sits 4 down.
    EXPECT_FLOAT_EQ(panel->getChild("lives")->getOffset().y, 4.0f);

    // A tournament battle drops the result bar and its empty stars once the mode is refreshed. The
    // flag lives in the global game state, so it is cleared again for later tests.
    g_gameState->setTournamentBattle(true);
    logic.refreshForMode();
    EXPECT_FALSE(visible(*panel, "level_score"));
    EXPECT_FALSE(visible(*panel, "empty_stars"));
    g_gameState->setTournamentBattle(false);

    // The wave counter's icon comes and goes with the counter.
    logic.handleCommand("hide_lives_heart_waves");
    EXPECT_FALSE(visible(*panel, "lives"));
    EXPECT_FALSE(visible(*panel, "waves_icon"));
    logic.handleCommand("show_lives_heart_waves");
    EXPECT_TRUE(visible(*panel, "lives"));
    EXPECT_TRUE(visible(*panel, "waves_icon"));
    // Still in battle, the stars counter can be brought back on command.
    logic.handleCommand("show_stars_panel");
    EXPECT_TRUE(visible(*panel, "stars"));
    logic.handleCommand("hide_options");
    EXPECT_FALSE(visible(*panel, "options"));
}

TEST_F(InfoPanelTest, ResultBarLosesAStarWhereItStood)
{
    // One health step: the damage dealt, the lives text expected, the result level, the bar
    // percent and where the lost star stood. A zero point means no star point was set.
    struct sStep {
        float damage;
        const char16_t* lives;
        int level;
        int bar;
        Engine::cVector2 point;
    };
    // Health 100, then 94, 50, 0: three stars lost one after the other.
    const sStep steps[] = {
        {0.0f, u"100 / 100", 6, 100, {}},
        {6.0f, u"94 / 100", 5, 66, {30, 20}},
        {44.0f, u"50 / 100", 4, 33, {50, 20}},
        {50.0f, u"0 / 100", 2, 0, {10, 20}},
    };
    auto panel = make();
    cInfoPanelLogic& logic = *panel->getLogic();
    logic.onModeChanged(3);
    // Trace: at 100 the level stays 6 and the bar is full. At 94 it drops to 5 and 66, with the
    // star at the second position (x 30). At 50 it gives 4 and 33, at the third position (x 50).
    // At 0 it gives 2 and an empty bar, at the first position (x 10).
    for (const sStep& s : steps) {
        castle.takeDamage(s.damage);
        logic.updateLives(&castle);
        EXPECT_EQ(text(*panel, "lives"), s.lives);
        EXPECT_EQ(logic.getLastResultLevel(), s.level) << s.level;
        EXPECT_EQ(bar(*panel), s.bar) << s.level;
        EXPECT_FLOAT_EQ(logic.getLastStarPoint().x, s.point.x) << s.level;
    }
    // Two stars at once (6 to 4) move the bar without an effect.
    castle.load(500.0f, 300.0f);
    // After the reload, refreshForMode and a full-health update start the result over at level 6.
    logic.refreshForMode();
    logic.updateLives(&castle);
    // 60 damage takes health from 100 to 40, skipping level 5 straight to 4. The bar shows 33, but
    // no star point is set and x reads 0.
    castle.takeDamage(60.0f);
    logic.updateLives(&castle);
    EXPECT_EQ(bar(*panel), 33);
    EXPECT_FLOAT_EQ(logic.getLastStarPoint().x, 0.0f);
    EXPECT_TRUE(visible(*panel, "heart_beat") == false) << "40 is above the heart beat's 30";
    // 15 more leave 25, below the count of 30 in the layout, so the heart beat appears.
    castle.takeDamage(15.0f);
    logic.updateLives(&castle);
    EXPECT_TRUE(visible(*panel, "heart_beat"));
}

TEST_F(InfoPanelTest, FewerThanThreeStarPositionsShowNoEffect)
{
    // An empty position list and a single position; neither gives the three the lost-star effect
    // needs.
    for (const std::string& stars : {std::string(), std::string("<s value='10 20'/>")}) {
        auto panel = make(stars);
        cInfoPanelLogic& logic = *panel->getLogic();
        logic.onModeChanged(3);
        logic.updateLives(&castle);
        // The fixture's castle is shared by both runs, so it is reloaded to full before the 100
        // damage.
        castle.load(500.0f, 300.0f);
        for (float damage : {6.0f, 44.0f, 50.0f}) {
            castle.takeDamage(damage);
            logic.updateLives(&castle);
        }
        EXPECT_EQ(bar(*panel), 0);
        // With no positions the point stays at 0. With one position, x reads that position's 10.
        EXPECT_FLOAT_EQ(logic.getLastStarPoint().x, stars.empty() ? 0.0f : 10.0f);
    }
}

TEST_F(InfoPanelTest, UnchangedNumbersAreNotWrittenAgain)
{
    auto panel = make();
    cInfoPanelLogic& logic = *panel->getLogic();
    logic.onModeChanged(3);
    castle.takeDamage(20.0f);
    logic.updateLives(&castle);
    // Waves 2 of 5.
    logic.setWaveText(2, 5);
    ASSERT_EQ(text(*panel, "lives"), u"80 / 100");
    // Marks the texts: a frame that wrote them again would put them back.
    dynamic_cast<guiText*>(panel->getChild("lives"))->setText(u"mark");
    dynamic_cast<guiText*>(panel->getChild("waves"))->setText(u"mark");
    // Three frames with the same health and waves must leave both marks in place.
    for (int frame = 0; frame < 3; ++frame) {
        logic.updateLives(&castle);
        logic.setWaveText(2, 5);
    }
    EXPECT_EQ(text(*panel, "lives"), u"mark");
    EXPECT_EQ(text(*panel, "waves"), u"mark");
    // One more damage and a new wave are real changes, so both texts are written: 79 / 100 and
    // 3/5.
    castle.takeDamage(1.0f);
    logic.updateLives(&castle);
    logic.setWaveText(3, 5);
    EXPECT_EQ(text(*panel, "lives"), u"79 / 100");
    EXPECT_EQ(text(*panel, "waves"), u"3/5");
}

TEST_F(InfoPanelTest, WaveTextAndTournament)
{
    auto panel = make();
    cInfoPanelLogic& logic = *panel->getLogic();
    // Outside a tournament the text is wave/total, here 3/10. A tournament battle shows the wave
    // alone, and the global flag is put back at the end.
    logic.setWaveText(3, 10);
    EXPECT_EQ(text(*panel, "waves"), u"3/10");
    g_gameState->setTournamentBattle(true);
    logic.setWaveText(3, 10);
    EXPECT_EQ(text(*panel, "waves"), u"3");
    g_gameState->setTournamentBattle(false);
}

TEST_F(InfoPanelTest, PulseMakesACounterAndItsButtonGlowForAWhile)
{
    // kind is the number startPulse takes; text and button are the counter and the add button it
    // should light.
    struct sCase {
        int kind;
        const char* text;
        const char* button;
    };
    const sCase cases[] = {
        {1, "coins", "add_coins"}, {2, "stars", "add_stars"}, {7, "game_money", "add_game_money"}};
    for (const sCase& c : cases) {
        auto panel = make();
        cInfoPanelLogic& logic = *panel->getLogic();
        // Starting a pulse records the counter and its button. The glow is on after the first
        // update.
        logic.startPulse(c.kind);
        EXPECT_EQ(logic.getPulse().text, panel->getChild(c.text)) << c.kind;
        auto* button = dynamic_cast<guiButton*>(panel->getChild(c.button));
        ASSERT_EQ(logic.getPulse().button, button) << c.kind;
        logic.update(0.1f);
        EXPECT_TRUE(button->getGlow()->isEnabled()) << c.kind;
        // The button's colour list has two numbers: its glow keeps its colour.
        for (int i = 0; i < 14; ++i)
            logic.update(0.1f);
        // After 1.5 s in all the glow is off and the pulse has let go of both widgets.
        EXPECT_FALSE(button->getGlow()->isEnabled()) << c.kind;
        EXPECT_EQ(logic.getPulse().text, nullptr);
        EXPECT_EQ(logic.getPulse().button, nullptr);
    }
}

// The bank exists only where a platform provides it: the panel's balance
// buttons name its pages to whoever opens it, and nothing else does.
TEST_F(InfoPanelTest, TheBalanceButtonsNameTheirBankPages)
{
    auto panel = make();
    cInfoPanelLogic& logic = *panel->getLogic();
    std::vector<std::string> pages;
    // The opener receives each page name. Commands that name no page, unknown ones included, must
    // not call it, so the list holds exactly four pages in command order.
    logic.setBankOpener([&pages](const char* page) { pages.emplace_back(page); });
    for (const char* command : {"add_stars", "add_coins", "add_game_money", "add_health",
                                "show_stars_panel", "cheats", "unknown"})
        logic.handleCommand(command);
    EXPECT_EQ(pages, (std::vector<std::string>{"conversion_page", "buy_page", "buy_money_page",
                                               "buy_healths_page"}));
}

TEST_F(InfoPanelTest, WithoutItsLayoutThePanelStillAnswers)
{
    // A null layout: every call below must still return with no widgets to act on. The logic keeps
    // its own state: the mode that was set and an empty star list.
    cInfoPanel panel(nullptr);
    cInfoPanelLogic& logic = *panel.getLogic();
    logic.onModeChanged(3);
    logic.setWaveText(1, 2);
    logic.startPulse(1);
    logic.updateLives(&castle);
    logic.update(0.1f);
    for (const char* command : {"add_coins", "options", "shop_btn", "cheats", "unknown"})
        logic.handleCommand(command);
    EXPECT_EQ(logic.getMode(), 3);
    EXPECT_TRUE(logic.getStarPositions().empty());
}
