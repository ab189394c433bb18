// The timed promotions and their manager: the first-payment bonus, effective
// defence and the gold mine by their counters and countdowns, the actions
// file's reading with its bad entries, the catalogue's bonus while an action
// runs, and countdowns that survive a 30-day gap between two runs.
#include "support/shop/ActionsTestSupport.h"

#include "shop/ActionEvent.h"

#include <cmath>

namespace
{

using actionsTest::dayMs;

// Start delay between 3600 and 7200 seconds, no first start before level 5, and a 20 percent bonus
// that runs for 600 seconds.
const char* const goldMineSettings =
    "<gold_mine><condition min_start_delay='3600' max_start_delay='7200'"
    " first_start_after_level='5'/><action percent='20' time='600'/></gold_mine>";
const char* const firstPaymentSettings = "<bonusaction><action percent='50'/></bonusaction>";
// The defence starts at 3 repeated defeats, and at most once per 60-second period.
const char* const defenceSettings =
    "<effective_defence><condition repeat_mission_count='3' period='60'/>"
    "<action bonus_money_multiplier='1.5'/></effective_defence>";

// Counts what the action listeners hear.
class cActionEventCounter : public Social::iSocialListener<cActionEvent>
{
  public:
    // States in the order heard. The first-payment test expects 0 on a start and 1 on a stop.
    std::vector<int> states;
    void onEvent(const cActionEvent& event) override { states.push_back(event.getState()); }
};

} // namespace

using ActionsManager = actionsTest::cActionsWorld;

TEST_F(ActionsManager, FirstPaymentStartsOnlyWhileTheTwoPurchaseCountersAgree)
{
    struct sCase {
        int happyHoursPurchases;
        int purchases;
        bool starts;
    };
    // Counters that differ block the start. Equal counters start it, including both at zero.
    for (const sCase c : {sCase{1, 2, false}, sCase{3, 3, true}, sCase{0, 0, true}}) {
        setInt("count_happy_hours_purchases", c.happyHoursPurchases);
        setInt("purchase_count", c.purchases);
        // A new action for each case, so each start sees only that case's counters.
        cBonusAction action;
        action.start();
        EXPECT_EQ(action.isActive(), c.starts) << c.happyHoursPurchases << " " << c.purchases;
    }
}

TEST_F(ActionsManager, FirstPaymentUpdatesStartAndStopItInTurn)
{
    cActionEventCounter heard;
    cBonusAction action;
    // Taken before the update, so the difference counts only the start's own save.
    const int before = saves();
    action.update();
    EXPECT_TRUE(action.isActive());
    EXPECT_EQ(saves(), before + 1) << "each start saves";
    EXPECT_EQ(getInt("is_active_bonus_action"), 1);
    // The second update stops the running bonus even though the counters have not changed.
    action.update();
    EXPECT_FALSE(action.isActive());
    EXPECT_EQ(heard.states, (std::vector<int>{0, 1}));
    // The start is logged to analytics once, and the stop adds no second start line.
    EXPECT_EQ(count("analytics", "start_game_action action_id=bonus_first_payment"), 1u);
    // A player who paid gets no first-payment bonus.
    setInt("purchase_count", 1);
    action.update();
    EXPECT_FALSE(action.isActive());
}

TEST_F(ActionsManager, EffectiveDefenceStartsAtExactlyTheRepeatCountOnceItsPeriodPassed)
{
    for (int defeats : {2, 3, 4}) {
        // A fresh manager for each count, so one run's period cannot hold back the next.
        cActionsManager& manager = makeManager(defenceSettings);
        auto* defence = static_cast<cEffectiveDefenseAction*>(manager.getAction(0));
        ASSERT_NE(defence, nullptr);
        setInt("continuos_defeat_count", defeats);
        manager.updateActions();
        // 2 and 4 both fail to start it: the count must equal the repeat count, not merely reach
        // it.
        EXPECT_EQ(defence->isActive(), defeats == 3) << defeats;
        // A running offer ends at the next update, whatever the counters;
        // the period then holds the next one back.
        manager.updateActions();
        EXPECT_FALSE(defence->isActive()) << defeats;
        if (defeats == 3) {
            // 30 s after the stop is still inside the 60 s period; the next 31 s brings the total
            // to 61 s, past it.
            advanceMs(30'000);
            manager.updateActions();
            EXPECT_FALSE(defence->isActive()) << "within the period";
            advanceMs(31'000);
            manager.updateActions();
            EXPECT_TRUE(defence->isActive()) << "the period has passed";
            // No multiplier in a tournament battle.
            g_gameState->setTournamentBattle(true);
            EXPECT_FALSE(defence->isActive());
            g_gameState->setTournamentBattle(false);
        }
    }
}

TEST_F(ActionsManager, TheGoldMineWaitsForItsFirstStartLevel)
{
    cActionsManager& manager = makeManager(goldMineSettings);
    cBonusActionBase* mine = manager.getAction(kGoldMineAction);
    ASSERT_NE(mine, nullptr);
    // A finished-mission count of 4 is below first_start_after_level 5.
    setInt("finish_missions_count", 4);
    manager.updateActions();
    EXPECT_FALSE(mine->isActive());
    // Waiting for the first start is a separate state from resting between runs.
    EXPECT_TRUE(static_cast<cGoldMineAction*>(mine)->isWaitingForFirstStart());
    setInt("finish_missions_count", 5);
    manager.updateActions();
    EXPECT_TRUE(mine->isActive());
}

// With a manual clock and a seed: the gold mine waits, starts after the
// fifth finished mission, runs its time, stops, and starts again after a
// drawn delay; the first-payment bonus gives way while it runs.
TEST_F(ActionsManager, TheGoldMineRunsItsTimeThenRestsADrawnDelay)
{
    cActionsManager& manager = makeManager(std::string(firstPaymentSettings) + goldMineSettings);
    cBonusActionBase* mine = manager.getAction(kGoldMineAction);
    cBonusActionBase* bonus = manager.getAction(kFirstPaymentAction);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(bonus, nullptr);
    // The bonus is already running after makeManager, before any update.
    EXPECT_TRUE(bonus->isActive()) << "configured, it starts";
    // The check comes before each update, so the mine is seen inactive through counts 1 to 4 and
    // starts on the fifth update.
    for (int finished = 1; finished <= 5; ++finished) {
        EXPECT_FALSE(mine->isActive()) << finished;
        setInt("finish_missions_count", finished);
        manager.updateActions();
    }
    EXPECT_TRUE(mine->isActive());
    EXPECT_FALSE(bonus->isActive()) << "the gold mine takes precedence";
    // With no catalogue, the percents below come from the manager alone.
    ASSERT_TRUE(g_purchaseCatalog == nullptr);
    EXPECT_EQ(manager.getActivePercent(iPurchasePromotions::kGoldMine), 20.0f);
    // While the gold mine runs, only its percent is reported; the first-payment percent is empty.
    EXPECT_EQ(manager.getActivePercent(iPurchasePromotions::kFirstPayment), std::nullopt);

    // 599 s is inside the 600 s time; 2 s more makes 601 s, past it.
    advanceMs(599'000);
    manager.updateActions();
    EXPECT_TRUE(mine->isActive()) << "its time is 600 s";
    advanceMs(2'000);
    manager.updateActions();
    EXPECT_FALSE(mine->isActive());
    EXPECT_TRUE(bonus->isActive()) << "restarted when the gold mine stops";
    // The -1 default shows the flag was written as 0, not merely left absent.
    EXPECT_EQ(getInt("is_active_gold_mine_action", -1), 0);
    const float delay = mine->getCountDown().getTimeLeft();
    // Rest begins at the stop and about a second has passed since then, so the lower bound is 3600
    // minus 1.
    EXPECT_GE(delay, 3600.0f - 1.0f);
    EXPECT_LE(delay, 7200.0f);

    // Stop 5 s short of the drawn delay, then move 6 s on, which puts the clock 1 s past it.
    advanceMs(static_cast<int64_t>(delay * 1000.0f) - 5'000);
    manager.updateActions();
    EXPECT_FALSE(mine->isActive()) << "still resting";
    advanceMs(6'000);
    manager.updateActions();
    EXPECT_TRUE(mine->isActive()) << "the drawn delay is over";
}

TEST_F(ActionsManager, TheCatalogueGivesTheRunningActionsBonus)
{
    // 20 percent of the 1250 coins gives the bonus of 250 checked below.
    makeCatalog("<p purchase_key='coins' default_price='1' currency='coins' amount='1250'/>");
    cActionsManager& manager = makeManager(goldMineSettings);
    g_purchaseCatalog->setPromotions(&manager);
    EXPECT_EQ(g_purchaseCatalog->getProductWithBonus("coins").m_bonus, 0);
    setInt("finish_missions_count", 5);
    manager.updateActions();
    EXPECT_EQ(g_purchaseCatalog->getProductWithBonus("coins").m_bonus, 250);
    // The catalogue is unlinked before the fixture drops the manager.
    g_purchaseCatalog->setPromotions(nullptr);
}

// Countdowns far longer than the 24.8 days a 32-bit millisecond clock
// holds, across a 30-day gap between two runs.
TEST_F(ActionsManager, EveryCountdownSurvivesAThirtyDayGapBetweenTwoRuns)
{
    // 3456000 s is 40 days and 3888000 s is 45 days. Equal min and max make the rest exact. A
    // repeat count of 0 lets the defence start on the first update, and the happy hours are tied
    // to mission m1.
    const std::string settings =
        "<gold_mine><condition min_start_delay='3456000' max_start_delay='3456000'"
        " first_start_after_level='0'/><action percent='20' time='3888000'/></gold_mine>"
        "<effective_defence><condition repeat_mission_count='0' "
        "period='3888000'/></effective_defence>"
        "<happy_hours><condition missions='m1'/>"
        "<action percent='50' time='3888000' purchase_key='coins'/></happy_hours>";
    cActionsManager* manager = &makeManager(settings);
    // The current mission and its state are set before the first update, which the happy hours'
    // condition reads.
    g_gameState->setMissionName("m1");
    setInt("mission_m1_state", 4);
    manager->updateActions();
    // The running effective defence is stopped at once and keeps its period.
    manager->updateActions();
    // Saved after the stop, so the profile that the restart reads holds the running period.
    manager->getAction(kEffectiveDefenceAction)->save();
    for (int kind : {kGoldMineAction, kHappyHoursAction})
        ASSERT_TRUE(manager->getAction(kind)->isActive()) << kind;

    // 45 days long each; 30 days later, 15 days are left.
    restartAfter(30 * dayMs, settings);
    // restartAfter replaces the manager, so the old pointer is stale.
    manager = m_manager.get();
    for (int kind : {kGoldMineAction, kHappyHoursAction, kEffectiveDefenceAction}) {
        const float left = manager->getAction(kind)->getCountDown().getTimeLeft();
        // 45 - 30 = 15 days = 1,296,000 s, within 2 s.
        EXPECT_NEAR(left, 15.0f * 86400.0f, 2.0f) << kind;
    }
    manager->updateActions();
    EXPECT_TRUE(manager->getAction(kGoldMineAction)->isActive());
    EXPECT_TRUE(manager->getAction(kHappyHoursAction)->isActive());
    // The defence stays off because its period still has 15 days to run.
    EXPECT_FALSE(manager->getAction(kEffectiveDefenceAction)->isActive());

    // They end 15 days later; the gold mine then rests 40 days.
    advanceMs(15 * dayMs + 1'000);
    // 15 days plus 1 s ends both runs and the defence's period, so the defence starts again.
    manager->updateActions();
    EXPECT_FALSE(manager->getAction(kGoldMineAction)->isActive());
    EXPECT_FALSE(manager->getAction(kHappyHoursAction)->isActive());
    EXPECT_TRUE(manager->getAction(kEffectiveDefenceAction)->isActive());
    restartAfter(30 * dayMs, settings);
    m_manager->updateActions();
    // 30 of the 40 days of rest have passed.
    EXPECT_FALSE(m_manager->getAction(kGoldMineAction)->isActive()) << "10 days of rest are left";
    EXPECT_NEAR(m_manager->getAction(kGoldMineAction)->getCountDown().getTimeLeft(),
                10.0f * 86400.0f, 2.0f);
    // 11 more days pass the remaining 10.
    restartAfter(11 * dayMs, settings);
    m_manager->updateActions();
    EXPECT_TRUE(m_manager->getAction(kGoldMineAction)->isActive());
}

TEST_F(ActionsManager, BadEntriesOfTheFileAreLeftOutWithOneLineEach)
{
    struct sCase {
        const char* settings;
        int kindLeft;
        const char* line;
    };
    // kindLeft -1 marks a name with no kind, which getAction cannot be asked about. The bad values
    // cover negative, overflowing, nan, inf, trailing text, missing and empty numbers.
    const sCase cases[] = {
        {"<gold_rush><action percent='5'/></gold_rush>", -1,
         "(WW) actions/actions.xml: unknown action 'gold_rush' left out"},
        {"<gold_mine><action percent='-5'/></gold_mine>", kGoldMineAction,
         "(WW) actions/actions.xml: bad number \"percent\" 'gold_mine' left out"},
        {"<gold_mine><action percent='5' time='1e99'/></gold_mine>", kGoldMineAction,
         "(WW) actions/actions.xml: bad number \"time\" 'gold_mine' left out"},
        {"<gold_mine><condition min_start_delay='nan'/></gold_mine>", kGoldMineAction,
         "(WW) actions/actions.xml: bad number \"min_start_delay\" 'gold_mine' left out"},
        {"<bonusaction><action percent='inf'/></bonusaction>", kFirstPaymentAction,
         "(WW) actions/actions.xml: bad number \"percent\" 'bonusaction' left out"},
        {"<effective_defence><condition repeat_mission_count='-1'/></effective_defence>",
         kEffectiveDefenceAction,
         "(WW) actions/actions.xml: bad number \"repeat_mission_count\" 'effective_defence' left "
         "out"},
        {"<happy_hours><action time='-3'/></happy_hours>", kHappyHoursAction,
         "(WW) actions/actions.xml: bad number \"time\" 'happy_hours' left out"},
        {"<gold_mine><action percent='5' time='3h'/></gold_mine>", kGoldMineAction,
         "(WW) actions/actions.xml: bad number \"time\" 'gold_mine' left out"},
        {"<gold_mine><condition first_start_after_level='5 missions'/><action percent='5'/>"
         "</gold_mine>",
         kGoldMineAction,
         "(WW) actions/actions.xml: bad number \"first_start_after_level\" 'gold_mine' left out"},
        {"<gold_mine><action time='600'/></gold_mine>", kGoldMineAction,
         "(WW) actions/actions.xml: missing number \"percent\" 'gold_mine' left out"},
        {"<gold_mine><condition first_start_after_level='1'/></gold_mine>", kGoldMineAction,
         "(WW) actions/actions.xml: missing number \"percent\" 'gold_mine' left out"},
        {"<bonusaction><action percent=''/></bonusaction>", kFirstPaymentAction,
         "(WW) actions/actions.xml: missing number \"percent\" 'bonusaction' left out"},
        {"<effective_defence><condition period='1.5days'/></effective_defence>",
         kEffectiveDefenceAction,
         "(WW) actions/actions.xml: bad number \"period\" 'effective_defence' left out"},
    };
    for (const sCase& c : cases) {
        forgetLines();
        // A good gold mine (or first-payment bonus) beside the bad entry stays.
        const bool mineBad = c.kindLeft == kGoldMineAction;
        cActionsManager& manager = makeManager(std::string(c.settings) +
                                               (mineBad ? firstPaymentSettings : goldMineSettings));
        EXPECT_EQ(count("debug", c.line), 1u) << c.settings;
        // The prefix count shows the expected line is the only warning; the good neighbour adds
        // none.
        EXPECT_EQ(countStarting("debug", "(WW) actions/actions.xml"), 1u) << c.settings;
        if (c.kindLeft >= 0) {
            EXPECT_EQ(manager.getAction(c.kindLeft), nullptr) << c.settings;
        }
        EXPECT_NE(manager.getAction(mineBad ? kFirstPaymentAction : kGoldMineAction), nullptr);
    }
    // The first of a repeated kind stays; start delays are held min <= max.
    forgetLines();
    // min 9000 exceeds max 100, so max is raised to 9000. The second gold_mine is dropped, so the
    // percent is 7, from the first.
    cActionsManager& manager = makeManager(
        "<gold_mine><condition min_start_delay='9000' max_start_delay='100'/>"
        "<action percent='7'/></gold_mine><gold_mine><action percent='9'/></gold_mine>");
    EXPECT_EQ(count("debug", "(WW) actions/actions.xml: repeated action 'gold_mine' left out"), 1u);
    auto* mine = static_cast<cGoldMineAction*>(manager.getAction(kGoldMineAction));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getPercent(), 7.0f);
    EXPECT_EQ(mine->getMinStartDelay(), 9000.0f);
    EXPECT_EQ(mine->getMaxStartDelay(), 9000.0f);
}

TEST_F(ActionsManager, AMissingFileOrOneWithoutActionsMakesNoManager)
{
    // Here no actions file exists, and createActionsManager leaves the global manager null.
    createActionsManager();
    EXPECT_EQ(g_actionsManager, nullptr);
    forgetLines();
    cActionsManager& manager = makeManager("");
    EXPECT_EQ(manager.getAction(kGoldMineAction), nullptr);
    EXPECT_EQ(count("debug", "(WW) actions/actions.xml: no action to run"), 1u);
}

namespace
{

// An actions file cut short: its gold mine reads before the parser meets the
// unclosed element.
class ActionsManagerMalformedFile : public actionsTest::cActionsWorld
{
  protected:
    void SetUp() override
    {
        // Cut short: the gold mine is complete, but neither the bonusaction nor the actions
        // element is ever closed.
        files.writeData(cActionsManager::kFileName,
                        std::string("<actions>") + goldMineSettings + "<bonusaction><action");
        cActionsWorld::SetUp();
    }
};

} // namespace

TEST_F(ActionsManagerMalformedFile, MakesNoManager)
{
    createActionsManager();
    EXPECT_EQ(g_actionsManager, nullptr);
    // The parse error is the only warning, so the complete gold mine read before it does not
    // rescue the file.
    EXPECT_EQ(countStarting("debug", "(WW) actions/actions.xml: not well-formed ("), 1u);
    EXPECT_EQ(countStarting("debug", "(WW) actions/actions.xml"), 1u);
}

TEST_F(ActionsManager, ActionsSaveTheirStartsAndAreReadBackAfterAProfileChange)
{
    cActionsManager& manager = makeManager(goldMineSettings);
    setInt("finish_missions_count", 5);
    manager.updateActions();
    EXPECT_EQ(getInt("is_active_gold_mine_action"), 1);
    // The start is logged once to the action channel and once to analytics.
    EXPECT_EQ(count("action", "start gold_mine"), 1u);
    EXPECT_EQ(count("analytics", "start_game_action action_id=gold_mine"), 1u);
    // One second later the mine, with its 600 s time, is still running as read back from the
    // profile.
    restartAfter(1000, goldMineSettings);
    EXPECT_TRUE(m_manager->getAction(kGoldMineAction)->isActive());
}
