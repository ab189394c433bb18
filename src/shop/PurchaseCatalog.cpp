// The purchase catalogue (see PurchaseCatalog.h).
#include "shop/PurchaseCatalog.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "common/DataNumbers.h"
#include "common/WellFormedXml.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <climits>
#include <cmath>
#include <string_view>

namespace
{

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The first whitespace-delimited word of the attribute, in UTF-8.
std::string readWord(const Engine::cXML* node, const char* attribute)
{
    const std::string text = wideToUtf8(node->getAttribute(attribute));
    size_t begin = 0;
    while (begin < text.size() && isSpace(text[begin]))
        ++begin;
    size_t end = begin;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    return text.substr(begin, end - begin);
}

// At most this many bytes of a file's text are quoted in a log line.
constexpr size_t kQuotedBytes = 40;

// The text in quotes, cut (on a character's start) when it is long.
std::string quoted(const std::string& text)
{
    if (text.size() <= kQuotedBytes)
        return '"' + text + '"';
    size_t cut = kQuotedBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return '"' + text.substr(0, cut) + "...\"";
}

// Whether the text, spaces aside, starts an integer: a digit, with or without
// a sign before it.
bool startsInteger(std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size() && text[at] < 0x80 && isSpace(static_cast<char>(text[at])))
        ++at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

// What a data author should hear of the payment's amount and currency, which
// are read leniently all the same: an amount that is no whole number of 0 or
// more ("12px" reads 12, "abc" keeps 1), one beyond the int's range (which
// keeps 1 like any unreadable one), a currency word that is neither "stars"
// nor "coins" (which keeps coins). Empty when there is nothing to say.
std::string paymentDoubts(const Engine::cXML* payment)
{
    std::string doubts;
    const std::u16string& amount = payment->getAttribute("amount");
    if (!amount.empty() && !datanum::isNumberText(amount, true)) {
        int value = 0;
        const bool beyond =
            startsInteger(amount) && !datanum::read(amount, value, INT_MIN, INT_MAX);
        doubts = "the amount " + quoted(wideToUtf8(amount)) +
                 (beyond ? ", which is beyond the integer range"
                         : ", which is no whole number of 0 or more");
    }
    const std::string currency = readWord(payment, "currency");
    if (!currency.empty() && currency != "stars" && currency != "coins")
        doubts += (doubts.empty() ? "" : ", and ") + std::string("the unknown currency ") +
                  quoted(currency);
    return doubts;
}

// Rounds a first-payment bonus up to a round number strictly above it.
int roundBonusUp(int raw)
{
    if (raw <= 0)
        return 0;
    if (raw <= 1000)
        return (raw / 50 + 1) * 50;
    if (raw < 2500)
        return (raw / 100 + 1) * 100;
    return (raw / 1000 + 1) * 1000;
}

} // namespace

cPurchaseCatalog::cPurchaseCatalog()
{
    std::string error;
    Engine::cXML* file = getWellFormedXml(kFileName, error);
    if (!error.empty()) {
        Engine::debugPrintString(std::string("(EE) ") + kFileName + " is not well-formed (" +
                                 error + "); no product is read");
        return;
    }
    // The resource manager answers a missing file with an empty document.
    if (file == nullptr || (file->getChildCount() == 0 && file->getAttributes().empty())) {
        Engine::debugPrint("(EE) Not found purchases.xml");
        if (file != nullptr)
            Engine::releaseXml(file);
        return;
    }
    load(file);
    Engine::releaseXml(file);
}

cPurchaseCatalog::cPurchaseCatalog(const Engine::cXML* root)
{
    load(root);
}

void cPurchaseCatalog::load(const Engine::cXML* root, const std::string& fileName)
{
    if (root == nullptr)
        return;
    const Engine::cXML* payments = nullptr;
    if (root->getChild("payments", payments)) {
        Engine::cXML* payment = nullptr;
        std::string element;
        for (unsigned i = 0; payments->getChildAt(i, payment, &element); ++i) {
            const std::string key = readWord(payment, "purchase_key");
            // A row of the bank would offer it for an empty price.
            if (key.empty()) {
                Engine::debugPrintString("(WW) " + fileName + ": payment '" + element + "' (" +
                                         std::to_string(i + 1) +
                                         ") has no purchase_key; it is left out");
                continue;
            }
            sProduct product;
            parsePayment(product, payment);
            const std::string doubts = paymentDoubts(payment);
            if (!doubts.empty())
                Engine::debugPrintString("(WW) " + fileName + ": payment '" + key + "' has " +
                                         doubts + "; it reads as amount " +
                                         std::to_string(product.m_amount) + ", currency " +
                                         (product.m_currency == kStars ? "stars" : "coins"));
            // The first product of a key stays.
            m_products.emplace(key, std::move(product));
            m_listed.insert(key);
        }
    }
    const Engine::cXML* groups = nullptr;
    if (root->getChild("groups", groups)) {
        Engine::cXML* group = nullptr;
        for (unsigned i = 0; groups->getChildAt(i, group); ++i) {
            std::map<std::string, std::string> pairs;
            Engine::cXML* pair = nullptr;
            for (unsigned k = 0; group->getChildAt(k, pair); ++k)
                pairs[readWord(pair, "src")] = readWord(pair, "dst");
            // A later group of the same name replaces the whole earlier one.
            m_groups[readWord(group, "group")] = std::move(pairs);
        }
    }
}

void cPurchaseCatalog::parsePayment(sProduct& product, const Engine::cXML* payment)
{
    product.m_price = payment->getAttribute("default_price");
    fromWString(product.m_amount, payment->getAttribute("amount"));
    const std::string currency = readWord(payment, "currency");
    if (currency == "stars")
        product.m_currency = kStars;
    else if (currency == "coins")
        product.m_currency = kCoins;
}

const std::string& cPurchaseCatalog::resolveKey(const std::string& key,
                                                const std::string& group) const
{
    const auto found = m_groups.find(group);
    if (found == m_groups.end())
        return key;
    const auto pair = found->second.find(key);
    return pair != found->second.end() ? pair->second : key;
}

bool cPurchaseCatalog::hasProduct(const std::string& key) const
{
    return m_listed.count(key) != 0;
}

sProduct& cPurchaseCatalog::getProduct(const std::string& key)
{
    return m_products[key];
}

sProduct cPurchaseCatalog::getProductWithBonus(const std::string& key)
{
    sProduct product = getProduct(key);
    const bool happyHours = m_promotions != nullptr && m_promotions->hasHappyHoursFor(key);
    if (!happyHours)
        product.m_bonus = computeBonus(product.m_amount);
    product.m_displayPrice = product.m_price;
    return product;
}

int cPurchaseCatalog::computeBonus(int amount) const
{
    if (m_promotions == nullptr)
        return 0;
    const std::optional<float> goldMine =
        m_promotions->getActivePercent(iPurchasePromotions::kGoldMine);
    const std::optional<float> firstPayment =
        m_promotions->getActivePercent(iPurchasePromotions::kFirstPayment);
    const float percent = goldMine ? *goldMine : firstPayment ? *firstPayment : 0.0f;
    const float product = static_cast<float>(amount) * percent * 0.01f;
    // A huge amount or percent from a broken file must not overflow the cast.
    const int raw =
        std::isfinite(product) && std::fabs(product) < 2.0e9f ? static_cast<int>(product) : 0;
    return firstPayment ? roundBonusUp(raw) : raw;
}
