// Happy hours (action kind 3): for a limited time after a listed mission, the
// purchase of one product carries an extra reward: a level of a castle
// upgrade, a level of a spell or the removal of ads. The reward is drawn
// among what the player can still obtain and kept in the profile
// ("happy_hours_bonus_type" -1 none, 0 spell, 1 castle upgrade, 2 no ads;
// "happy_hours_bonus_subtype" the spell or upgrade). It is granted when the
// transactions notifier reports a purchase of the product while the happy
// hours run; then a new reward is drawn.
//
// Settings: "condition" "missions" (mission names, separated by blanks or
// commas); "action" "percent", "time" (seconds), "purchase_key" (the product),
// "economy_purchase_key" (the product whose price the economy text rounds)
// and "timer_text" (what replaces "%d" in the timer text).
#pragma once

#include "shop/BonusActions.h"
#include "shop/TransactionsNotifier.h"

#include <string>
#include <utility>
#include <vector>

// "0123456789.": where a price text's number begins.
extern const std::u16string priceDigits;

class cHappyHoursAction : public cBonusActionBase, public iTransactionObserver
{
  public:
    static constexpr int kNoBonus = -1;
    static constexpr int kSpellBonus = 0;
    static constexpr int kCastleBonus = 1;
    static constexpr int kNoAdsBonus = 2;

    // Observes the transactions notifier when there is one.
    cHappyHoursAction();
    ~cHappyHoursAction() override;

    void configure(const Engine::cXML* settings) override;
    void update() override;
    void start() override;
    void stop() override;
    void save() override;
    void load() override;
    int getKind() const override { return kHappyHoursAction; }
    float getPercent() const override { return static_cast<float>(m_percent); }
    // The reward of a purchase of the product while the happy hours run.
    void onTransaction(const std::string& purchaseKey) override;

    void setBonus(int type, int subtype);
    int chooseBonusType() const;
    int chooseCastleUpgrade() const;
    int chooseMagic() const;
    void ensureBonus();
    void resetBonus();
    // (type, subtype) after ensureBonus; (-1, 0) without a profile.
    std::pair<int, int> getBonus();

    bool isMissionListed(const std::string& mission) const;
    std::u16string getTimerText(const std::u16string& format) const;
    std::u16string getEconomyText() const;

    int getPercentValue() const { return m_percent; }
    const std::string& getProductKey() const { return m_productKey; }
    const std::vector<std::string>& getMissions() const { return m_missions; }

    // The economy text of a price text (see getEconomyText).
    static std::u16string roundPriceText(const std::u16string& price);

  private:
    int m_percent = 0;
    float m_time = 7200.0f;
    std::u16string m_timerValue;
    std::string m_productKey;
    std::vector<std::string> m_missions;
    std::string m_economyProductKey;
};
