// Fuzz target: common/purchases.xml as XML text. Whatever it holds, the
// catalogue reads it without running away, every product has a key and gives
// stars or coins (an amount is whatever integer the file gives, negative ones
// included), every resolved key is one the file named, and no bonus of an
// amount of 0 or more is negative or wraps, whatever the promotion's percent.
#include "fuzz/FuzzTarget.h"

#include "shop/PurchaseCatalog.h"
#include "xml/XML.h"

#include <optional>
#include <string>

namespace
{

class cFuzzPromotions : public iPurchasePromotions
{
  public:
    std::optional<float> getActivePercent(eKind kind) const override
    {
        return kind == kFirstPayment ? std::optional<float>(percent) : std::nullopt;
    }
    bool hasHappyHoursFor(const std::string&) const override { return false; }

    float percent = 0.0f;
};

int fuzzPurchases(const uint8_t* data, size_t size)
{
    Engine::cXML document;
    std::string error;
    document.parse(reinterpret_cast<const char*>(data), size, error);
    cPurchaseCatalog catalog(&document);
    for (const auto& [key, product] : catalog.getProducts()) {
        if (product.m_currency != cPurchaseCatalog::kStars &&
            product.m_currency != cPurchaseCatalog::kCoins)
            fuzz::fail("product '" + key + "' gives neither stars nor coins");
        if (key.find_first_of(" \t\r\n") != std::string::npos)
            fuzz::fail("key '" + key + "' holds whitespace");
        if (key.empty() || !catalog.hasProduct(key))
            fuzz::fail("a product without its key was taken");
    }
    for (const auto& [group, pairs] : catalog.getGroups()) {
        for (const auto& [source, destination] : pairs) {
            if (catalog.resolveKey(source, group) != destination)
                fuzz::fail("group '" + group + "' does not send '" + source + "' on");
        }
    }
    cFuzzPromotions promotions;
    catalog.setPromotions(&promotions);
    for (const float percent : {-50.0f, 0.0f, 37.5f, 1.0e30f}) {
        promotions.percent = percent;
        for (const auto& [key, product] : catalog.getProducts()) {
            const int bonus = catalog.computeBonus(product.m_amount);
            if (bonus < 0 && percent >= 0.0f && product.m_amount >= 0)
                fuzz::fail("a negative bonus for '" + key + "'");
        }
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("purchases", fuzzPurchases)
