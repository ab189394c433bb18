// The promotions' dialogs on the shipped layouts: when each is shown after a
// battle (once per profile, once per mission, never from the main menu), the
// gold mine's percent as a whole number, the happy hours' gift (an icon of
// the stored castle upgrade, or the end of ads), and a purchase of its
// product closing the happy-hours dialog.
#include "support/BuildPaths.h"
#include "support/file/FileTestSupport.h"
#include "support/shop/ActionsTestSupport.h"

#include "common/GameModes.h"
#include "shop/ActionDialogs.h"
#include "shop/UpgradeIcons.h"
#include "ui/DialogsManager.h"
#include "ui/PageSlider.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

namespace
{

// The gold mine offers 12.5 percent, which the dialog must show as 12.
const char* const offersGoldMine =
    "<gold_mine><condition first_start_after_level='0'/><action percent='12.5'/></gold_mine>";
// Happy hours apply after m1 and m2 and sell coins_medium at 40 percent. Its economy key names the
// same product.
const char* const offersHappyHours =
    "<happy_hours><condition missions='m1 m2'/>"
    "<action percent='40' purchase_key='coins_medium' economy_purchase_key='coins_medium'/>"
    "</happy_hours>";

// The shipped layout with its two framed texts spelled out: without the
// string table of a running game a text shows its string id.
std::string shippedLayout(const std::string& path)
{
    // This reads the layout from the source tree's data folder, not from the test world's files.
    std::string text = fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path);
    for (const auto& [id, shown] :
         {std::pair<std::string, std::string>{"gold_mine_bonus", "Every pack +%percent_%!"},
          {"happy_hours_price", "Only %d"}}) {
        // The offset of 8 skips the `string="` prefix, so only the id is replaced by the shown
        // text. A layout without the id is returned unchanged.
        const size_t at = text.find("string=\"" + id + "\"");
        if (at != std::string::npos)
            text.replace(at + 8, id.size(), shown);
    }
    return text;
}

class ActionDialogs : public actionsTest::cActionsWorld
{
  protected:
    void SetUp() override
    {
        for (const char* path : {actionsDialogPath, happyHoursDialogPath})
            files.writeData(path, shippedLayout(path));
        cActionsWorld::SetUp();
        resTest::useRealTextures(*files.resources);
        registerGuiWidgets();
        // This sets up three products. coins_medium at 4.99 € is the happy hours' product, and
        // each amount is the base that the gold mine's percent is applied to.
        makeCatalog("<p purchase_key='coins_small' default_price='0.99 €' amount='500'/>"
                    "<p purchase_key='coins_medium' default_price='4.99 €' amount='3000'/>"
                    "<p purchase_key='coins_large' default_price='9.99 €' amount='7000'/>");
        g_dialogsManager = new cDialogsManager();
        // The tests' own messages treat mode 1 as coming from the main menu. Mode 3 lets
        // after-battle dialogs show.
        g_previousGameMode = 3;
    }
    void TearDown() override
    {
        // The globals set in SetUp are cleared here, so the next test starts with no dialog
        // manager and no actions manager.
        delete g_dialogsManager;
        g_dialogsManager = nullptr;
        g_actionsManager = nullptr;
        g_previousGameMode = -1;
        cActionsWorld::TearDown();
    }

    // The promotions as the game holds them, driven once.
    void runPromotions(const std::string& settings)
    {
        // The catalog is told about the promotions, and one update applies their conditions.
        g_actionsManager = &makeManager(settings);
        g_purchaseCatalog->setPromotions(g_actionsManager);
        g_actionsManager->updateActions();
    }
    void winMission(const std::string& mission)
    {
        // Sets the current mission and writes its per-mission state key, then runs one update so
        // the happy hours' mission condition can be checked.
        g_gameState->setMissionName(mission);
        setInt(("mission_" + mission + "_state").c_str(), 4);
        g_actionsManager->updateActions();
    }
    // This counts the "dialog" channel lines that read exactly "shown <name>".
    size_t shown(const char* name) const { return count("dialog", std::string("shown ") + name); }
    // Lets the dialogs' disappear effects run out.
    void settle()
    {
        // 60 updates of 0.05 s each add up to 3 seconds.
        for (int frame = 0; frame < 60; ++frame)
            g_dialogsManager->update(0.05f);
    }
};

} // namespace

TEST_F(ActionDialogs, TheGoldMineOfferShowsOncePerProfileAndOnlyAfterABattle)
{
    runPromotions(offersGoldMine);
    g_previousGameMode = 1;
    showActionsDialogAfterBattle();
    EXPECT_EQ(shown("actions_dialog"), 0u) << "from the main menu";
    g_previousGameMode = 3;
    setInt("was_action_dialog_show_after_start_actions_level", 1);
    // A stored flag of 1 blocks the offer.
    showActionsDialogAfterBattle();
    EXPECT_EQ(shown("actions_dialog"), 0u);
    setInt("was_action_dialog_show_after_start_actions_level", 0);
    showActionsDialogAfterBattle();
    // With the flag at 0, the first call shows the dialog and sets the flag to 1, so the second
    // call shows nothing.
    showActionsDialogAfterBattle();
    EXPECT_EQ(shown("actions_dialog"), 1u);
    EXPECT_EQ(getInt("was_action_dialog_show_after_start_actions_level"), 1);
}

TEST_F(ActionDialogs, TheGoldMinesPercentShowsAsAWholeNumberAndTheRowsSlide)
{
    runPromotions(offersGoldMine);
    cActionsDialog* dialog = showActionsDialog();
    auto* bonus = dynamic_cast<guiText*>(dialog->getChild("bonus_text"));
    ASSERT_NE(bonus, nullptr);
    // "%percent_%" is filled with 12.5 cut down to 12, not rounded up.
    EXPECT_EQ(bonus->getText(), u"Every pack +12%!");
    ASSERT_NE(dialog->getSlider(), nullptr);
    // There is one sliding row per catalog product, and all three fit on one page.
    EXPECT_EQ(dialog->getSlider()->getItems().size(), 3u);
    EXPECT_EQ(dialog->getSlider()->getPageCount(), 1);
    // 12.5 percent of 500 is 62.
    EXPECT_EQ(count("bank", "row coins_small 500 +62"), 1u);
}

TEST_F(ActionDialogs, TheHappyHoursOfferShowsOnceAfterEachListedMission)
{
    runPromotions(offersHappyHours);
    winMission("m1");
    g_previousGameMode = 1;
    showHappyHoursDialogAfterBattle();
    EXPECT_EQ(shown("happy_hours_dialog"), 0u) << "from the main menu";
    g_previousGameMode = 3;
    showHappyHoursDialogAfterBattle();
    showHappyHoursDialogAfterBattle();
    EXPECT_EQ(shown("happy_hours_dialog"), 1u);
    winMission("m2");
    showHappyHoursDialogAfterBattle();
    // Each mission has its own shown key, so m2 shows the dialog again after m1.
    EXPECT_EQ(shown("happy_hours_dialog"), 2u) << "the key is per mission";
    g_gameState->setMissionName("m3");
    showHappyHoursDialogAfterBattle();
    EXPECT_EQ(shown("happy_hours_dialog"), 2u) << "m3 is not listed";
}

TEST_F(ActionDialogs, ThePurchaseOfItsProductClosesTheHappyHoursOffer)
{
    cTransactionsNotifier notifier;
    g_transactionsNotifier = &notifier;
    runPromotions(offersHappyHours);
    winMission("m1");
    cHappyHoursActionDialog* dialog = showHappyHoursDialog();
    // The price text is coins_medium's default price from the catalog. The layout's "Only %d" is
    // filled with it on the next check.
    EXPECT_EQ(dialog->getPriceText(), u"4.99 €");
    auto* price = dynamic_cast<guiText*>(dialog->getChild("price_text"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getText(), u"Only 4.99 €");
    auto* economy = dynamic_cast<guiText*>(dialog->getChild("economy_text"));
    ASSERT_NE(economy, nullptr);
    EXPECT_EQ(economy->getText(), u"5 €");
    notifier.notifyTransaction("coins_small");
    // settle lets the disappear effect run, so the check below sees whether the dialog was really
    // removed.
    settle();
    EXPECT_TRUE(g_dialogsManager->contains(dialog)) << "another product leaves it open";
    notifier.notifyTransaction("coins_medium");
    settle();
    EXPECT_FALSE(g_dialogsManager->contains(dialog));
    EXPECT_EQ(count("dialog", "hidden happy_hours_dialog"), 1u);
    EXPECT_TRUE(notifier.observers().size() == 1u) << "only the action observes now";
    g_actionsManager = nullptr;
    // The actions manager is reset while the local notifier still exists, before the notifier goes
    // out of scope and the global is cleared.
    m_manager.reset();
    g_transactionsNotifier = nullptr;
}

TEST_F(ActionDialogs, TheGiftShowsTheCastleUpgradesIconOrTheEndOfAds)
{
    runPromotions(offersHappyHours);
    winMission("m1");
    cHappyHoursAction* action = g_actionsManager->getHappyHoursAction();
    ASSERT_NE(action, nullptr);

    // With the castle bonus, the dialog shows an icon of the stored upgrade along with its
    // description, and hides the no-ads element.
    action->setBonus(cHappyHoursAction::kCastleBonus, kStockadeUpgrade);
    cHappyHoursActionDialog* castle = showHappyHoursDialog();
    auto* icon = dynamic_cast<cCastleUpgradeIcon*>(castle->getChild("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getType(), static_cast<unsigned>(kStockadeUpgrade));
    auto* description = dynamic_cast<guiText*>(castle->getChild("upgrade_description"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->getText(), icon->getDescription());
    EXPECT_FALSE(castle->getChild("no_ads")->isVisible());
    auto* bonus = dynamic_cast<guiText*>(castle->getChild("bonus_text"));
    ASSERT_NE(bonus, nullptr);
    // The bonus text is the happy hours' percent of 40.
    EXPECT_EQ(bonus->getText(), u"+40%");
    castle->close(true);

    setInt("ads_disabled", 0);
    // The no-ads gift shows no icon. It shows the no_ads element and hides the substrate.
    action->setBonus(cHappyHoursAction::kNoAdsBonus, 0);
    cHappyHoursActionDialog* noAds = showHappyHoursDialog();
    EXPECT_EQ(noAds->getChild("icon"), nullptr);
    EXPECT_TRUE(noAds->getChild("no_ads")->isVisible());
    EXPECT_FALSE(noAds->getChild("substrate")->isVisible());
}

TEST_F(ActionDialogs, WithoutAManagerADialogKeepsItsLayoutsTexts)
{
    EXPECT_EQ(g_actionsManager, nullptr);
    // Without a manager, both after-battle calls show nothing.
    showActionsDialogAfterBattle();
    showHappyHoursDialogAfterBattle();
    EXPECT_EQ(countStarting("dialog", "shown"), 0u);
    cHappyHoursActionDialog* dialog = showHappyHoursDialog();
    EXPECT_EQ(dialog->getChild("icon"), nullptr);
    auto* bonus = dynamic_cast<guiText*>(dialog->getChild("bonus_text"));
    ASSERT_NE(bonus, nullptr);
    // A dialog opened directly still loads, but the bonus text is left empty.
    EXPECT_EQ(bonus->getText(), u"");
}

TEST_F(ActionDialogs, ARowWithoutAProductOfTheCatalogueIsLeftOutWithALine)
{
    struct sCase {
        const char* from;
        const char* to;
        const char* line;
    };
    const sCase cases[] = {
        {"purchase_key=\"coins_large\"", "purchase_key=\"coins_huge\"",
         "(WW) actions/actions_dialog.xml: btn_buy 'coins_huge' names no product of "
         "common/purchases.xml; the row is left out"},
        {"purchase_key=\"coins_large\"", "purchase_key=\"\"",
         "(WW) actions/actions_dialog.xml: btn_buy without purchase_key; the row is left out"},
    };
    runPromotions(offersGoldMine);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.to);
        std::string layout = shippedLayout(actionsDialogPath);
        const size_t at = layout.find(c.from);
        ASSERT_NE(at, std::string::npos);
        layout.replace(at, std::string(c.from).size(), c.to);
        files.writeData(actionsDialogPath, layout);
        // Detaching the cached layout makes the next dialog read the edited file instead of the
        // version loaded earlier.
        files.resources->detach(actionsDialogPath);
        // The logged lines are cleared so that each case counts only its own warning.
        forgetLines();
        cActionsDialog* dialog = showActionsDialog();
        ASSERT_NE(dialog->getSlider(), nullptr);
        EXPECT_EQ(dialog->getSlider()->getItems().size(), 2u);
        EXPECT_EQ(count("debug", c.line), 1u);
        // The row left out writes no bank line, so only two rows are logged.
        EXPECT_EQ(countStarting("bank", "row "), 2u) << "no row of 1 at no price";
        // The dialog is removed so that each case opens its own.
        g_dialogsManager->removeAll();
    }
}
