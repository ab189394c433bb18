// Happy hours: the reward drawn among what can still be obtained (and the
// draws' exits when nothing can), the timer and economy texts, its start
// after a listed mission, and the reward granted once when the notifier
// reports a purchase of its product.
#include "support/shop/ActionsTestSupport.h"

#include "shop/TransactionsNotifier.h"

namespace
{

// The action starts after missions m1 and m3 only, lasts 3600 seconds, grants its reward on a
// purchase of "coins" and takes its economy price from the "stars" product.
const char* const happySettings =
    "<happy_hours><condition missions='m1, m3'/>"
    "<action percent='50' time='3600' purchase_key='coins' economy_purchase_key='stars'"
    " timer_text='2'/></happy_hours>";

} // namespace

using HappyHoursAction = actionsTest::cActionsWorld;

// The castle upgrade set here is already at its top, so getBonus must return something else in the
// same call: the castle tower while it is still open, or a spell or no-ads reward.
TEST_F(HappyHoursAction, AFullyBoughtCastleRewardIsReplacedWithinTheSameCall)
{
    cHappyHoursAction action;
    // The stockade at its top, the castle tower still open.
    setInt("castle_upgrade_2_level", 2);
    // Levels are read from the profile only on reload, so this must follow setInt.
    loadCastleUpgrades();
    action.setBonus(cHappyHoursAction::kCastleBonus, kStockadeUpgrade);
    const auto [type, subtype] = action.getBonus();
    if (type == cHappyHoursAction::kCastleBonus)
        EXPECT_EQ(subtype, kTowerOnBaseBonus);
    else
        EXPECT_TRUE(type == cHappyHoursAction::kSpellBonus ||
                    type == cHappyHoursAction::kNoAdsBonus)
            << type;
}

// The no-ads reward is set first and ads are disabled afterwards, so getBonus has to notice that
// the stored reward can no longer be obtained.
TEST_F(HappyHoursAction, ANoAdsRewardAfterAdsWereDisabledIsDrawnAgainAndNeverDrawnWithoutAds)
{
    cHappyHoursAction action;
    action.setBonus(cHappyHoursAction::kNoAdsBonus, 0);
    setInt("ads_disabled", 1);
    // Fifty draws, each cleared by resetBonus, give a random choice of no-ads many chances to show
    // up.
    for (int draw = 0; draw < 50; ++draw) {
        EXPECT_NE(action.getBonus().first, cHappyHoursAction::kNoAdsBonus);
        EXPECT_NE(action.chooseBonusType(), cHappyHoursAction::kNoAdsBonus);
        action.resetBonus();
    }
}

TEST_F(HappyHoursAction, TheDrawsEndWhenLittleOrNothingCanBeObtained)
{
    cHappyHoursAction action;
    // Only the spell is left: type 0 at once, without a draw.
    setInt("castle_upgrade_2_level", 2);
    setInt("castle_upgrade_4_level", 1);
    loadCastleUpgrades();
    EXPECT_EQ(action.chooseCastleUpgrade(), kNoCastleUpgrade);
    // Seeding twice with the same value makes expected the first number after the seed. randNext
    // still returns it afterwards only if chooseBonusType took no random number.
    Engine::randSeed(77);
    const int expected = Engine::randNext();
    Engine::randSeed(77);
    EXPECT_EQ(action.chooseBonusType(), cHappyHoursAction::kSpellBonus);
    EXPECT_EQ(Engine::randNext(), expected) << "no draw was taken";
    EXPECT_EQ(action.chooseMagic(), 0);
    // Nothing left at all: -1, and the reward stays none.
    setInt("magic_0_level", 2);
    // The spell level written to the profile counts only after the magic levels are refreshed.
    refreshMagicLevels();
    EXPECT_EQ(action.chooseMagic(), kMagicTypeCount);
    EXPECT_EQ(action.chooseBonusType(), cHappyHoursAction::kNoBonus);
    // With nothing obtainable, a castle reward set now falls back to no reward at all.
    action.setBonus(cHappyHoursAction::kCastleBonus, kStockadeUpgrade);
    EXPECT_EQ(action.getBonus().first, cHappyHoursAction::kNoBonus);
}

TEST_F(HappyHoursAction, TimerAndEconomyTexts)
{
    cActionsManager& manager = makeManager(happySettings);
    cHappyHoursAction* action = manager.getHappyHoursAction();
    ASSERT_NE(action, nullptr);
    // A format without %s yields an empty text. While the action is not running, %s is replaced by
    // nothing.
    EXPECT_EQ(action->getTimerText(u"no place"), u"");
    EXPECT_EQ(action->getTimerText(u"left: %s"), u"left: ") << "not running";
    // A state of 3 for a listed current mission is enough to start the action.
    g_gameState->setMissionName("m1");
    setInt("mission_m1_state", 3);
    manager.updateActions();
    ASSERT_TRUE(action->isActive());
    EXPECT_NE(action->getTimerText(u"left: %s"), u"left: ");
    EXPECT_EQ(action->getTimerText(u"x%d"), u"") << "a format without %s";

    // Until a catalogue holds the economy product, there is no price to show.
    EXPECT_EQ(action->getEconomyText(), u"") << "no catalogue";
    struct sCase {
        const char16_t* price;
        const char16_t* text;
    };
    // Each price is rounded up to a whole number: 4.99 and 4.90 give 5, 1234.01 gives 1235 and .5
    // gives 1. A text with no digits yields nothing.
    const sCase cases[] = {
        {u"$4.99", u"$5"},   {u"149 руб.", u"149 руб."},
        {u"4.90 €", u"5 €"}, {u"1234.01", u"1235"},
        {u".5x", u"1x"},     {u"free", u""},
        {u"", u""},          {u"1.2.3", u"2.3"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(cHappyHoursAction::roundPriceText(c.price), c.text);
    // The "stars" product costs $0.99, so the economy text rounds it up to $1.
    makeCatalog("<p purchase_key='stars' default_price='$0.99' currency='stars' amount='50'/>");
    EXPECT_EQ(action->getEconomyText(), u"$1");
    EXPECT_EQ(priceDigits, u"0123456789.");
}

TEST_F(HappyHoursAction, StartsOnceAfterEachListedMissionThatWasWon)
{
    cActionsManager& manager = makeManager(happySettings);
    cHappyHoursAction* action = manager.getHappyHoursAction();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isMissionListed("m3"));
    EXPECT_FALSE(action->isMissionListed("m2"));
    g_gameState->setMissionName("m2");
    // State 6 would count as won, but m2 is not listed.
    setInt("mission_m2_state", 6);
    manager.updateActions();
    EXPECT_FALSE(action->isActive()) << "m2 is not listed";
    g_gameState->setMissionName("m1");
    setInt("mission_m1_state", 2);
    manager.updateActions();
    EXPECT_FALSE(action->isActive()) << "m1 is not won yet";
    setInt("mission_m1_state", 4);
    manager.updateActions();
    EXPECT_TRUE(action->isActive());
    // Just past the 3600 seconds, the next update ends the action.
    advanceMs(3'601'000);
    manager.updateActions();
    EXPECT_FALSE(action->isActive());
    // The same won mission does not start the action again.
    manager.updateActions();
    EXPECT_FALSE(action->isActive()) << "once per mission";
}

TEST_F(HappyHoursAction, APurchaseOfItsProductGrantsTheRewardSavedOnce)
{
    // The action listens for purchases through the global notifier, so the notifier is set before
    // the manager is made.
    cTransactionsNotifier notifier;
    g_transactionsNotifier = &notifier;
    cActionsManager& manager = makeManager(happySettings);
    cHappyHoursAction* action = manager.getHappyHoursAction();
    ASSERT_NE(action, nullptr);
    g_gameState->setMissionName("m1");
    setInt("mission_m1_state", 4);
    manager.updateActions();
    ASSERT_TRUE(action->isActive());

    struct sCase {
        int type;
        int subtype;
        const char* key;
        int level;
    };
    const sCase cases[] = {
        {cHappyHoursAction::kCastleBonus, kStockadeUpgrade, "castle_upgrade_2_level", 1},
        {cHappyHoursAction::kSpellBonus, 0, "magic_0_level", 2},
        {cHappyHoursAction::kNoAdsBonus, 0, "ads_disabled", 1},
    };
    // For each reward, a purchase of the economy product changes nothing. A purchase of "coins"
    // writes the reward's level and saves the profile exactly once.
    for (const sCase& c : cases) {
        action->setBonus(c.type, c.subtype);
        const int unchanged = getInt(c.key);
        notifier.notifyTransaction("stars");
        EXPECT_EQ(getInt(c.key), unchanged) << "another product grants nothing";
        const int before = saves();
        notifier.notifyTransaction("coins");
        EXPECT_EQ(getInt(c.key), c.level) << c.key;
        EXPECT_EQ(saves(), before + 1) << c.key;
    }
    // Once the happy hours are over, a purchase grants nothing.
    advanceMs(3'601'000);
    manager.updateActions();
    // The stockade is reopened so that a grant would show up if the expired action still answered
    // purchases.
    setInt("castle_upgrade_2_level", 0);
    loadCastleUpgrades();
    action->setBonus(cHappyHoursAction::kCastleBonus, kStockadeUpgrade);
    notifier.notifyTransaction("coins");
    EXPECT_EQ(getInt("castle_upgrade_2_level"), 0);
    // Destroying the manager must remove its action from the notifier's observers. The global is
    // then cleared because the notifier lives only in this test.
    m_manager.reset();
    EXPECT_TRUE(notifier.observers().empty());
    g_transactionsNotifier = nullptr;
}
