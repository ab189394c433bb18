// The shipped towers shop: its layout builds a page for every tower kind with
// a pictured button for every node of the shipped hierarchy, every text id it
// names is translated in both languages, every node is sold, and the stars a
// campaign pays cover a real share of the upgrades.
#include "shop/TowersShopFixture.h"
#include "support/BuildPaths.h"
#include "support/file/FileTestSupport.h"

#include "shop/PageTower.h"
#include "shop/PageTowerSub.h"
#include "shop/TowerLevelButton.h"
#include "shop/TowersShop.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace towershoptest;

namespace
{

// Reads a file under the source tree's data folder, so `path` is relative to data, such as
// "shop/tower_shop.xml".
std::string shippedTowersFile(const std::string& path)
{
    return fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path);
}

// Collects the id inside each `<text>…</text>` element of a strings file. An element that is empty
// or holds markup does not match `[^<]+` and is skipped. The same id given twice is kept once.
std::set<std::string> stringIds(const std::string& file)
{
    std::set<std::string> ids;
    const std::regex id("<text>([^<]+)</text>");
    for (auto it = std::sregex_iterator(file.begin(), file.end(), id); it != std::sregex_iterator();
         ++it)
        ids.insert((*it)[1]);
    return ids;
}

TEST(TowersShopContentTest, ShippedLayoutShowsEveryNodeOfTheShippedHierarchy)
{
    // The world is built from the shipped hierarchy file instead of the fixture's generated one,
    // so nodes, levels and prices are the shipped ones.
    cShopWorld world(shippedTowersFile(cTowersHierarchy::kPath));
    ASSERT_TRUE(getTowersHierarchy()->isValid());
    const auto document = widgetTest::parseXml(shippedTowersFile("shop/tower_shop.xml"));
    const Engine::cXML* layout = nullptr;
    ASSERT_TRUE(document->getChild("tower_shop", layout));
    cTowersShop shop(3);
    shop.load(layout);
    cPageTower* page = shop.getPage();
    ASSERT_NE(page, nullptr);
    // Four sub pages, one for each tower kind; the loop below relies on this count.
    ASSERT_EQ(page->getSubPageCount(), 4u);
    for (const char* tab : cTowersShop::kTabNames)
        EXPECT_NE(shop.getChild(tab), nullptr) << tab;

    const std::set<std::string> english = stringIds(shippedTowersFile("sys/strings.xml"));
    const std::set<std::string> russian = stringIds(shippedTowersFile("lang/ru/sys/strings.xml"));
    // An id counts as translated only when both the English and the Russian strings files list it.
    // The UTF-16 id is narrowed one code unit at a time, which compares correctly only for ASCII
    // ids.
    const auto translated = [&](const std::u16string& id) {
        const std::string narrow(id.begin(), id.end());
        return english.count(narrow) == 1 && russian.count(narrow) == 1;
    };
    for (unsigned kind = 0; kind < 4; ++kind) {
        cPageTowerSub* sub = page->getSubPage(kind);
        ASSERT_EQ(sub->getButtonCount(), 3) << "kind " << kind;
        EXPECT_NE(sub->getLock(), nullptr);
        for (int b = 0; b < 3; ++b) {
            cTowerLevelButton* button = sub->getButton(b);
            const cNode* node = button->getNode();
            SCOPED_TRACE(node->getName());
            EXPECT_NE(button->getOutSprite(), nullptr);
            EXPECT_EQ(button->getDescriptionCount(), 4u);
            EXPECT_TRUE(translated(button->getTitle()));
            // Levels -1 through 2 are the four descriptions counted above. Each level is passed by
            // address.
            for (int level = -1; level <= 2; ++level)
                EXPECT_TRUE(translated(button->getDescription(&level))) << level;
            // priceOfNextLevel gives -1 for a node whose price list is refused, so any value of 0
            // or more means the node can be bought.
            EXPECT_GE(cPageTowerSub::priceOfNextLevel(*node), 0) << "every node is sold";
            EXPECT_EQ(button->getLevelUpSound(), "shop_level_up");
            EXPECT_EQ(button->getUnlockName(), "appearance_star");
        }
    }
    EXPECT_TRUE(translated(u"towershop_unavailable"));
    // A trace free of these messages shows that no resource failed to load and no layout element
    // was reported as wrong.
    EXPECT_FALSE(world.trace.has("debug", "can't be loaded"));
    EXPECT_FALSE(world.trace.has("debug", "(WW) Layout element"));
}

TEST(TowersShopContentTest, CampaignStarsBuyARealShareOfTheUpgrades)
{
    cShopWorld world(shippedTowersFile(cTowersHierarchy::kPath));
    // `total` sums every purchasable level of every node. `roots` sums only the root levels, which
    // a kind's own page sells before any branch opens.
    int total = 0;
    int roots = 0;
    for (int kind = 0; kind < 4; ++kind) {
        // Walks each kind's tree depth first, using `pending` as a stack.
        std::vector<const cNode*> pending{getTowersHierarchy()->getRootNode(kind)};
        while (!pending.empty()) {
            const cNode* node = pending.back();
            pending.pop_back();
            // Roots come with their first level.
            for (int level = node->getParent() == nullptr ? 1 : 0; level <= node->getLastSubLevel();
                 ++level) {
                // Prices are indexed by level, from 0 through getLastSubLevel inclusive.
                total += node->m_shopPrice[level];
                if (node->getParent() == nullptr)
                    roots += node->m_shopPrice[level];
            }
            // Empty child slots return null and are skipped.
            for (int c = 0; c < cNode::kMaxChildren; ++c)
                if (const cNode* child = node->getChild(c))
                    pending.push_back(child);
        }
    }
    // Six missions, each paying its three medals' stars at gold.
    const std::string settings = shippedTowersFile("common/app_settings.xml");
    std::smatch money;
    // Captures the three numbers of money_finish. A different count of numbers fails the assertion
    // instead of being misread.
    ASSERT_TRUE(
        std::regex_search(settings, money, std::regex("money_finish=\"(\\d+) (\\d+) (\\d+)\"")));
    // If money_finish were "1 2 3", perMission would be 6 and campaign would be 36.
    const int perMission = std::stoi(money[1]) + std::stoi(money[2]) + std::stoi(money[3]);
    const int campaign = 6 * perMission;
    // Taken together, these checks put the campaign's stars at no less than the root levels, at no
    // less than a quarter of all upgrades, and below the full total.
    EXPECT_GE(campaign, roots) << "every kind's own levels";
    EXPECT_GE(campaign * 4, total) << "a quarter of everything at least";
    EXPECT_LT(campaign, total) << "something left to earn";
}

} // namespace
