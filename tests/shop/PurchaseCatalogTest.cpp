// The purchase catalogue: products and groups read from the file with their
// defaults and duplicate rules, key resolution, the stored default for unknown
// keys, and the bonus a running promotion adds.
#include "support/BuildPaths.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "shop/PurchaseCatalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace
{

using widgetTest::parseXml;

// Shared data for the reading and resolving tests. The first key has two words. "pack" appears
// twice, the second time on an element named x. "capital" has a capitalised currency, and "bare"
// has nothing but its key. "kopeck" has a padded, signed amount and a character reference in its
// price. In the groups, B appears twice and C maps "pack" twice.
const char* const kFile = R"(<purchases>
  <payments>
    <p purchase_key="gold  extra" default_price="1,99 $" amount="250" currency="coins"/>
    <p purchase_key="pack" default_price="4,99 $" amount="40" currency="stars"/>
    <x purchase_key="pack" default_price="0,10 $" amount="9999" currency="coins"/>
    <p purchase_key="capital" amount="7" currency="Stars"/>
    <p purchase_key="bare"/>
    <p purchase_key="odd" currency=" stars "/>
    <p purchase_key="kopeck" default_price="99 &#x20BD;" amount=" +12 " currency=""/>
  </payments>
  <groups>
    <g group="B"><a src="pack" dst="pack_b"/><a src="gold" dst="gold_old"/></g>
    <g group="C"><a src="pack" dst="pack_c"/><a src="pack" dst="pack_c2"/></g>
    <g group="B"><a src="gold" dst="gold_b"/></g>
  </groups>
</purchases>)";

TEST(PurchaseCatalog, ReadsProductsWithTheirDefaults)
{
    const auto root = parseXml(kFile);
    cPurchaseCatalog catalog(root.get());
    // The expected values show the defaults: an absent price is empty, an absent amount is 1, and
    // an absent, empty or unknown currency is coins. " +12 " reads as 12 and " stars " as stars,
    // so surrounding spaces and a leading plus are accepted, while letter case is not.
    const struct {
        const char* key;
        std::u16string price;
        int currency;
        int amount;
    } cases[] = {
        {"gold", u"1,99 $", cPurchaseCatalog::kCoins, 250}, // only the first word is the key
        {"pack", u"4,99 $", cPurchaseCatalog::kStars, 40},  // the first of two stays
        {"capital", u"", cPurchaseCatalog::kCoins, 7},      // "Stars" is not "stars"
        {"bare", u"", cPurchaseCatalog::kCoins, 1},
        {"odd", u"", cPurchaseCatalog::kStars, 1},
        {"kopeck", u"99 \u20BD", cPurchaseCatalog::kCoins, 12},
    };
    // Six expected keys from seven payment elements: the repeated "pack" leaves a single entry.
    EXPECT_EQ(catalog.getProducts().size(), std::size(cases));
    for (const auto& c : cases) {
        // The size is checked before this loop because getProduct stores a default record for any
        // key it lacks, as the next test shows. A misread key would otherwise grow the table
        // instead of failing the count.
        const sProduct& product = catalog.getProduct(c.key);
        EXPECT_EQ(product.m_price, c.price) << c.key;
        EXPECT_EQ(product.m_currency, c.currency) << c.key;
        EXPECT_EQ(product.m_amount, c.amount) << c.key;
        // Table records keep neither a bonus nor a display price; getProductWithBonus fills both
        // in the copy it returns.
        EXPECT_EQ(product.m_bonus, 0) << c.key;
        EXPECT_TRUE(product.m_displayPrice.empty()) << c.key;
    }
}

TEST(PurchaseCatalog, UnknownKeysGetAndKeepTheDefaultProduct)
{
    // A null root gives an empty catalogue, so every key below is unknown.
    cPurchaseCatalog catalog(nullptr);
    sProduct& product = catalog.getProduct("missing");
    EXPECT_EQ(product.m_currency, cPurchaseCatalog::kCoins);
    EXPECT_EQ(product.m_amount, 1);
    EXPECT_TRUE(product.m_price.empty());
    ASSERT_EQ(catalog.getProducts().count("missing"), 1u);
    // getProduct returns a reference into the table, so this write changes the stored record that
    // the next lookup hands back.
    product.m_amount = 5;
    EXPECT_EQ(catalog.getProduct("missing").m_amount, 5) << "the stored record is returned";
    // getProductWithBonus goes through the same lookup, so it also stores a default for "other",
    // which brings the table to two entries.
    EXPECT_EQ(catalog.getProductWithBonus("other").m_amount, 1);
    EXPECT_EQ(catalog.getProducts().size(), 2u);
}

TEST(PurchaseCatalog, ResolvesKeysThroughOneGroup)
{
    const auto root = parseXml(kFile);
    const cPurchaseCatalog catalog(root.get());
    // When a group appears twice, the later one replaces the whole earlier mapping, so B maps gold
    // to gold_b and no longer maps pack. Inside one group, a later pair for the same source
    // replaces the earlier one, so C maps pack to pack_c2. A key that is no source, an absent
    // group or an empty group name leaves the key unchanged.
    const struct {
        const char* key;
        const char* group;
        const char* expected;
    } cases[] = {
        {"gold", "B", "gold_b"},  // the later group B replaced the earlier one whole
        {"pack", "B", "pack"},    // so B no longer maps pack
        {"pack", "C", "pack_c2"}, // a later pair of one group wins
        {"pack_c2", "C", "pack_c2"}, {"gold", "A", "gold"}, // an absent group
        {"gold", "C", "gold"},                              // a group that does not map the key
        {"gold", "", "gold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalog.resolveKey(c.key, c.group), c.expected) << c.key << " in " << c.group;
}

TEST(PurchaseCatalog, MissingPartsLeaveTheirTableEmpty)
{
    // Products and groups are read apart: a file with only groups still resolves keys through
    // them.
    const auto onlyGroups =
        parseXml(R"(<r><groups><g group="B"><a src="k" dst="l"/></g></groups></r>)");
    const cPurchaseCatalog withGroups(onlyGroups.get());
    EXPECT_TRUE(withGroups.getProducts().empty());
    EXPECT_EQ(withGroups.resolveKey("k", "B"), "l");
    const auto empty = parseXml("<r/>");
    const cPurchaseCatalog nothing(empty.get());
    EXPECT_TRUE(nothing.getProducts().empty());
    EXPECT_TRUE(nothing.getGroups().empty());
}

// A promotions manager whose actions the test switches on and off.
class cFakePromotions : public iPurchasePromotions
{
  public:
    // Answers only the two kinds the tests set; any other kind reads as no running action.
    std::optional<float> getActivePercent(eKind kind) const override
    {
        return kind == kFirstPayment ? firstPayment : kind == kGoldMine ? goldMine : std::nullopt;
    }
    // Happy hours run for exactly the one key a test names.
    bool hasHappyHoursFor(const std::string& key) const override { return key == happyHoursKey; }

    std::optional<float> firstPayment;
    std::optional<float> goldMine;
    std::string happyHoursKey;
};

TEST(PurchaseCatalog, BonusFollowsTheRunningPromotion)
{
    // The raw bonus is amount times percent over 100, truncated, so 10 at 33% gives 3. While the
    // first payment runs, a nonzero raw bonus moves to the next multiple strictly above it, with a
    // step that grows with the raw value. For example, 250 goes to 300 and 1000 to 1050 in steps
    // of 50, 1500 to 1600 in steps of 100, and 2500 to 3000 in steps of 1000. With both running,
    // the gold mine's 20% of 1250, which is 250, is rounded to 300. A raw value past the int range
    // gives 0.
    const struct {
        std::optional<float> firstPayment;
        std::optional<float> goldMine;
        int amount;
        int bonus;
    } cases[] = {
        {std::nullopt, std::nullopt, 500, 0},
        {50.0f, std::nullopt, 500, 300},    // raw 250, next multiple of 50 above
        {10.0f, std::nullopt, 2000, 250},   // raw 200
        {20.0f, std::nullopt, 500, 150},    // raw 100 is already round: still moves up
        {10.0f, std::nullopt, 10000, 1050}, // raw 1000
        {50.0f, std::nullopt, 3000, 1600},  // raw 1500, steps of 100
        {100.0f, std::nullopt, 2500, 3000}, // raw 2500, steps of 1000
        {10.0f, std::nullopt, 5, 0},        // raw 0 stays 0
        {std::nullopt, 20.0f, 1250, 250},   // gold mine alone: no rounding
        {std::nullopt, 33.0f, 10, 3},       // truncated toward zero
        {50.0f, 20.0f, 1250, 300}, // the gold mine's percent, rounded for the first payment
        {std::nullopt, 1.0e9f, 1000000, 0}, // beyond int: no bonus rather than a wrapped one
    };
    // A fresh fake and catalogue per case keep one case's actions from reaching the next. The fake
    // is declared first, so it outlives the catalogue that holds its address.
    for (const auto& c : cases) {
        cFakePromotions promotions;
        promotions.firstPayment = c.firstPayment;
        promotions.goldMine = c.goldMine;
        cPurchaseCatalog catalog(nullptr);
        catalog.setPromotions(&promotions);
        EXPECT_EQ(catalog.computeBonus(c.amount), c.bonus)
            << "amount " << c.amount << " case " << &c - cases;
    }
    // Without setPromotions there are no actions to ask, so the bonus is 0.
    const cPurchaseCatalog withoutPromotions(nullptr);
    EXPECT_EQ(withoutPromotions.computeBonus(500), 0);
}

TEST(PurchaseCatalog, ProductWithBonusCopiesThePriceAndSkipsHappyHoursProducts)
{
    const auto root = parseXml(kFile);
    cPurchaseCatalog catalog(root.get());
    cFakePromotions promotions;
    promotions.firstPayment = 50.0f;
    promotions.happyHoursKey = "pack";
    catalog.setPromotions(&promotions);

    // 50% of gold's 250 is 125, rounded up to 150. The result is a copy, so the lines below still
    // find the stored record without a bonus.
    const sProduct gold = catalog.getProductWithBonus("gold");
    EXPECT_EQ(gold.m_bonus, 150); // raw 125
    EXPECT_EQ(gold.m_displayPrice, u"1,99 $");
    EXPECT_EQ(catalog.getProduct("gold").m_bonus, 0) << "the table keeps no bonus";
    EXPECT_TRUE(catalog.getProduct("gold").m_displayPrice.empty());

    // "pack" has happy hours, so it gets no first payment bonus, yet its price is still copied for
    // display.
    const sProduct pack = catalog.getProductWithBonus("pack");
    EXPECT_EQ(pack.m_bonus, 0);
    EXPECT_EQ(pack.m_displayPrice, u"4,99 $");
}

TEST(PurchaseCatalog, PaymentsWithoutAKeyAreLeftOutWithALineEach)
{
    // One payment lacks the key attribute and one has only spaces there; both must be dropped the
    // same way.
    for (const char* payment : {R"(<p default_price="0,99 $" amount="500"/>)",
                                R"(<p purchase_key="  " default_price="0,99 $" amount="500"/>)"}) {
        widgetTest::cTrace trace;
        const auto root = parseXml(std::string("<purchases><payments>") + payment +
                                   R"(<p purchase_key="stars" default_price="1 $" amount="5"/>)"
                                   "</payments></purchases>");
        const cPurchaseCatalog catalog(root.get());
        EXPECT_EQ(trace.count("debug", "(WW) common/purchases.xml: payment 'p' (1) has no "
                                       "purchase_key; it is left out"),
                  1u)
            << payment << "\n"
            << trace.text();
        // Exactly one warning in all: the well-formed "stars" payment adds none.
        EXPECT_EQ(trace.count("debug", "(WW) common/purchases.xml"), 1u) << payment;
        // hasProduct does not store a default as getProduct does, which is why the size below is
        // still 1.
        EXPECT_FALSE(catalog.hasProduct("")) << payment;
        EXPECT_TRUE(catalog.hasProduct("stars")) << payment;
        EXPECT_EQ(catalog.getProducts().size(), 1u) << payment;
    }
}

TEST(PurchaseCatalog, DoubtfulAmountsAndCurrenciesAreKeptAsTheyReadWithALineEach)
{
    // The amount is its leading integer, or 1 when none can be read; a
    // currency other than the two exact words is coins. The line says so.
    const std::string noWhole = ", which is no whole number of 0 or more";
    const std::string beyond = ", which is beyond the integer range";
    // An amount with a readable leading integer keeps it even when trailing text or a sign makes
    // it doubtful: "12px" and "12.5" give 12, and "-500" stays -500. An amount past the int range
    // falls back to 1, with or without trailing text or a minus sign. Only the currency's first
    // word counts, so " Coins stars" is coins. The quoted value is cut to 40 characters plus
    // "...", and two doubts share one line joined by ", and ".
    const struct {
        const char* attributes;
        int amount;
        int currency;
        std::string doubts;
    } cases[] = {
        {R"(amount="abc")", 1, cPurchaseCatalog::kCoins, "the amount \"abc\"" + noWhole},
        {R"(amount="12px" currency="stars")", 12, cPurchaseCatalog::kStars,
         "the amount \"12px\"" + noWhole},
        {R"(amount="12.5")", 12, cPurchaseCatalog::kCoins, "the amount \"12.5\"" + noWhole},
        {R"(amount="-500")", -500, cPurchaseCatalog::kCoins, "the amount \"-500\"" + noWhole},
        {R"(amount="  " currency="coins")", 1, cPurchaseCatalog::kCoins,
         "the amount \"  \"" + noWhole},
        {R"(amount="2147483648" currency="stars")", 1, cPurchaseCatalog::kStars,
         "the amount \"2147483648\"" + beyond},
        {R"(amount=" 99999999999999px")", 1, cPurchaseCatalog::kCoins,
         "the amount \" 99999999999999px\"" + beyond},
        {R"(amount="-99999999999999")", 1, cPurchaseCatalog::kCoins,
         "the amount \"-99999999999999\"" + beyond},
        {R"(amount="500" currency="gems")", 500, cPurchaseCatalog::kCoins,
         "the unknown currency \"gems\""},
        {R"(amount="7" currency="Stars")", 7, cPurchaseCatalog::kCoins,
         "the unknown currency \"Stars\""},
        {R"(amount="3x" currency=" Coins stars")", 3, cPurchaseCatalog::kCoins,
         "the amount \"3x\"" + noWhole + ", and the unknown currency \"Coins\""},
        {R"(amount="1234567890123456789012345678901234567890123")", 1, cPurchaseCatalog::kCoins,
         "the amount \"1234567890123456789012345678901234567890...\"" + beyond},
    };
    for (const auto& c : cases) {
        widgetTest::cTrace trace;
        const auto root =
            parseXml(std::string("<purchases><payments>") +
                     R"(<p purchase_key="coins" default_price="0,99 $" )" + c.attributes + "/>" +
                     R"(<p purchase_key="stars" default_price="1 $" amount="5"/>)"
                     "</payments></purchases>");
        cPurchaseCatalog catalog(root.get());
        // The expected line names the payment by its key and ends with the values the catalogue
        // kept, matching the record checked below.
        const std::string line = "(WW) common/purchases.xml: payment 'coins' has " + c.doubts +
                                 "; it reads as amount " + std::to_string(c.amount) +
                                 ", currency " +
                                 (c.currency == cPurchaseCatalog::kStars ? "stars" : "coins");
        EXPECT_EQ(trace.count("debug", line), 1u) << c.attributes << "\n" << trace.text();
        // Counting the bare prefix proves no second warning was written, neither for this payment
        // nor for "stars".
        EXPECT_EQ(trace.count("debug", "(WW) common/purchases.xml"), 1u) << c.attributes;
        ASSERT_TRUE(catalog.hasProduct("coins")) << c.attributes;
        const sProduct& kept = catalog.getProduct("coins");
        EXPECT_EQ(kept.m_amount, c.amount) << c.attributes;
        EXPECT_EQ(kept.m_currency, c.currency) << c.attributes;
        EXPECT_EQ(kept.m_price, u"0,99 $") << c.attributes;
        EXPECT_EQ(catalog.getProduct("stars").m_amount, 5) << c.attributes;
        EXPECT_EQ(catalog.getProducts().size(), 2u) << c.attributes;
    }
    // Numbers and words as the file should give them cost no line.
    widgetTest::cTrace trace;
    // A padded "+12", exactly the int maximum 2147483647, a zero amount and an empty currency all
    // count as well-formed and write no line.
    const auto root = parseXml(R"(<purchases><payments>)"
                               R"(<p purchase_key="a" amount=" +12 " currency=" stars "/>)"
                               R"(<p purchase_key="b" amount="2147483647" currency="coins"/>)"
                               R"(<p purchase_key="c" amount="0" currency=""/>)"
                               R"(</payments></purchases>)");
    cPurchaseCatalog catalog(root.get());
    EXPECT_EQ(trace.count("debug", "(WW)"), 0u) << trace.text();
    EXPECT_EQ(catalog.getProduct("b").m_amount, 2147483647);
}

TEST(PurchaseCatalog, AFileThatIsNotWellFormedIsReadAsNone)
{
    widgetTest::cTrace trace;
    widgetTest::cWidgetWorld world;
    // The first product reads before the parser meets the broken second one.
    world.addFile(cPurchaseCatalog::kFileName,
                  R"(<purchases><payments><p purchase_key="coins" amount="500"/>)"
                  R"(<p purchase_key="stars" amount=5/></payments></purchases>)");
    world.start();
    // The default constructor reads kFileName through the world's resources. The parser rejects
    // the whole document, so the valid first payment is not kept either.
    const cPurchaseCatalog catalog;
    EXPECT_TRUE(catalog.getProducts().empty());
    EXPECT_FALSE(catalog.hasProduct("coins"));
    // The parser's own message follows the opening parenthesis, so only the text before it is
    // given.
    EXPECT_EQ(trace.count("debug", "(EE) common/purchases.xml is not well-formed ("), 1u)
        << trace.text();
}

TEST(PurchaseCatalog, LoadsTheShippedFileThroughTheResourceManager)
{
    widgetTest::cTrace trace;
    {
        // A world started with no file: the catalogue reports it as not found and stays empty.
        widgetTest::cWidgetWorld world;
        world.start();
        const cPurchaseCatalog missing;
        EXPECT_TRUE(missing.getProducts().empty());
        EXPECT_TRUE(trace.has("debug", "(EE) Not found purchases.xml"));
    }
    // The shipped file's bytes are read unchanged from the source tree and served under kFileName,
    // so the checks below cover the real data.
    std::ifstream in(std::string(zdtest::sourceDir()) + "/data/common/purchases.xml");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    widgetTest::cWidgetWorld world;
    world.addFile(cPurchaseCatalog::kFileName, bytes);
    world.start();
    cPurchaseCatalog catalog;
    ASSERT_FALSE(catalog.getProducts().empty());
    EXPECT_EQ(trace.count("debug", "(WW) common/purchases.xml"), 0u) << trace.text();
    for (const auto& [key, product] : catalog.getProducts()) {
        EXPECT_FALSE(product.m_price.empty()) << key;
        // Every shipped product must give a price and more than one unit.
        EXPECT_GT(product.m_amount, 1) << key;
    }
    // Each group destination must name a product the file defines, so a resolved key never lands
    // on a stored default.
    for (const auto& [group, pairs] : catalog.getGroups())
        for (const auto& [source, destination] : pairs)
            EXPECT_EQ(catalog.getProducts().count(destination), 1u) << group << ": " << source;
    // A concrete resolution through group B must reach a product paid in stars.
    EXPECT_EQ(catalog.getProduct(catalog.resolveKey("stars_small", "B")).m_currency,
              cPurchaseCatalog::kStars);
}

} // namespace
