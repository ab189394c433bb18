// The handler of a real-money buy row: a configurable container whose "buy"
// button shows the product's price (caption 0) and the amount it gives plus
// any promotion bonus (caption 1), from the purchase catalogue. It refreshes
// them whenever a promotion starts or stops, and shows the row's "no_ads"
// label while ads are on. A click on the button buys nothing: this platform
// has no store.
//
// Traced runs see each filling as "bank row <key> <amount text>".
#pragma once

#include "shop/ActionEvent.h"
#include "shop/TransactionsNotifier.h"
#include "ui/guiConfigurableUnion.h"

#include <string>

class guiButton;

class cBuyWithRealMoney : public cCommandHandler,
                          public Social::iSocialListener<cActionEvent>,
                          public iTransactionObserver
{
  public:
    // The key already resolved through the catalogue's key groups.
    cBuyWithRealMoney(const std::string& purchaseKey, int tag);
    ~cBuyWithRealMoney() override;

    void update(float dt) override;
    void handleCommand(const std::string& childName) override;
    // Fills the "buy" button; the amount reads "500 +300" here.
    void attach(cConfigurableGuiUnion* owner, bool fromOwner) override;
    // Fills it again once attached; the amount then reads "500+300".
    virtual void refresh();
    // The amount, then "+" and the bonus when there is one.
    virtual std::u16string formatBonusText(int amount, int bonus) const;

    void onEvent(const cActionEvent& event) override;
    void onTransaction(const std::string& purchaseKey) override;

    guiButton* getBuyButton() const { return m_buyButton; }

  private:
    void traceRow(const std::u16string& amount) const;

    std::string m_purchaseKey;
    int m_tag;
    guiButton* m_buyButton = nullptr;
    bool m_refreshEnabled = true;
};

// The happy-hours dialog's row; its maker refreshes it at once.
class cBuyWithRealMoneyAndBonus : public cBuyWithRealMoney
{
  public:
    using cBuyWithRealMoney::cBuyWithRealMoney;
};
