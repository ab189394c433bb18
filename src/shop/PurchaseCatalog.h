// The catalogue of products the bank sells for real money
// ("common/purchases.xml"): for each purchase key the price text shown on its
// buy button, the game currency it gives and how much, plus the bonus a
// running promotion adds. Key groups let one installation send purchase keys
// to other keys; callers resolve a key once, with getPaymentsGroup's group.
//
// The file is outside input, read leniently as every data file of the game
// is: unknown attributes and missing children fall back to the default
// product, an amount reads its leading integer ("12px" gives 12; no number,
// or one beyond an int, keeps 1) and a currency other than the exact words
// "stars" and "coins" keeps coins. Such an amount or currency still costs one
// log line naming the payment, so that whoever wrote the file sees it. A
// payment without a purchase key cannot be offered: it is left out with one
// log line, and a file that is not well-formed is read as none (what came
// before its error is not the catalogue).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

namespace Engine
{
class cXML;
}

struct sProduct {
    std::u16string m_price;
    // A copy of m_price, filled by getProductWithBonus.
    std::u16string m_displayPrice;
    // 1 stars, 2 coins.
    int m_currency = 2;
    int m_amount = 1;
    int m_bonus = 0;
};

// What the catalogue needs to know of the running promotions. The
// promotions manager answers it; without one there is never a bonus.
class iPurchasePromotions
{
  public:
    enum eKind { kFirstPayment = 1, kGoldMine = 2, kHappyHours = 3 };

    virtual ~iPurchasePromotions() = default;
    // The bonus percent of the action of that kind while it exists and runs.
    virtual std::optional<float> getActivePercent(eKind kind) const = 0;
    // Whether a happy-hours action for that product exists (it carries its
    // own reward, so the product gets no percent bonus on top).
    virtual bool hasHappyHoursFor(const std::string& purchaseKey) const = 0;
};

class cPurchaseCatalog
{
  public:
    static constexpr const char* kFileName = "common/purchases.xml";
    static constexpr int kStars = 1;
    static constexpr int kCoins = 2;

    // Loads kFileName through the resource manager; without it, or when it is
    // not well-formed, the tables stay empty and say so in the log.
    cPurchaseCatalog();
    // An empty catalogue filled from that node (null leaves it empty).
    explicit cPurchaseCatalog(const Engine::cXML* root);
    cPurchaseCatalog(const cPurchaseCatalog&) = delete;
    cPurchaseCatalog& operator=(const cPurchaseCatalog&) = delete;
    virtual ~cPurchaseCatalog() = default;

    // fileName names the file in the log lines of the payments left out.
    void load(const Engine::cXML* root, const std::string& fileName = kFileName);
    static void parsePayment(sProduct& product, const Engine::cXML* payment);

    // The key the group sends that key to, or the key itself.
    const std::string& resolveKey(const std::string& key, const std::string& group) const;
    // Whether the file lists a product of that key (a default product that
    // getProduct made for an unknown key does not count).
    bool hasProduct(const std::string& key) const;
    // The stored product; an unknown key gets (and keeps) the default product.
    sProduct& getProduct(const std::string& key);
    sProduct getProductWithBonus(const std::string& key);
    int computeBonus(int amount) const;

    // Not owned; null (the default) means no promotion runs.
    void setPromotions(const iPurchasePromotions* promotions) { m_promotions = promotions; }

    const std::map<std::string, sProduct>& getProducts() const { return m_products; }
    const std::map<std::string, std::map<std::string, std::string>>& getGroups() const
    {
        return m_groups;
    }

  private:
    std::map<std::string, sProduct> m_products;
    std::map<std::string, std::map<std::string, std::string>> m_groups;
    std::set<std::string> m_listed;
    const iPurchasePromotions* m_promotions = nullptr;
};
