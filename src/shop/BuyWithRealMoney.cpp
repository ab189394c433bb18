// The real-money buy rows (see BuyWithRealMoney.h).
#include "shop/BuyWithRealMoney.h"

#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "shop/PurchaseCatalog.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/guiButton.h"

namespace
{

// Without a purchase catalogue this yields a default-constructed sProduct, so attach and refresh
// still fill both captions instead of skipping the row.
sProduct productWithBonus(const std::string& key)
{
    return g_purchaseCatalog != nullptr ? g_purchaseCatalog->getProductWithBonus(key) : sProduct();
}

} // namespace

cBuyWithRealMoney::cBuyWithRealMoney(const std::string& purchaseKey, int tag)
    : m_purchaseKey(purchaseKey), m_tag(tag)
{
    // Registering here lets onTransaction update the "no_ads" label after a purchase; the
    // destructor removes the same pointer, so the observer list never keeps a destroyed row.
    addTransactionObserver(this);
}

cBuyWithRealMoney::~cBuyWithRealMoney()
{
    removeTransactionObserver(this);
}

void cBuyWithRealMoney::update(float /*dt*/) {}

void cBuyWithRealMoney::handleCommand(const std::string& /*childName*/) {}

void cBuyWithRealMoney::attach(cConfigurableGuiUnion* owner, bool fromOwner)
{
    cCommandHandler::attach(owner, fromOwner);
    // With no owner, or no "buy" child that is a guiButton, the method returns before setting
    // m_buyButton, so refresh later does nothing for this row.
    auto* button = owner != nullptr ? dynamic_cast<guiButton*>(owner->getChild("buy")) : nullptr;
    if (button == nullptr) {
        Engine::debugPrint("wrong union parametres (src/shop/BuyWithRealMoney.cpp)");
        return;
    }
    const sProduct product = productWithBonus(m_purchaseKey);
    if (guiObject* noAds = owner->getChild("no_ads")) {
        // Without a game state the flag reads as 0, so the "no_ads" label is shown.
        const int disabled =
            g_gameState != nullptr ? g_gameState->getInt(getStateKey(kAdsDisabled), 0) : 0;
        noAds->setVisible(disabled == 0);
    }
    // This is the only place m_buyButton is set, and only after the check above; refresh's null
    // test relies on that.
    m_buyButton = button;
    m_buyButton->setCaption(product.m_displayPrice, 0);
    std::u16string amount = intToWide(product.m_amount);
    // A bonus of 0 leaves only the amount: 500 and 0 give "500", while 500 and 300 give "500
    // +300".
    if (product.m_bonus != 0)
        amount += u" +" + intToWide(product.m_bonus);
    m_buyButton->setCaption(amount, 1);
    traceRow(amount);
}

void cBuyWithRealMoney::refresh()
{
    // onEvent calls this on every promotion start and stop, so it must do nothing before attach
    // has found the button.
    if (!m_refreshEnabled || m_buyButton == nullptr)
        return;
    const sProduct product = productWithBonus(m_purchaseKey);
    m_buyButton->setCaption(product.m_displayPrice, 0);
    // For example, amount 500 with bonus 300 gives "500+300", and a bonus of 0 gives "500".
    const std::u16string amount = formatBonusText(product.m_amount, product.m_bonus);
    m_buyButton->setCaption(amount, 1);
    traceRow(amount);
}

std::u16string cBuyWithRealMoney::formatBonusText(int amount, int bonus) const
{
    std::u16string text = intToWide(amount);
    if (bonus != 0)
        text += u"+" + intToWide(bonus);
    return text;
}

void cBuyWithRealMoney::onEvent(const cActionEvent& /*event*/)
{
    refresh();
}

void cBuyWithRealMoney::onTransaction(const std::string& /*purchaseKey*/)
{
    if (m_owner == nullptr)
        return;
    if (guiObject* noAds = m_owner->getChild("no_ads")) {
        // After a transaction the label's visibility and enabled state both follow isAdsEnabled,
        // not the profile flag that attach reads.
        const bool ads = isAdsEnabled();
        noAds->setVisible(ads);
        noAds->setEnable(ads);
    }
}

void cBuyWithRealMoney::traceRow(const std::u16string& amount) const
{
    // The message string is only built while tracing is on.
    if (Engine::traceEnabled())
        Engine::traceEvent("bank", "row " + m_purchaseKey + " " + wideToUtf8(amount));
}
