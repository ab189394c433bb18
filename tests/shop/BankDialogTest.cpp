// The real-money buy rows (their two captions after attach and after a
// refresh, a row without a button, the ads label, a refresh at each promotion
// start) and the bank dialog (a page shown twice, the tabs by game mode, the
// bank lesson's glow) on a small layout of its own.
#include "support/shop/ActionsTestSupport.h"

#include "common/GameModes.h"
#include "help/Tutorial.h"
#include "shop/BankDialog.h"
#include "shop/BuyWithRealMoney.h"
#include "ui/DialogsManager.h"
#include "ui/TabGroup.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

namespace
{

// The coins base amount of 500 and the stars base amount of 50 are what the bonus captions below
// build on.
const char* const bankPayments =
    "<p purchase_key='coins' default_price='$4.99' currency='coins' amount='500'/>"
    "<p purchase_key='stars' default_price='$0.99' currency='stars' amount='50'/>";

// A buy row: the button with its price and amount captions, the ads label.
const char* const rowLayout =
    "<btn_buy><button tag='buy'><button><out texture='ui/a.png' rect='0 0 100 40'"
    " position='0 0'/></button><caption position='50 10'><amount position='50 30'/>"
    "</caption></button><image tag='no_ads' texture='ui/n.png' rect='0 0 8 8'/></btn_buy>";

// An 80x30 tab at x, with a second image in group 1 at the same place. bankLayout spaces the tabs
// 90 apart so they do not overlap.
std::string bankTabButton(const std::string& tag, int x)
{
    const std::string place = " rect='0 0 80 30' position='" + std::to_string(x) + " 0'";
    return "<button tag='" + tag + "'><button><out texture='ui/t.png'" + place +
           "/><group group_id='1'><out texture='ui/u.png'" + place + "/></group></button></button>";
}

// Each page's trigger names its tab, page plus "_tab", which is how tabShown finds a page's tab.
std::string bankLayout()
{
    std::string text = "<bank>";
    const char* const pages[] = {"buy_page", "conversion_page", "free_page", "buy_money_page",
                                 "buy_healths_page"};
    int x = 0;
    for (const char* page : pages) {
        const std::string tab = std::string(page) + "_tab";
        text += bankTabButton(tab, x);
        text += std::string("<") + page + " trigger='" + tab + "'><image tag='back' " +
                "texture='ui/b.png' rect='0 0 8 8'/></" + page + ">";
        x += 90;
    }
    return text + "<image tag='tutorial_glow_effect' texture='ui/g.png' rect='0 0 8 8'/></bank>";
}

// A bank whose lesson is given by the test.
class cTestBank : public cBankDialog
{
  public:
    // Null unless a test sets it, so a fresh bank exercises the path with no lesson.
    std::shared_ptr<cTutorial> lesson;

  protected:
    std::shared_ptr<cTutorial> findBankLesson() override { return lesson; }
};

class BuyAndBank : public actionsTest::cActionsWorld
{
  protected:
    // The base SetUp runs first, then the catalogue and the dialogs manager; TearDown undoes them
    // in reverse order.
    void SetUp() override
    {
        cActionsWorld::SetUp();
        resTest::useRealTextures(*files.resources);
        registerGuiWidgets();
        makeCatalog(bankPayments);
        g_dialogsManager = new cDialogsManager();
    }
    void TearDown() override
    {
        delete g_dialogsManager;
        g_dialogsManager = nullptr;
        // Resets the game mode so one test's mode does not leak into the next.
        g_gameMode = -1;
        cActionsWorld::TearDown();
    }

    // A buy row with a handler of the key attached; the row owns it.
    std::unique_ptr<cConfigurableGuiUnion> row(const std::string& key, cBuyWithRealMoney*& handler,
                                               const std::string& layout = rowLayout)
    {
        // Parsed layouts are kept until the fixture ends, after every row and dialog made from
        // them.
        m_layouts.push_back(xmltest::parseText(layout));
        auto union_ = std::make_unique<cConfigurableGuiUnion>(1, nullptr);
        union_->load(m_layouts.back().get());
        handler = new cBuyWithRealMoney(key, 0);
        union_->setCommandHandler(handler);
        return union_;
    }
    static std::u16string caption(const cBuyWithRealMoney* handler, size_t index)
    {
        guiButton* button = handler->getBuyButton();
        return button != nullptr && button->getCaption(index) != nullptr
                   ? button->getCaption(index)->getText()
                   : u"<none>";
    }
    std::unique_ptr<cTestBank> bank()
    {
        m_layouts.push_back(xmltest::parseText(bankLayout()));
        auto dialog = std::make_unique<cTestBank>();
        dialog->load(m_layouts.back().get());
        return dialog;
    }
    static bool tabShown(cBankDialog& dialog, const char* page)
    {
        guiObject* tab = dialog.getChild(std::string(page) + "_tab");
        // A tab counts as shown only if it exists, is visible and is enabled.
        return tab != nullptr && tab->isVisible() && tab->isEnabled();
    }

  private:
    std::vector<std::unique_ptr<Engine::cXML>> m_layouts;
};

} // namespace

TEST_F(BuyAndBank, TheAmountReadsWithASpaceAfterAttachAndWithoutAfterARefresh)
{
    cBuyWithRealMoney* plain = nullptr;
    const auto plainRow = row("stars", plain);
    // Caption 0 is the price and caption 1 the amount.
    EXPECT_EQ(caption(plain, 0), u"$0.99");
    EXPECT_EQ(caption(plain, 1), u"50") << "no bonus, no plus";

    // The first-payment bonus at 50 percent: 500 gives raw 250, rounded to 300.
    cActionsManager& manager = makeManager("<bonusaction><action percent='50'/></bonusaction>");
    g_purchaseCatalog->setPromotions(&manager);
    cBuyWithRealMoney* handler = nullptr;
    const auto bonusRow = row("coins", handler);
    EXPECT_EQ(caption(handler, 0), u"$4.99");
    EXPECT_EQ(caption(handler, 1), u"500 +300");
    handler->refresh();
    EXPECT_EQ(caption(handler, 1), u"500+300");
    // The plain row was attached before the bonus existed and shows it only after a refresh. At 50
    // percent, stars 50 gives raw 25, shown as +50.
    plain->refresh();
    EXPECT_EQ(caption(plain, 1), u"50+50");
    EXPECT_EQ(count("bank", "row coins 500+300"), 1u);

    // A promotion's stop refreshes every row.
    manager.updateActions();
    EXPECT_EQ(caption(handler, 1), u"500");
    EXPECT_EQ(caption(plain, 1), u"50");
    g_purchaseCatalog->setPromotions(nullptr);
}

TEST_F(BuyAndBank, ARowWithoutBuyButtonSaysSoAndNeverRefreshes)
{
    forgetLines();
    cBuyWithRealMoney* handler = nullptr;
    const auto broken = row("coins", handler,
                            "<btn_buy><image tag='no_ads' texture='ui/n.png' rect='0 0 8 8'/>"
                            "</btn_buy>");
    // With no buy button the handler logs "wrong union parametres" once, and its refresh writes no
    // bank line.
    EXPECT_EQ(handler->getBuyButton(), nullptr);
    EXPECT_EQ(countStarting("debug", "wrong union parametres"), 1u);
    handler->refresh();
    EXPECT_EQ(countStarting("bank", "row"), 0u);
}

TEST_F(BuyAndBank, TheAdsLabelFollowsTheProfileAndTheTransactions)
{
    cTransactionsNotifier notifier;
    // A local notifier is installed globally and cleared at the end of the test.
    g_transactionsNotifier = &notifier;
    // A new profile of this game has its ads disabled.
    setInt("ads_disabled", 0);
    cBuyWithRealMoney* handler = nullptr;
    auto shown = row("coins", handler);
    EXPECT_TRUE(shown->getChild("no_ads")->isVisible());
    setInt("ads_disabled", 1);
    // handler is overwritten here and now points at the second row's handler.
    auto hidden = row("coins", handler);
    EXPECT_FALSE(hidden->getChild("no_ads")->isVisible());
    setInt("ads_disabled", 0);
    // Any transaction makes the label re-read the profile's flag.
    notifier.notifyTransaction("anything");
    EXPECT_TRUE(hidden->getChild("no_ads")->isVisible());
    EXPECT_TRUE(hidden->getChild("no_ads")->isEnabled());
    shown.reset();
    hidden.reset();
    EXPECT_TRUE(notifier.observers().empty()) << "a row's handler leaves with it";
    g_transactionsNotifier = nullptr;
}

TEST_F(BuyAndBank, AShownPageIsReportedOnceAndTheTabsFollowTheMode)
{
    auto dialog = bank();
    EXPECT_FALSE(dialog->isVisible());
    // Mode 2 shows the conversion and free tabs; mode 3 shows the buy-money and buy-healths tabs.
    g_gameMode = 2;
    dialog->showPage(bankBuyPage);
    EXPECT_TRUE(dialog->isVisible());
    dialog->hide();
    dialog->showPage(bankBuyPage);
    EXPECT_TRUE(dialog->isVisible()) << "shown again though the page is the same";
    // The dialog was shown twice, yet analytics holds one show_bank line.
    EXPECT_EQ(countStarting("analytics", "show_bank"), 1u);
    EXPECT_EQ(count("analytics", "show_bank tab=buy_page"), 1u);
    EXPECT_TRUE(tabShown(*dialog, bankConversionPage));
    EXPECT_TRUE(tabShown(*dialog, bankFreePage));
    EXPECT_FALSE(tabShown(*dialog, bankBuyMoneyPage));
    EXPECT_FALSE(tabShown(*dialog, bankBuyHealthsPage));
    // In battle a new page brings the battle's tabs.
    g_gameMode = 3;
    dialog->showPage(bankBuyMoneyPage);
    EXPECT_FALSE(tabShown(*dialog, bankConversionPage));
    EXPECT_FALSE(tabShown(*dialog, bankFreePage));
    EXPECT_TRUE(tabShown(*dialog, bankBuyMoneyPage));
    EXPECT_TRUE(tabShown(*dialog, bankBuyHealthsPage));
    EXPECT_EQ(dialog->getCurrentPage(), bankBuyMoneyPage);
    // The page child must be a union for the enabled check to mean anything.
    auto* moneyPage = dynamic_cast<guiUnion*>(dialog->getChild(bankBuyMoneyPage));
    ASSERT_NE(moneyPage, nullptr);
    EXPECT_TRUE(moneyPage->isEnabled());
}

TEST_F(BuyAndBank, TheBankLessonGlowsUntilTheFreePage)
{
    auto dialog = bank();
    guiObject* glow = dialog->getChild("tutorial_glow_effect");
    ASSERT_NE(glow, nullptr);
    // This game's lesson completes itself when asked: no glow.
    dialog->showPage(bankConversionPage);
    EXPECT_FALSE(glow->isVisible());

    auto lessoned = bank();
    lessoned->lesson =
        std::make_shared<cTutorial>(8, 3, 3, "bank", std::vector<std::string>{"a", "b", "c", "d"});
    glow = lessoned->getChild("tutorial_glow_effect");
    lessoned->showPage(bankConversionPage);
    // The conversion page moves the lesson to step 1 and lights the glow; the free page moves it
    // to step 2 and hides the glow.
    EXPECT_EQ(lessoned->lesson->getStep(), 1);
    EXPECT_TRUE(glow->isVisible());
    lessoned->showPage(bankFreePage);
    EXPECT_EQ(lessoned->lesson->getStep(), 2);
    EXPECT_FALSE(glow->isVisible());
}
